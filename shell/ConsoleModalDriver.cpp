/*
 * Answers the program's dialogs with nobody at the screen. Messages are written to out_ and get a
 * fixed reply chosen by their set of buttons, while other dialogs count as rejected and the file
 * and colour choosers return nothing, as if cancelled.
 */
#include "shell/ConsoleModalDriver.h"

#include <QDialog>

platform::Answer CConsoleModalDriver::ShowMessage(const QString& text, const QString&,
                                                  platform::Buttons buttons) {
    QString line = text;
    // Keeps each message on one output line by writing a line break as a backslash and an n.
    line.replace('\n', QStringLiteral("\\n"));
    out_ << "message: " << line.toStdString() << std::endl;
    switch (buttons) {
    case platform::Buttons::Ok:
    case platform::Buttons::OkCancel:
        return platform::Answer::Ok;
    case platform::Buttons::YesNo:
    case platform::Buttons::YesNoCancel:
        return platform::Answer::Yes;
    // Questions that default to No, or ask to trust a new key, are declined.
    case platform::Buttons::YesNoDefaultNo:
    case platform::Buttons::TrustNewKeyOrNo:
        return platform::Answer::No;
    case platform::Buttons::RecoverDiscardLater:
        return platform::Answer::Cancel; // nothing is recovered or lost unasked
    }
    return platform::Answer::Ok;
}

int CConsoleModalDriver::RunDialog(QDialog&) {
    return QDialog::Rejected;
}

QString CConsoleModalDriver::ChooseOpenFile(const platform::FileRequest&) {
    return {};
}

QString CConsoleModalDriver::ChooseSaveFile(const platform::FileRequest&) {
    return {};
}

std::optional<QColor> CConsoleModalDriver::ChooseColour(const QColor&) {
    return std::nullopt;
}
