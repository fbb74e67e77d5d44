#pragma once

#include "platform/Modal.h"

#include <ostream>

// For commands run without a window: every message goes to a text stream as
// one line, "message: " and the text with its line breaks written as \n.
// Questions get their first answer; dialogs and choosers are cancelled.
class CConsoleModalDriver : public platform::IModalDriver {
public:
    explicit CConsoleModalDriver(std::ostream& out) : out_(out) {}

    platform::Answer ShowMessage(const QString& text, const QString& caption,
                                 platform::Buttons buttons) override;
    int RunDialog(QDialog& dialog) override;
    QString ChooseOpenFile(const platform::FileRequest& request) override;
    QString ChooseSaveFile(const platform::FileRequest& request) override;
    std::optional<QColor> ChooseColour(const QColor& initial) override;

private:
    std::ostream& out_;
};
