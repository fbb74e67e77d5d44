# Tests of the dialogs. Paths relative to tests/.
set(WEBLOOM_DIALOG_TESTS
    DialogTest.cpp
    UploadDialogTest.cpp
)
