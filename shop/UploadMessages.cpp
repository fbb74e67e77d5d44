/*
 * Builds the texts that an upload shows or logs, as plain strings; showing them is left to the
 * caller. Where a text depends on the kind of server, peer.isService chooses between the service's
 * own wording and one that names the user's host and mostly points to Hosting Settings. What went
 * wrong comes from the result structures, whose errorText, codes and fingerprints are put in as
 * they are. The small helpers keep the host, the port and the counts in the same form throughout.
 */
#include "shop/UploadMessages.h"
#include "shop/RemoteName.h"

#include <filesystem>

namespace {

// Used for the service only, so it names neither host nor port; for other servers
// ConnectFailureMessage builds a text with both.
const char* const kTimeOut =
    "The Internet connection has timed out.\n\nThis may be due to a fault with your modem, "
    "connection software or phone-line. Please re-connect and try again.";

std::string LoginFailed(const std::string& supportAddress) {
    return "Login has failed.\n\nEither you have not signed up with this site name as the user "
           "name,\nor the password you entered was incorrect. Please check and try again.\n\n"
           "(If you have forgotten your password, email us at " +
           supportAddress + ".)";
}

} // namespace

// Only the last part of the local path is shown: "site/images/tea.gif" sent as "images/tea.gif"
// gives "tea.gif transferred to images/tea.gif".
std::string TransferLine(const std::string& localPath, const std::string& remoteName) {
    return std::filesystem::path(localPath).filename().string() + " transferred to " + remoteName;
}

// The service's wording, which the overload with a peer returns when isService is set. It prints
// the response code and text even when the code is 0, and does not name the file.
std::string FileTransferErrorMessage(const PutResult& result) {
    return "File Transfer Error " + std::to_string(result.errorCode) +
           "\nPlease contact Korvane Ltd.\n" + std::to_string(result.responseCode) + " : " +
           result.responseText;
}

