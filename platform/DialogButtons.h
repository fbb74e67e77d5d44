#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// The row at the foot of the program's dialogs: "OK", the default button,
// and "&Cancel" when the dialog has one, which rejects the dialog.
QHBoxLayout* MakeButtonRow(QDialog& dialog, const std::function<void()>& onOk,
                           bool withCancel = false);

// A paragraph of a dialog's explanations, wrapped to the dialog's width.
QLabel* MakeParagraph(const QString& text, QWidget* parent);
