/*
 * Puts the program's modal requests in front of the user through Qt's own dialogs. A message
 * request is turned into standard buttons, shown with exec(), and the pressed button is turned
 * back into an Answer. The box belongs to the active window. The choosers pass on what Qt returns,
 * so a cancelled file chooser gives a null string.
 */
#include "platform/QtModalDriver.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

// Choices that share a button set differ only in labels and default button, which ShowMessage sets
// afterwards.
QMessageBox::StandardButtons ToStandardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
    case Buttons::TrustNewKeyOrNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
    case Buttons::RecoverDiscardLater:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer ToAnswer(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel lands here, as does any code not listed above.
    default:
        return Answer::Cancel;
    }
}

} // namespace

Answer QtModalDriver::ShowMessage(const QString& text, const QString& caption, Buttons buttons) {
    QMessageBox box(buttons == Buttons::Ok ? QMessageBox::Information : QMessageBox::Question,
                    caption.isEmpty() ? QStringLiteral("Webloom") : caption, text,
                    ToStandardButtons(buttons), QApplication::activeWindow());
    // button() finds all three because ToStandardButtons gave this choice Yes, No and Cancel. Only
    // the labels change: pressing "Recover" still comes back as Answer::Yes, "Discard" as No and
    // "Later" as Cancel.
    if (buttons == Buttons::RecoverDiscardLater) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Recover"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Discard"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Later"));
        box.setDefaultButton(QMessageBox::Yes);
    }
    if (buttons == Buttons::TrustNewKeyOrNo)
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Trust the new key"));
    // Enter then picks No, so agreeing takes a deliberate step.
    if (buttons == Buttons::YesNoDefaultNo || buttons == Buttons::TrustNewKeyOrNo)
        box.setDefaultButton(QMessageBox::No);
    return ToAnswer(box.exec());
}

void QtModalDriver::ShowError(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption.isEmpty() ? QStringLiteral("Webloom") : caption,
                    text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

int QtModalDriver::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

QString QtModalDriver::ChooseOpenFile(const FileRequest& request) {
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.folder,
                                        request.filter);
}

QString QtModalDriver::ChooseSaveFile(const FileRequest& request) {
    return QFileDialog::getSaveFileName(request.parent, request.caption, request.folder,
                                        request.filter);
}

std::optional<QColor> QtModalDriver::ChooseColour(const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace platform
