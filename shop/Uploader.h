#pragma once

#include "shop/UploadSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHostKeyCheck;

struct ConnectResult {
    enum class Status {
        Connected,
        TimedOut,
        LoginRefused,
        TlsNotOffered,
        // SFTP: the server's key is not in known_hosts (nothing was sent).
        HostKeyUnknown,
        // SFTP: known_hosts holds another key for this server (nothing was sent).
        HostKeyChanged,
        // SFTP: known_hosts marks the server's key as revoked (nothing was sent).
        HostKeyRevoked,
        // SFTP: the key file is missing, unreadable or its passphrase is wrong.
        KeyFileRefused,
        Failed
    };
    Status status = Status::Failed;
    int code = 0;          // libcurl's error code
    std::string errorText; // libcurl's description of it
    // HostKeyUnknown, HostKeyChanged, HostKeyRevoked: the key the server
    // offered, as OpenSSH shows it ("SHA256:" and the unpadded base64 of the
    // key's SHA-256).
    std::string hostKeyFingerprint;
    // HostKeyChanged: the key known_hosts holds for the server instead.
    std::string knownHostKeyFingerprint;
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

// The outcome of a request that sends no file.
struct RemoteResult {
    enum class Status { Done, Missing, Failed, Cancelled };
    Status status = Status::Failed;
    int errorCode = 0; // libcurl's
    std::string errorText;
    int responseCode = 0; // FTP: the server's last response
    std::string responseText;
};

struct FetchResult : RemoteResult {
    std::string bytes;
};

struct RemoteFileInfo {
    std::int64_t size = -1;     // bytes; -1 when the server did not say
    std::int64_t modified = -1; // seconds since 1970 (UTC); -1 when the server did not say
};

struct StatResult : RemoteResult {
    RemoteFileInfo info;
};

struct RemoteEntry {
    std::string name; // as listed, without its folder
    bool isFolder = false;
    std::int64_t size = -1;
};

struct ListResult : RemoteResult {
    std::vector<RemoteEntry> entries; // without "." and ".."
    // Names listed that are no plain names (IsPlainRemoteName): no entries.
    std::vector<std::string> refused;
};

// Sends files to an FTP or SFTP server over one login. It holds no Qt objects and
// shows nothing: it runs on any one thread, and its results are values that
// the caller shows and logs (the functions in UploadMessages.h make the texts).
// Only Cancel may be called from another thread.
//
// A remote name, or the remote folder setting, that is no plain name
// (IsPlainRemoteName) fails its request before anything reaches the server.
// Every step of a request (the login, a reply, a transfer) fails, timed out,
// once nothing has moved for timeoutSeconds; a transfer that keeps moving
// takes as long as it takes.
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

    // Logs in and keeps the connection for every later request. FTP: under
    // Tls::Required a server that does not agree to TLS is left before the
    // user name and password are sent; only the control connection is
    // encrypted (see Uploader.cpp). SFTP: the server's key is checked against
    // knownHostsFile before anything is sent; secret is the password, or the
    // key file's passphrase. On failure nothing stays connected.
    ConnectResult Connect(const std::string& secret);

    // After Connect answered HostKeyUnknown or HostKeyChanged: makes
    // knownHostsFile trust the key the server offered, so that the next
    // Connect accepts it. A new server's key is added (the file, and its
    // folder, made private to the user when missing); a changed key takes
    // the place of the old one. False, with the reason, when nothing was
    // written: it could not be, no key was offered, or the key is revoked.
    bool TrustOfferedHostKey(std::string& error);

    // Sends one local file byte for byte to remoteName ("page.xml",
    // "images/a b.gif"): under TemporaryName(remoteName) first, then renamed
    // over it, so that a reader of remoteName meets the old bytes or the new,
    // never a part. On failure the temporary file is removed where possible
    // (not from a server that stopped answering: the next upload, taking
    // this one up, does) and remoteName is untouched. Folders in remoteName are made when
    // missing. Returns Cancelled, sending nothing, once Cancel was called.
    PutResult PutFile(const std::string& localPath, const std::string& remoteName,
                      const Progress& progress = {});

    // Reads a remote file of at most maxBytes; Missing when there is none.
    FetchResult FetchFile(const std::string& remoteName, std::size_t maxBytes);
    // The size and time of a remote file; Missing when there is none.
    StatResult StatFile(const std::string& remoteName);
    // Removes a remote file; Missing when there was none. Answers Cancelled,
    // removing nothing, once Cancel was called.
    RemoteResult RemoveFile(const std::string& remoteName);
    // The entries of a remote folder ("" is the site's folder, "images");
    // Missing when there is no such folder.
    ListResult ListFolder(const std::string& remoteFolder);

    // The name a file is sent under before it is renamed into place: in the
    // same folder, hidden, and known by IsTemporaryName.
    static std::string TemporaryName(const std::string& remoteName);
    static bool IsTemporaryName(const std::string& fileName);

    // Logs out and closes the connection.
    void Close();

    // Stops the upload before the next file: from then on PutFile and
    // RemoveFile answer Cancelled and do nothing; the current file is
    // finished. Reading requests still run.
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

private:
    struct Session;

    using Tls = UploadSettings::Tls;

    bool IsSftp() const { return m_settings.protocol == UploadProtocol::Sftp; }
    // One login; FTP with libcurl's CURLOPT_USE_SSL value.
    ConnectResult LogIn(const std::string& secret, long useSsl);
    // A remote name's path from the login folder ("www/images/a b.gif").
    std::string RemotePath(const std::string& remoteName) const;
    // The address of a path from the login folder; a folder's ends in "/".
    std::string UrlOf(const std::string& path, bool folder) const;
    // The outcome of the last request, with the server's last response.
    RemoteResult ResultOf(int curlCode) const;
    // Runs FTP commands in the folder at folderPath, or SFTP commands.
    RemoteResult RunCommands(const std::string& folderPath,
                             const std::vector<std::string>& commands);
    // Failed becomes Missing when the failure was that the file or folder
    // at path is not there: FTP's 550 also means "permission denied", so
    // the folder above is looked at.
    void SettleMissing(RemoteResult& result, const std::string& path);
    // True only when the folder above path was listed without it.
    bool IsAbsent(const std::string& path);
    // The listing of the folder at path from the login folder.
    ListResult List(const std::string& path);
    StatResult StatByMlst(const std::string& path);
    void RemoveTemporary(const std::string& temporaryPath);

    const UploadSettings m_settings;
    // Before the session: the handle's key callback points at it, and what
    // a refused server offered outlives the connection.
    std::unique_ptr<CHostKeyCheck> m_hostKeys;
    std::unique_ptr<Session> m_session;
    std::atomic<bool> m_cancelled{false};
};

// Overwrites a secret's characters (all of its buffer) before it is emptied.
void WipeSecret(std::string& secret);
