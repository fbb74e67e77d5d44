#pragma once

#include "platform/Modal.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

// The driver that tests install: it records every message shown, answers
// questions and file or colour choosers from queues, and runs a script
// against each real dialog so that the dialog's own checks run. A modal that
// nothing was queued for is answered with Cancel/No/reject and recorded in
// Unexpected(), so a test fails with its text instead of hanging.
class ScriptedModalDriver : public IModalDriver {
public:
    struct Shown {
        QString text;
        QString caption;
        Buttons buttons;
        bool error = false; // shown with the error icon
    };
    // Fills the open dialog's widgets and presses its buttons.
    using DialogScript = std::function<void(QDialog&)>;

    ScriptedModalDriver();
    ~ScriptedModalDriver() override;
    ScriptedModalDriver(const ScriptedModalDriver&) = delete;
    ScriptedModalDriver& operator=(const ScriptedModalDriver&) = delete;

    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueDialog(DialogScript script) { dialogs_.push_back(std::move(script)); }
    void QueueFile(const QString& path) { files_.push_back(path); }
    void QueueColour(std::optional<QColor> colour) { colours_.push_back(colour); }

    const std::vector<Shown>& Messages() const { return messages_; }
    // Every file chooser shown, with its caption, folder and filter.
    const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    // The colour every colour chooser started at.
    const std::vector<QColor>& ColourStarts() const { return colourStarts_; }
    QStringList MessageTexts() const;
    void ClearMessages() { messages_.clear(); }
    const QStringList& Unexpected() const { return unexpected_; }
    bool AllAnswersUsed() const;

    Answer ShowMessage(const QString& text, const QString& caption, Buttons buttons) override;
    void ShowError(const QString& text, const QString& caption) override;
    int RunDialog(QDialog& dialog) override;
    QString ChooseOpenFile(const FileRequest& request) override;
    QString ChooseSaveFile(const FileRequest& request) override;
    std::optional<QColor> ChooseColour(const QColor& initial) override;

private:
    QString NextFile(const FileRequest& request);
    void NoteUnexpected(const QString& what);

    std::deque<Answer> answers_;
    std::deque<DialogScript> dialogs_;
    std::deque<QString> files_;
    std::deque<std::optional<QColor>> colours_;
    std::vector<Shown> messages_;
    std::vector<FileRequest> fileRequests_;
    std::vector<QColor> colourStarts_;
    QStringList unexpected_;
};

} // namespace platform
