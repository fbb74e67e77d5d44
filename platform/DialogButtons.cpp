/*
 * Builds the widgets that dialogs share. The buttons and the label belong to the parent passed in,
 * while the row has no parent until the caller puts it in a layout.
 */
#include "platform/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* MakeButtonRow(QDialog& dialog, const std::function<void()>& onOk, bool withCancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    // The dialog is not closed here, so onOk must do that when it is wanted.
    QObject::connect(ok, &QPushButton::clicked, &dialog, onOk);
    row->addWidget(ok);
    if (withCancel) {
        auto* cancel = new QPushButton("&Cancel", &dialog);
        cancel->setObjectName("cancelButton");
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(cancel);
    }
    return row;
}

QLabel* MakeParagraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
