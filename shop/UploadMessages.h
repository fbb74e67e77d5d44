#pragma once

#include "shop/Uploader.h"

#include <string>
#include <vector>

// The texts an upload shows and logs, made from the uploader's results.

// The status bar and log line of a file, sent or not: the local file's name,
// " transferred to " and the remote name.
std::string TransferLine(const std::string& localPath, const std::string& remoteName);

// The message box of a file that was not sent, with the server's last response.
std::string FileTransferErrorMessage(const PutResult& result);

// The server an upload talks to, for the texts that name it.
struct UploadPeer {
    UploadSettings settings;
    // The hosting service the program knows (its texts, its support address).
    bool isService = true;
    std::string supportAddress;
};

// The one message box of a failed Connect: what failed and what to check.
std::string ConnectFailureMessage(const ConnectResult& result, const UploadPeer& peer);

// The question when the SFTP server's key is not known yet.
std::string UnknownHostKeyQuestion(const ConnectResult& result, const UploadPeer& peer);
// The question when the SFTP server's key is not the one known for it.
std::string ChangedHostKeyQuestion(const ConnectResult& result, const UploadPeer& peer);

// The message box of a file that was not sent.
std::string FileTransferErrorMessage(const PutResult& result, const std::string& remoteName,
                                     const UploadPeer& peer);

// The one message box when the connection went during the transfers.
std::string LostConnectionMessage(const UploadPeer& peer);

// The message box of a file that was not removed from the server.
std::string RemoveErrorMessage(const RemoteResult& result, const std::string& remoteName,
                               const UploadPeer& peer);

// What an upload is about to do: "12 files to send, 3 to remove".
std::string PlanLine(std::size_t toSend, std::size_t toRemove);

// The names an upload left alone on the server, for the log: "left alone on
// the server: contact.php, ../keep.txt"; at most limit of them, then how
// many more.
std::string LeftAloneLine(const std::vector<std::string>& names,
                          std::size_t limit = std::size_t(-1));

// The same for the end report's message, with why.
std::string LeftAloneMessage(const std::vector<std::string>& names);
