#include "shop/UploadMessages.h"

#include <filesystem>

namespace {

const char* const kTimeOut =
    "The Internet connection has timed out.\n\nThis may be due to a fault with your modem, "
    "connection software or phone-line. Please re-connect and try again.";

const char* const kTlsNotOffered =
    "The server does not offer an encrypted connection (TLS), so your password was not sent."
    "\n\nPlease ask your web host for FTP with TLS, or change the TLS mode in Hosting Settings.";

std::string LoginFailed(const std::string& supportAddress) {
    return "Login has failed.\n\nEither you have not signed up with this site name as the user "
           "name,\nor the password you entered was incorrect. Please check and try again.\n\n"
           "(If you have forgotten your password, email us at " +
           supportAddress + ".)";
}

} // namespace

std::vector<std::string> ConnectFailureMessages(const ConnectResult& result,
                                                const std::string& supportAddress) {
    switch (result.status) {
    case ConnectResult::Status::Connected:
        return {};
    case ConnectResult::Status::TimedOut:
        return {kTimeOut};
    case ConnectResult::Status::LoginRefused:
        return {LoginFailed(supportAddress)};
    case ConnectResult::Status::TlsNotOffered:
        return {kTlsNotOffered};
    case ConnectResult::Status::HostKeyUnknown:
    case ConnectResult::Status::HostKeyChanged:
    case ConnectResult::Status::KeyFileRefused:
    case ConnectResult::Status::Failed:
        break;
    }
    return {result.errorText, "Error no. " + std::to_string(result.code) +
                                  "Please ensure you have signed up, and entered the correct "
                                  "password and try again later."};
}

std::string TransferLine(const std::string& localPath, const std::string& remoteName) {
    return std::filesystem::path(localPath).filename().string() + " transferred to " + remoteName;
}

std::string FileTransferErrorMessage(const PutResult& result) {
    return "File Transfer Error " + std::to_string(result.errorCode) +
           "\nPlease contact Korvane Ltd.\n" + std::to_string(result.responseCode) + " : " +
           result.responseText;
}
