#include "platform/ScriptedModalDriver.h"

#include <QCoreApplication>
#include <QDialog>

namespace platform {
namespace {

// Code that asks again until it gets an answer would otherwise loop for ever
// on a modal the test did not expect.
constexpr int kMostUnexpected = 50;

// Every real modal runs an event loop of its own, which delivers what was
// posted before it opened; the caller must find the world changed afterwards
// here too. Deferred deletions wait for the outer loop, as they do there.
void RunPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

ScriptedModalDriver::ScriptedModalDriver() {
    InstallModalDriver(this);
}

void ScriptedModalDriver::NoteUnexpected(const QString& what) {
    unexpected_ << what;
    if (unexpected_.size() >= kMostUnexpected)
        qFatal("modals nobody answered:\n%s", qPrintable(unexpected_.join('\n')));
}

ScriptedModalDriver::~ScriptedModalDriver() {
    if (&ModalDriver() == this)
        InstallModalDriver(nullptr);
}

QStringList ScriptedModalDriver::MessageTexts() const {
    QStringList texts;
    for (const Shown& shown : messages_)
        texts << shown.text;
    return texts;
}

bool ScriptedModalDriver::AllAnswersUsed() const {
    return answers_.empty() && dialogs_.empty() && files_.empty() && colours_.empty();
}

Answer ScriptedModalDriver::ShowMessage(const QString& text, const QString& caption,
                                        Buttons buttons) {
    RunPostedEvents();
    messages_.push_back({text, caption, buttons, false});
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers_.empty()) {
        NoteUnexpected("question: " + text);
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ||
                       buttons == Buttons::TrustNewKeyOrNo
                   ? Answer::No
                   : Answer::Cancel;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedModalDriver::ShowError(const QString& text, const QString& caption) {
    RunPostedEvents();
    messages_.push_back({text, caption, Buttons::Ok, true});
}

int ScriptedModalDriver::RunDialog(QDialog& dialog) {
    RunPostedEvents();
    if (dialogs_.empty()) {
        NoteUnexpected("dialog: " + dialog.windowTitle());
        return QDialog::Rejected;
    }
    const DialogScript script = std::move(dialogs_.front());
    dialogs_.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.open();
    script(dialog);
    if (dialog.isVisible()) {
        NoteUnexpected("dialog left open: " + dialog.windowTitle());
        dialog.reject();
    }
    return dialog.result();
}

QString ScriptedModalDriver::NextFile(const FileRequest& request) {
    RunPostedEvents();
    fileRequests_.push_back(request);
    if (files_.empty()) {
        NoteUnexpected("file chooser: " + request.caption);
        return {};
    }
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedModalDriver::ChooseOpenFile(const FileRequest& request) {
    return NextFile(request);
}

QString ScriptedModalDriver::ChooseSaveFile(const FileRequest& request) {
    return NextFile(request);
}

std::optional<QColor> ScriptedModalDriver::ChooseColour(const QColor& initial) {
    colourStarts_.push_back(initial);
    RunPostedEvents();
    if (colours_.empty()) {
        NoteUnexpected(QStringLiteral("colour chooser"));
        return std::nullopt;
    }
    const std::optional<QColor> colour = colours_.front();
    colours_.pop_front();
    return colour;
}

} // namespace platform