namespace {

std::string HostAndPort(const UploadSettings& settings) {
    return settings.host + " (port " + std::to_string(settings.port) + ")";
}

// Only exactly 1 takes the singular: "0 files", "1 file", "2 files".
std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

// An empty string means connected. The other statuses return their text from inside the switch,
// except Failed, which goes on to the general text below it. isService changes the wording for
// TimedOut, LoginRefused and Failed only; the texts about TLS, host keys and the key file are the
// same for every server. The switch has no default label, so a compiler that checks enum switches
// can point out a status without a case.
std::string ConnectFailureMessage(const ConnectResult& result, const UploadPeer& peer) {
    const UploadSettings& server = peer.settings;
    const bool sftp = server.protocol == UploadProtocol::Sftp;
    switch (result.status) {
    case ConnectResult::Status::Connected:
        return std::string();
    case ConnectResult::Status::TimedOut:
        if (peer.isService)
            return kTimeOut;
        return "The connection to " + HostAndPort(server) +
               " has timed out.\n\nPlease check the host and port in Hosting Settings and your "
               "Internet connection, then try again.";
    case ConnectResult::Status::LoginRefused:
        if (peer.isService)
            return LoginFailed(peer.supportAddress);
        return "Login has failed: " + server.host + " refused the user name \"" + server.user +
               "\" with the password you entered.\n\nPlease check the user name in Hosting "
               "Settings and the password, then try again.";
    case ConnectResult::Status::TlsNotOffered:
        return "The server " + server.host +
               " does not offer an encrypted connection (TLS), so your password was not sent."
               "\n\nPlease ask your web host for FTP with TLS, or choose another protocol in "
               "Hosting Settings.";
    case ConnectResult::Status::HostKeyChanged:
        return "Nothing was sent: the key of the server " + HostAndPort(server) +
               " is not the one it had before, and it was not trusted.\n\nThe server now shows "
               "the key " +
               result.hostKeyFingerprint + ".";
    // Unlike an unknown or a changed key, a revoked one has no question to go with it here: the
    // text offers no way to accept the key. It names the known hosts file so that the user can
    // find the mark.
    case ConnectResult::Status::HostKeyRevoked:
        return "Nothing was sent: the key of the server " + HostAndPort(server) +
               " is revoked.\n\n" + server.knownHostsFile + " marks the key " +
               result.hostKeyFingerprint +
               " as revoked: it must never be trusted again, as it may have been stolen, and "
               "whoever shows it may be pretending to be your web host.\n\nPlease tell your web "
               "host, and upload again once its server has a new key.";
    case ConnectResult::Status::HostKeyUnknown:
        return "Nothing was sent: the server " + server.host + " was not trusted.";
    // Here the user's key file was refused, not the server's key, so the advice is about the file
    // and its passphrase.
    case ConnectResult::Status::KeyFileRefused:
        return "Login to " + server.host + " with the key file " + server.keyFile +
               " has failed: " + result.errorText +
               "\n\nPlease check the key file in Hosting Settings and its passphrase, then try "
               "again.";
    // The text for Failed also serves any status that has no case above, so it has to stay
    // general.
    case ConnectResult::Status::Failed:
        break;
    }
    if (peer.isService)
        return result.errorText + "\n\nError no. " + std::to_string(result.code) +
               ". Please ensure you have signed up, and entered the correct password and try "
               "again later.";
    // Every protocol other than Sftp is called FTP here, so a new one would need its own name.
    return "Could not connect to " + HostAndPort(server) + " by " + (sftp ? "SFTP" : "FTP") + ": " +
           result.errorText +
           "\n\nPlease check the protocol, host, port, user name and password in Hosting "
           "Settings, then try again.";
}

// The fingerprint stands on a line of its own, to be compared with the one the web host gives. The
// text speaks of Yes and No, so the dialog that asks this must have buttons with those names.
std::string UnknownHostKeyQuestion(const ConnectResult& result, const UploadPeer& peer) {
    return "This computer has not met the server " + HostAndPort(peer.settings) +
           " before. Its key is:\n\n" + result.hostKeyFingerprint +
           "\n\nIf your web host gives the same key, or you trust this server, click Yes: it "
           "is remembered, and the site is sent. Click No to send nothing.";
}

// Needs both fingerprints in result, the known one and the new one. The new one is given twice:
// beside the old key to show the difference, and again in the question to put to the web host. The
// button names "Trust the new key" and No have to match the dialog that shows this.
std::string ChangedHostKeyQuestion(const ConnectResult& result, const UploadPeer& peer) {
    return "The server " + HostAndPort(peer.settings) +
           " shows another key than the one this computer knows for it, so nothing has been "
           "sent.\n\nKnown key: " +
           result.knownHostKeyFingerprint + "\nNew key: " + result.hostKeyFingerprint +
           "\n\nA changed key can mean that your web host has moved your site to another "
           "server or renewed its key, or that someone is in the way, pretending to be your web "
           "host to catch your password and your site.\n\nAsk your web host (by telephone, or "
           "on its own web site) whether its new key is " +
           result.hostKeyFingerprint +
           ". Only if it is, click \"Trust the new key\": it takes the old key's place in " +
           peer.settings.knownHostsFile + ", and the site is sent. Click No to send nothing.";
}

std::string FileTransferErrorMessage(const PutResult& result, const std::string& remoteName,
                                     const UploadPeer& peer) {
    if (peer.isService)
        return FileTransferErrorMessage(result);
    std::string text = "File Transfer Error " + std::to_string(result.errorCode) + "\n" +
                       remoteName + " could not be sent to " + peer.settings.host + ": " +
                       result.errorText;
    // A code of 0 leaves the reply line out, so that the message does not end in an empty "0 : ".
    if (result.responseCode != 0)
        text += "\n" + std::to_string(result.responseCode) + " : " + result.responseText;
    return text;
}

// The last sentence relies on the publisher recording each file once the server has confirmed it;
// if that changes, this text must change too.
std::string LostConnectionMessage(const UploadPeer& peer) {
    return "The connection to " + peer.settings.host +
           " was lost, so some files were not sent.\n\nPlease check your Internet connection "
           "and upload again: what has arrived is not sent again.";
}

// Does not look at isService: the service's host is named like any other. The reply line follows
// the same rule as in the transfer error, added only for a code other than 0.
std::string RemoveErrorMessage(const RemoteResult& result, const std::string& remoteName,
                               const UploadPeer& peer) {
    std::string text =
        remoteName + " could not be removed from " + peer.settings.host + ": " + result.errorText;
    if (result.responseCode != 0)
        text += "\n" + std::to_string(result.responseCode) + " : " + result.responseText;
    return text;
}

// The second number stands without a noun and so needs no singular: 1 and 0 give "1 file to send,
// 0 to remove".
std::string PlanLine(std::size_t toSend, std::size_t toRemove) {
    return Count(toSend, "file", "files") + " to send, " + std::to_string(toRemove) + " to remove";
}

// Names up to limit are listed and the rest only counted: "a", "b" and "c" with a limit of 2 end
// in "a, b and 1 more". The names go through ShownRemoteName, so a line break inside one cannot
// split the line.
std::string LeftAloneLine(const std::vector<std::string>& names, std::size_t limit) {
    std::string line = "left alone on the server: ";
    for (std::size_t i = 0; i < names.size() && i < limit; ++i)
        line += (i == 0 ? "" : ", ") + ShownRemoteName(names[i]);
    // The sizes are unsigned, so the subtraction is only right after this test; with fewer names
    // than limit it would wrap to a huge number.
    if (names.size() > limit)
        line += " and " + std::to_string(names.size() - limit) + " more";
    return line;
}

std::string LeftAloneMessage(const std::vector<std::string>& names) {
    // A manifest edited by someone may name thousands: the log has them all.
    constexpr std::size_t kShown = 20;
    // With 25 names, 20 are shown, then "and 5 more" and the note about the log. That note is only
    // true if the caller logs the names with a limit no smaller than their number.
    return "Webloom removes only the files it sent itself for this site; " +
           LeftAloneLine(names, kShown) +
           (names.size() > kShown ? " (the log names them all)" : "") + ".";
}
