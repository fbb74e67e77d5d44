#pragma once

#include "shop/Uploader.h"

#include <string>
#include <vector>

// The texts an upload shows and logs, made from the uploader's results.

// The message boxes for a failed Connect, in the order they are shown
// (a connection error first gives libcurl's own description of it).
std::vector<std::string> ConnectFailureMessages(const ConnectResult& result,
                                                const std::string& supportAddress);

// The status bar and log line of a file, sent or not: the local file's name,
// " transferred to " and the remote name.
std::string TransferLine(const std::string& localPath, const std::string& remoteName);

// The message box of a file that was not sent, with the server's last response.
std::string FileTransferErrorMessage(const PutResult& result);
