# The dialogs: style, site name and page name pickers, start, banner,
# colours, meta tags, About, upload password and preview, hosting settings,
# the preview's address when no browser opens.
# Paths relative to shell/.
set(WEBLOOM_DIALOG_SOURCES
    AboutDlg.cpp AboutDlg.h
    AppStart.cpp AppStart.h
    BannerPicker.cpp BannerPicker.h
    ColourDialog.cpp ColourDialog.h
    HostingSettingsDialog.cpp HostingSettingsDialog.h
    MetaEditor.cpp MetaEditor.h
    PasswordDialog.cpp PasswordDialog.h
    PreviewAddressDialog.cpp PreviewAddressDialog.h
    RenamePageDialog.cpp RenamePageDialog.h
    SiteNamePicker.cpp SiteNamePicker.h
    StylePicker.cpp StylePicker.h
    WebPreviewDialog.cpp WebPreviewDialog.h
)
