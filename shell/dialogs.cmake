# The dialogs: style and site name pickers, start, banner, meta tags, About.
# Paths relative to shell/.
set(WEBLOOM_DIALOG_SOURCES
    AboutDlg.cpp AboutDlg.h
    AppStart.cpp AppStart.h
    BannerPicker.cpp BannerPicker.h
    MetaEditor.cpp MetaEditor.h
    SiteNamePicker.cpp SiteNamePicker.h
    StylePicker.cpp StylePicker.h
)
