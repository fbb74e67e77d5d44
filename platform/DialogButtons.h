#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;

// The row at the foot of the program's dialogs: "OK", the default button,
// and "&Cancel" when the dialog has one, which rejects the dialog.
QHBoxLayout* MakeButtonRow(QDialog& dialog, const std::function<void()>& onOk,
                           bool withCancel = false);
