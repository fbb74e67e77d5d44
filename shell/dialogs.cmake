# The dialogs: style and site name pickers, start, banner, meta tags, About.
# Paths relative to shell/.
set(WEBLOOM_DIALOG_SOURCES
)
