#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace platform {

// RecoverDiscardLater answers Yes for Recover, No for Discard, Cancel for Later.
// YesNoDefaultNo: a question where Enter must not say yes by accident.
// TrustNewKeyOrNo: as YesNoDefaultNo, with Yes saying "Trust the new key".
enum class Buttons {
    Ok,
    OkCancel,
    YesNo,
    YesNoDefaultNo,
    YesNoCancel,
    RecoverDiscardLater,
    TrustNewKeyOrNo
};
enum class Answer { Ok, Cancel, Yes, No };

struct FileRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
};

// Every modal question of the program goes through one driver, so that tests
// can answer them and read what the user would have been told.
class IModalDriver {
public:
    virtual ~IModalDriver() = default;
    virtual Answer ShowMessage(const QString& text, const QString& caption, Buttons buttons) = 0;
    // A failure the user must act on: the message with the error icon.
    virtual void ShowError(const QString& text, const QString& caption) {
        ShowMessage(text, caption, Buttons::Ok);
    }
    virtual int RunDialog(QDialog& dialog) = 0;
    // An empty path means the user cancelled.
    virtual QString ChooseOpenFile(const FileRequest& request) = 0;
    virtual QString ChooseSaveFile(const FileRequest& request) = 0;
    virtual std::optional<QColor> ChooseColour(const QColor& initial) = 0;
};

// Installs the driver (not owned); null puts back the Qt dialogs.
void InstallModalDriver(IModalDriver* driver);
IModalDriver& ModalDriver();

Answer MessageBox(const QString& text, const QString& caption = {}, Buttons buttons = Buttons::Ok);
Answer MessageBox(const std::string& text, const std::string& caption = {},
                  Buttons buttons = Buttons::Ok);
Answer MessageBox(const char* text, const char* caption = "", Buttons buttons = Buttons::Ok);
void ErrorBox(const QString& text, const QString& caption = {});
int RunModal(QDialog& dialog);
QString GetOpenFileName(const FileRequest& request);
QString GetSaveFileName(const FileRequest& request);
std::optional<QColor> GetColour(const QColor& initial);

} // namespace platform
