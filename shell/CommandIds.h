#pragma once

// The program's command numbers; the standard ones keep their usual values.
enum CommandId : int {
    ID_ADD_PRODUCT = 32783,
    ID_EDIT_ECOMMERCE = 32803,
    ID_UPLOAD_SITE = 32804,
    ID_NEW_SITE = 32805,
    ID_CLOSE_SITE = 32806,
    ID_EDIT_BACKGROUND_COLOUR = 32810,
    ID_EDIT_TEXT_COLOUR = 32811,
    ID_EDIT_LINK_COLOUR = 32812,
    ID_APP_ABOUT = 32814,
    ID_EDIT_META_TAGS = 32815,
    ID_HOSTING_SETTINGS = 32820, // where sites are sent, for web hosts of the user's choice
    ID_PREVIEW_SITE = 32821,     // the site's web pages, shown from this computer
    ID_PAGE_MOVE_EARLIER = 32830,
    ID_PAGE_MOVE_LATER = 32831,
    ID_EDIT_PRODUCT = 32832,   // the product that holds the keyboard focus
    ID_DELETE_PRODUCT = 32833, // likewise
    ID_CHOOSE_PICTURE = 32834, // the picture or banner that holds the focus
    ID_WINDOW_MAXIMISE = 32835,
    ID_PRODUCT_MOVE_EARLIER = 32836,
    ID_PRODUCT_MOVE_LATER = 32837,
    ID_PAGE_RENAME = 32838,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_EXIT = 57665,
    ID_HELP = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_PHONE_WIDTH = 32850, // the pages as a phone shows them
};
