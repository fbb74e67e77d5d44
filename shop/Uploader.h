#pragma once

#include "platform/Hosting.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Where and how a site is sent by FTP.
struct UploadSettings {
    using Tls = platform::TlsMode;

    std::string host;
    int port = 21;
    std::string user;
    // Folder on the server, relative to the login folder; empty is the login folder.
    std::string remoteFolder;
    bool passive = false;
    Tls tls = Tls::Required;
    // Seconds a connection, a server reply or a stalled transfer may take.
    int timeoutSeconds = 30;
    // PEM file of the certificate authorities to trust; empty is the system's.
    std::string caCertificates;
};

// The Hosting settings, with the site name as user name unless one is set.
UploadSettings ReadUploadSettings(const std::string& siteName);

struct ConnectResult {
    enum class Status { Connected, TimedOut, LoginRefused, TlsNotOffered, Failed };
    Status status = Status::Failed;
    int code = 0;          // libcurl's error code
    std::string errorText; // libcurl's description of it
};

struct PutResult {
    enum class Status { Sent, LocalFileError, TransferFailed, Cancelled };
    Status status = Status::TransferFailed;
    // errno when the local file could not be read, else libcurl's error code.
    int errorCode = 0;
    std::string errorText;
    // The server's last response, as it stood when the transfer ended.
    int responseCode = 0;
    std::string responseText;
};

// Sends files to an FTP server over one login. It holds no Qt objects and
// shows nothing: it runs on any one thread, and its results are values that
// the caller shows and logs (the functions in UploadMessages.h make the texts).
// Only Cancel may be called from another thread.
//
// The password goes to libcurl only; the uploader keeps no copy of it, and
// libcurl's copy goes with the connection (Close or the destructor).
class CUploader {
public:
    // Bytes of the current file sent so far; called on the uploading thread.
    using Progress = std::function<void(std::int64_t bytesSent)>;

    explicit CUploader(UploadSettings settings);
    ~CUploader();
    CUploader(const CUploader&) = delete;
    CUploader& operator=(const CUploader&) = delete;

    // Logs in and keeps the connection for every PutFile. Under Tls::Required
    // a server that does not agree to TLS is left before the user name and
    // password are sent. On failure nothing stays connected. Only the control
    // connection is encrypted (see Uploader.cpp).
    ConnectResult Connect(const std::string& password);

    // Sends one local file byte for byte to remoteName ("page.xml",
    // "images/a b.gif"), replacing a file of that name. Folders in remoteName
    // are made when missing. Returns Cancelled, sending nothing, once Cancel
    // was called.
    PutResult PutFile(const std::string& localPath, const std::string& remoteName,
                      const Progress& progress = {});

    // Logs out and closes the connection.
    void Close();

    // Stops the upload before the next file; the current file is finished.
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

private:
    struct Session;

    using Tls = UploadSettings::Tls;

    // One login with libcurl's CURLOPT_USE_SSL value.
    ConnectResult LogIn(const std::string& password, long useSsl);
    std::string FolderUrl() const;

    const UploadSettings m_settings;
    std::unique_ptr<Session> m_session;
    std::atomic<bool> m_cancelled{false};
};

// Overwrites a secret's characters (all of its buffer) before it is emptied.
void WipeSecret(std::string& secret);
