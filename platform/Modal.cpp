/*
 * Passes each modal request to the current driver, which is looked up anew on every call, so an
 * installed driver takes effect from the next request. The std::string and const char* forms of
 * MessageBox convert from UTF-8 and join the QString form.
 */
#include "platform/Modal.h"

#include "platform/QtModalDriver.h"

namespace platform {
namespace {

// Only the pointer is kept, so a driver must stay alive until another, or null, is installed.
IModalDriver*& InstalledDriver() {
    static IModalDriver* driver = nullptr;
    return driver;
}

} // namespace

void InstallModalDriver(IModalDriver* driver) {
    InstalledDriver() = driver;
}

IModalDriver& ModalDriver() {
    // Built on the first call, even if another driver is installed then, and kept until the
    // program exits.
    static QtModalDriver qtDriver;
    return InstalledDriver() ? *InstalledDriver() : qtDriver;
}

Answer MessageBox(const QString& text, const QString& caption, Buttons buttons) {
    return ModalDriver().ShowMessage(text, caption, buttons);
}

Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons) {
    return MessageBox(QString::fromStdString(text), QString::fromStdString(caption), buttons);
}

Answer MessageBox(const char* text, const char* caption, Buttons buttons) {
    return MessageBox(QString::fromUtf8(text), QString::fromUtf8(caption), buttons);
}

void ErrorBox(const QString& text, const QString& caption) {
    ModalDriver().ShowError(text, caption);
}

int RunModal(QDialog& dialog) {
    return ModalDriver().RunDialog(dialog);
}

QString GetOpenFileName(const FileRequest& request) {
    return ModalDriver().ChooseOpenFile(request);
}

QString GetSaveFileName(const FileRequest& request) {
    return ModalDriver().ChooseSaveFile(request);
}

std::optional<QColor> GetColour(const QColor& initial) {
    return ModalDriver().ChooseColour(initial);
}

} // namespace platform
