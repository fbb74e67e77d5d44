# Tests of the dialogs. Paths relative to tests/.
set(WEBLOOM_DIALOG_TESTS
    DialogKeysTest.cpp
    DialogTest.cpp
    UploadDialogTest.cpp
)
