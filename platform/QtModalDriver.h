#pragma once

#include "platform/Modal.h"

namespace platform {

// The real thing: Qt's message boxes, file and colour dialogs, exec().
class QtModalDriver : public IModalDriver {
public:
    Answer ShowMessage(const QString& text, const QString& caption, Buttons buttons) override;
    void ShowError(const QString& text, const QString& caption) override;
    int RunDialog(QDialog& dialog) override;
    QString ChooseOpenFile(const FileRequest& request) override;
    QString ChooseSaveFile(const FileRequest& request) override;
    std::optional<QColor> ChooseColour(const QColor& initial) override;
};

} // namespace platform
