#include "shop/Uploader.h"
#include "shop/HostKeyCheck.h"
#include "shop/RemoteListing.h"
#include "shop/RemoteName.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest server response kept for a message.
constexpr std::size_t kResponseLimit = 1024;
// The longest folder listing read.
constexpr std::size_t kListingLimit = 16 << 20;
// Ends the hidden name a file is sent under before it is renamed into place.
const std::string kTemporarySuffix = ".webloom-part";

using CommandList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

CommandList MakeCommandList(const std::vector<std::string>& commands) {
    CommandList list(nullptr, &curl_slist_free_all);
    for (const std::string& command : commands) {
        curl_slist* longer = curl_slist_append(list.get(), command.c_str());
        if (!longer)
            return CommandList(nullptr, &curl_slist_free_all);
        list.release();
        list.reset(longer);
    }
    return list;
}

std::string Trimmed(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    while (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    return path;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    return folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// libcurl's SFTP commands take a path in double quotes, with the quote and
// the backslash escaped. A relative path starts at the login folder, as
// "~" in the address does (libcurl takes "~" to be the server's ".").
std::string SftpArgument(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Escape(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    if (!escaped)
        return std::string();
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// Each segment percent-encoded, the "/" between them kept, so that any
// character of a name reaches the server as it is.
std::string EscapePath(CURL* curl, const std::string& path) {
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        result += Escape(curl, path.substr(start, slash - start));
        if (slash == std::string::npos)
            return result;
        result += '/';
        start = slash + 1;
    }
}

ConnectResult::Status ConnectStatusOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return ConnectResult::Status::Connected;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return ConnectResult::Status::TimedOut;
    case CURLE_LOGIN_DENIED:
        return ConnectResult::Status::LoginRefused;
    case CURLE_USE_SSL_FAILED:
        return ConnectResult::Status::TlsNotOffered;
    default:
        return ConnectResult::Status::Failed;
    }
}

bool IsFinalResponseLine(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) && line[3] == ' ';
}

} // namespace

// One libcurl handle, which keeps the logged-in connection between files,
// and what its callbacks gather.
struct CUploader::Session {
    using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

    Handle curl{curl_easy_init(), &curl_easy_cleanup};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::string pendingResponse; // lines of a multi-line response so far
    int responseCode = 0;
    std::string responseText;

    std::FILE* file = nullptr; // the file being sent, owned by PutFile
    int readErrno = 0;
    const Progress* progress = nullptr;

    // A request ends once no byte has moved for this long, in whatever step
    // it waits (libcurl's own limits miss some of SFTP's), so that a server
    // that stops answering never holds an upload; a slow line that still
    // moves bytes goes on however long a file takes.
    std::chrono::milliseconds stallLimit{0};
    std::chrono::steady_clock::time_point lastMove;
    curl_off_t lastReceived = 0;
    curl_off_t lastSent = 0;
    bool stalled = false;

    std::string body; // what a request read
    std::size_t bodyLimit = 0;
    bool bodyTooLong = false;

    // Server responses arrive here line by line (libcurl hands FTP replies
    // to the header callback).
    static std::size_t OnResponse(char* data, std::size_t size, std::size_t count, void* user) {
        Session& session = *static_cast<Session*>(user);
        std::string line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!session.pendingResponse.empty())
            session.pendingResponse += '\n';
        session.pendingResponse += line;
        if (IsFinalResponseLine(line)) {
            session.responseCode = std::stoi(line.substr(0, 3));
            session.responseText = session.pendingResponse.substr(0, kResponseLimit);
            session.pendingResponse.clear();
        }
        return size * count;
    }

    static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user) {
        Session& session = *static_cast<Session*>(user);
        const std::size_t read = std::fread(buffer, size, count, session.file);
        if (read == 0 && std::ferror(session.file)) {
            session.readErrno = errno != 0 ? errno : EIO;
            return CURL_READFUNC_ABORT;
        }
        return read;
    }

    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
        Session& session = *static_cast<Session*>(user);
        const std::size_t length = size * count;
        if (length > session.bodyLimit - session.body.size()) {
            session.bodyTooLong = true;
            return 0; // libcurl stops the transfer
        }
        session.body.append(data, length);
        return length;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t,
                          curl_off_t sent) {
        Session& session = *static_cast<Session*>(user);
        const auto now = std::chrono::steady_clock::now();
        if (received != session.lastReceived || sent != session.lastSent) {
            session.lastReceived = received;
            session.lastSent = sent;
            session.lastMove = now;
        } else if (now - session.lastMove > session.stallLimit) {
            session.stalled = true;
            return 1; // libcurl ends the request
        }
        if (session.progress && *session.progress)
            (*session.progress)(static_cast<std::int64_t>(sent));
        return 0;
    }

    std::string ErrorText(CURLcode code) const {
        return errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    }

    // One request on the logged-in connection. The options a request sets
    // are put back afterwards, so that every request starts from the
    // login's and none changes how the next file is sent.
    CURLcode Perform(const std::string& url) {
        CURL* handle = curl.get();
        errorBuffer[0] = '\0';
        body.clear();
        bodyTooLong = false;
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        lastMove = std::chrono::steady_clock::now();
        lastReceived = 0;
        lastSent = 0;
        stalled = false;
        CURLcode code = curl_easy_perform(handle);
        if (code == CURLE_ABORTED_BY_CALLBACK && stalled) {
            code = CURLE_OPERATION_TIMEDOUT;
            const long long seconds = stallLimit.count() / 1000;
            std::snprintf(errorBuffer, sizeof errorBuffer,
                          "the server did not answer for %lld second%s", seconds,
                          seconds == 1 ? "" : "s");
        }
        curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(handle, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(handle, CURLOPT_POSTQUOTE, nullptr);
        curl_easy_setopt(handle, CURLOPT_FILETIME, 0L);
        curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
        file = nullptr;
        progress = nullptr;
        bodyLimit = 0;
        return code;
    }
};

CUploader::CUploader(UploadSettings settings)
    : m_settings(std::move(settings)), m_hostKeys(std::make_unique<CHostKeyCheck>()) {
    InitialiseCurlOnce();
}

CUploader::~CUploader() = default;

std::string CUploader::RemotePath(const std::string& remoteName) const {
    return Joined(Trimmed(m_settings.remoteFolder), remoteName);
}

std::string CUploader::UrlOf(const std::string& path, bool folder) const {
    CURL* curl = m_session->curl.get();
    const bool ipv6 = m_settings.host.find(':') != std::string::npos;
    // An FTP path starts at the login folder; an SFTP one at the root, so
    // it starts with "~" there.
    std::string url = (IsSftp() ? "sftp://" : "ftp://") +
                      (ipv6 ? "[" + m_settings.host + "]" : m_settings.host) + ":" +
                      std::to_string(m_settings.port) + (IsSftp() ? "/~/" : "/");
    if (!path.empty())
        url += EscapePath(curl, path) + (folder ? "/" : "");
    return url;
}

ConnectResult CUploader::Connect(const std::string& password) {
    const std::string folder = Trimmed(m_settings.remoteFolder);
    if (!folder.empty() && !IsPlainRemoteName(folder)) {
        Close();
        return {ConnectResult::Status::Failed,
                CURLE_URL_MALFORMAT,
                "the folder on the server \"" + ShownRemoteName(m_settings.remoteFolder) +
                    "\" is not a folder inside the login folder",
                {},
                {}};
    }
    if (IsSftp())
        return LogIn(password, CURLUSESSL_NONE);
    // TLS protects the control connection, which carries the password. The
    // data connections stay plain: the libcurl of this platform (7.87, 7.88)
    // cannot protect an active-mode data connection, and the files are the
    // public web site anyway. "Try" asks for TLS first and, only when the
    // server refuses it (before any user name is sent), logs in without.
    if (m_settings.tls == Tls::Off)
        return LogIn(password, CURLUSESSL_NONE);
    ConnectResult result = LogIn(password, CURLUSESSL_CONTROL);
    if (m_settings.tls == Tls::Try && result.status == ConnectResult::Status::TlsNotOffered)
        result = LogIn(password, CURLUSESSL_NONE);
    return result;
}

ConnectResult CUploader::LogIn(const std::string& secret, long useSsl) {
    Close();
    m_hostKeys->Reset();
    if (IsSftp() && m_settings.knownHostsFile.empty())
        return {ConnectResult::Status::Failed,
                CURLE_BAD_FUNCTION_ARGUMENT,
                "no known_hosts file to check the server's key against",
                {},
                {}};
    m_session = std::make_unique<Session>();
    CURL* curl = m_session->curl.get();
    if (!curl) {
        Close();
        return {ConnectResult::Status::Failed,
                CURLE_FAILED_INIT,
                curl_easy_strerror(CURLE_FAILED_INIT),
                {},
                {}};
    }

    const long timeout = m_settings.timeoutSeconds;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_session->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Session::OnResponse);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Session::OnRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Session::OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Session::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    m_session->stallLimit = std::chrono::seconds(timeout);
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);

    if (IsSftp()) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
        // The key check comes before authentication: a server whose key is
        // not known never sees the password or the key.
        m_hostKeys->Install(curl, m_settings.knownHostsFile, m_settings.host, m_settings.port);
        if (m_settings.keyFile.empty()) {
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD));
            curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.c_str());
        } else {
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, m_settings.keyFile.c_str());
            // Empty: libssh2 derives the public key from the private one,
            // instead of libcurl looking for one in ~/.ssh.
            curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
            curl_easy_setopt(curl, CURLOPT_KEYPASSWD, secret.c_str());
        }
    } else {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.c_str());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl);
        if (!m_settings.caCertificates.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caCertificates.c_str());
        // "-": listen on the address of the control connection (active mode).
        curl_easy_setopt(curl, CURLOPT_FTPPORT, m_settings.passive ? nullptr : "-");
        // PASV, not EPSV, over IPv4 (IPv6 needs EPSV, which libcurl then
        // uses anyway): some servers answer each EPSV transfer late, a
        // tenth of a second a file.
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
        // The site's folder is made at login when missing.
        curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    }

    // Logging in without a transfer (FTP: to the site's folder, SFTP: to
    // the login folder, as the site's may not be there yet); the connection
    // stays in the handle for the files.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code =
        m_session->Perform(UrlOf(IsSftp() ? std::string() : RemotePath({}), true));

    ConnectResult result{
        ConnectStatusOf(code), code, code == CURLE_OK ? "" : m_session->ErrorText(code), {}, {}};
    if (IsSftp() && code == CURLE_PEER_FAILED_VERIFICATION) {
        switch (m_hostKeys->LastOutcome()) {
        case CHostKeyCheck::Outcome::Unknown:
            result.status = ConnectResult::Status::HostKeyUnknown;
            break;
        case CHostKeyCheck::Outcome::Changed:
            result.status = ConnectResult::Status::HostKeyChanged;
            break;
        case CHostKeyCheck::Outcome::Revoked:
            result.status = ConnectResult::Status::HostKeyRevoked;
            break;
        default:
            break;
        }
        result.hostKeyFingerprint = m_hostKeys->OfferedFingerprint();
        result.knownHostKeyFingerprint = m_hostKeys->KnownFingerprint();
    } else if (IsSftp() && code == CURLE_LOGIN_DENIED && !m_settings.keyFile.empty()) {
        result.status = ConnectResult::Status::KeyFileRefused;
    }
    if (code != CURLE_OK)
        Close();
    return result;
}

bool CUploader::TrustOfferedHostKey(std::string& error) {
    return m_hostKeys->TrustOffered(error);
}

namespace {

template <typename Result> Result NotConnected() {
    Result result;
    result.errorCode = CURLE_FAILED_INIT;
    result.errorText = "not connected";
    return result;
}

// Nothing of a name that could lead outside the site's folder, or end a
// command line, reaches the server.
template <typename Result> std::optional<Result> Refused(const std::string& remoteName) {
    if (IsPlainRemoteName(remoteName))
        return std::nullopt;
    Result result;
    result.errorCode = CURLE_URL_MALFORMAT;
    result.errorText = "\"" + ShownRemoteName(remoteName) +
                       "\" is not the name of a file inside the site's folder: nothing was sent "
                       "to the server for it";
    return result;
}

} // namespace

PutResult CUploader::PutFile(const std::string& localPath, const std::string& remoteName,
                             const Progress& progress) {
    if (std::optional<PutResult> refused = Refused<PutResult>(remoteName))
        return *refused;
    PutResult result;
    if (m_cancelled) {
        result.status = PutResult::Status::Cancelled;
        return result;
    }
    if (!m_session)
        return NotConnected<PutResult>();
    Session& session = *m_session;
    result.responseCode = session.responseCode;
    result.responseText = session.responseText;

    // Only a regular file is sent: a folder among the pictures is reported
    // like an unreadable file, as the other pictures go on. The list leaves
    // links out; a file swapped for one since is not followed either.
    int localError = 0;
    std::FILE* file = nullptr;
    const int descriptor = open(localPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        localError = errno;
    } else if (!(file = fdopen(descriptor, "rb"))) {
        localError = errno;
        close(descriptor);
    }
    struct stat status {};
    if (file && fstat(fileno(file), &status) != 0)
        localError = errno;
    else if (file && !S_ISREG(status.st_mode))
        localError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    if (localError != 0) {
        if (file)
            std::fclose(file);
        result.status = PutResult::Status::LocalFileError;
        result.errorCode = localError;
        result.errorText = std::strerror(localError);
        return result;
    }

    // The file goes to a hidden name beside its own and is renamed over
    // it once whole (FTP: RNFR/RNTO, run in the file's folder).
    CURL* curl = session.curl.get();
    const std::string path = RemotePath(remoteName);
    const std::string temporary = RemotePath(TemporaryName(remoteName));
    const CommandList rename = MakeCommandList(
        IsSftp() ? std::vector<std::string>{"rename " + SftpArgument(temporary) + " " +
                                            SftpArgument(path)}
                 : std::vector<std::string>{"RNFR " + NameOf(temporary), "RNTO " + NameOf(path)});
    if (!rename) {
        std::fclose(file);
        result.errorCode = CURLE_OUT_OF_MEMORY;
        result.errorText = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return result;
    }
    session.file = file;
    session.readErrno = 0;
    session.progress = &progress;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(status.st_size));
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, rename.get());
    CURLcode code = session.Perform(UrlOf(temporary, false));
    std::fclose(file);
    std::string errorText = code == CURLE_OK ? std::string() : session.ErrorText(code);
    result.responseCode = session.responseCode;
    result.responseText = session.responseText;

    if (code == CURLE_QUOTE_ERROR && IsSftp() && session.readErrno == 0) {
        // The file is whole under its hidden name. OpenSSH's sftp-server
        // (protocol 3) renames over no existing file, and libssh2 offers no
        // POSIX rename, so the old file is removed first: a reader meets
        // the old file, for a moment none, or the new one, never a part.
        const RemoteResult replaced =
            RunCommands({}, {"*rm " + SftpArgument(path),
                             "rename " + SftpArgument(temporary) + " " + SftpArgument(path)});
        code = static_cast<CURLcode>(replaced.errorCode);
        if (replaced.status != RemoteResult::Status::Done)
            errorText = replaced.errorText;
    }

    if (session.readErrno != 0) {
        result.status = PutResult::Status::LocalFileError;
        result.errorCode = session.readErrno;
        result.errorText = std::strerror(session.readErrno);
    } else if (code != CURLE_OK) {
        result.status = PutResult::Status::TransferFailed;
        result.errorCode = code;
        result.errorText = errorText;
    } else {
        result.status = PutResult::Status::Sent;
    }
    // A server that stopped answering would only keep the next step waiting
    // as long: the next upload removes what is left (Publisher).
    if (result.status != PutResult::Status::Sent && code != CURLE_OPERATION_TIMEDOUT)
        RemoveTemporary(temporary);
    return result;
}

void CUploader::RemoveTemporary(const std::string& temporaryPath) {
    RunCommands(ParentOf(temporaryPath),
                {IsSftp() ? "rm " + SftpArgument(temporaryPath) : "DELE " + NameOf(temporaryPath)});
}

RemoteResult CUploader::ResultOf(int curlCode) const {
    RemoteResult result;
    const auto code = static_cast<CURLcode>(curlCode);
    result.status = code == CURLE_OK ? RemoteResult::Status::Done : RemoteResult::Status::Failed;
    result.errorCode = code;
    if (code != CURLE_OK)
        result.errorText = m_session->ErrorText(code);
    if (!IsSftp()) {
        result.responseCode = m_session->responseCode;
        result.responseText = m_session->responseText;
    }
    return result;
}

RemoteResult CUploader::RunCommands(const std::string& folderPath,
                                    const std::vector<std::string>& commands) {
    CURL* curl = m_session->curl.get();
    const CommandList list = MakeCommandList(commands);
    if (!list) {
        RemoteResult result;
        result.errorCode = CURLE_OUT_OF_MEMORY;
        result.errorText = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // FTP: after libcurl has gone into the folder, so that the commands
    // name files plainly (spaces and all), whatever folder the previous
    // request left the connection in.
    curl_easy_setopt(curl, IsSftp() ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE, list.get());
    return ResultOf(m_session->Perform(UrlOf(IsSftp() ? std::string() : folderPath, true)));
}

bool CUploader::IsAbsent(const std::string& path) {
    if (path.empty())
        return false; // the login folder
    if (IsSftp()) {
        // SFTP tells a missing file from one that cannot be opened.
        curl_easy_setopt(m_session->curl.get(), CURLOPT_NOBODY, 1L);
        return m_session->Perform(UrlOf(path, false)) == CURLE_REMOTE_FILE_NOT_FOUND;
    }
    const ListResult above = List(ParentOf(path));
    if (above.status == RemoteResult::Status::Missing)
        return true;
    if (above.status != RemoteResult::Status::Done)
        return false;
    const std::string name = NameOf(path);
    for (const RemoteEntry& entry : above.entries)
        if (entry.name == name)
            return false;
    return true;
}

void CUploader::SettleMissing(RemoteResult& result, const std::string& path) {
    if (result.status != RemoteResult::Status::Failed)
        return;
    const auto code = static_cast<CURLcode>(result.errorCode);
    bool maybeMissing = false;
    if (IsSftp())
        maybeMissing = code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_QUOTE_ERROR;
    else
        maybeMissing = result.responseCode == 550 &&
                       (code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED ||
                        code == CURLE_QUOTE_ERROR || code == CURLE_FTP_COULDNT_RETR_FILE);
    if (!maybeMissing)
        return;
    if ((IsSftp() && code == CURLE_REMOTE_FILE_NOT_FOUND) || IsAbsent(path))
        result.status = RemoteResult::Status::Missing;
}

FetchResult CUploader::FetchFile(const std::string& remoteName, std::size_t maxBytes) {
    if (std::optional<FetchResult> refused = Refused<FetchResult>(remoteName))
        return *refused;
    if (!m_session)
        return NotConnected<FetchResult>();
    const std::string path = RemotePath(remoteName);
    m_session->bodyLimit = maxBytes;
    const CURLcode code = m_session->Perform(UrlOf(path, false));
    FetchResult result;
    static_cast<RemoteResult&>(result) = ResultOf(code);
    if (m_session->bodyTooLong) {
        result.status = RemoteResult::Status::Failed;
        result.errorText = "the file is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    SettleMissing(result, path);
    if (result.status == RemoteResult::Status::Done)
        result.bytes = std::move(m_session->body);
    return result;
}

StatResult CUploader::StatFile(const std::string& remoteName) {
    if (std::optional<StatResult> refused = Refused<StatResult>(remoteName))
        return *refused;
    if (!m_session)
        return NotConnected<StatResult>();
    CURL* curl = m_session->curl.get();
    const std::string path = RemotePath(remoteName);
    if (!IsSftp())
        return StatByMlst(path);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    // FTP: libcurl also hands what SIZE and MDTM said over as data.
    m_session->bodyLimit = kResponseLimit;
    const CURLcode code = m_session->Perform(UrlOf(path, false));
    StatResult result;
    static_cast<RemoteResult&>(result) = ResultOf(code);
    if (code == CURLE_OK) {
        curl_off_t size = -1;
        curl_off_t time = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK)
            result.info.size = size;
        if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time) == CURLE_OK)
            result.info.modified = time;
    }
    SettleMissing(result, path);
    return result;
}

StatResult CUploader::StatByMlst(const std::string& path) {
    // One command, where SIZE and MDTM through libcurl take four: over a
    // slow line, an upload of an unchanged site is mostly this request.
    StatResult result;
    static_cast<RemoteResult&>(result) = RunCommands(ParentOf(path), {"MLST " + NameOf(path)});
    if (result.status == RemoteResult::Status::Done) {
        const std::optional<MlstFacts> facts = ParseMlstReply(m_session->responseText);
        if (!facts || facts->entry.isFolder) {
            result.status = RemoteResult::Status::Failed;
            result.errorText = "the server's MLST reply named no file";
            return result;
        }
        result.info.size = facts->entry.size;
        result.info.modified = facts->modified;
    }
    SettleMissing(result, path);
    return result;
}

RemoteResult CUploader::RemoveFile(const std::string& remoteName) {
    if (std::optional<RemoteResult> refused = Refused<RemoteResult>(remoteName))
        return *refused;
    RemoteResult result;
    if (m_cancelled) {
        result.status = RemoteResult::Status::Cancelled;
        return result;
    }
    if (!m_session)
        return NotConnected<RemoteResult>();
    const std::string path = RemotePath(remoteName);
    result = RunCommands(ParentOf(path),
                         {IsSftp() ? "rm " + SftpArgument(path) : "DELE " + NameOf(path)});
    SettleMissing(result, path);
    return result;
}

ListResult CUploader::List(const std::string& path) {
    CURL* curl = m_session->curl.get();
    // FTP: MLSD, whose facts say which entries are folders; SFTP: a folder's
    // address lists it the way "ls -l" does.
    if (!IsSftp())
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    m_session->bodyLimit = kListingLimit;
    const CURLcode code = m_session->Perform(UrlOf(path, true));
    ListResult result;
    static_cast<RemoteResult&>(result) = ResultOf(code);
    if (m_session->bodyTooLong) {
        result.status = RemoteResult::Status::Failed;
        result.errorText = "the listing is longer than " + std::to_string(kListingLimit) + " bytes";
        return result;
    }
    if (code == CURLE_OK)
        result.entries = IsSftp() ? ParseSftpListing(m_session->body, &result.refused)
                                  : ParseMlsdListing(m_session->body, &result.refused);
    SettleMissing(result, path);
    return result;
}

ListResult CUploader::ListFolder(const std::string& remoteFolder) {
    if (!remoteFolder.empty()) {
        if (std::optional<ListResult> refused = Refused<ListResult>(remoteFolder))
            return *refused;
    }
    if (!m_session)
        return NotConnected<ListResult>();
    return List(RemotePath(remoteFolder));
}

std::string CUploader::TemporaryName(const std::string& remoteName) {
    const std::size_t slash = remoteName.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return remoteName.substr(0, start) + "." + remoteName.substr(start) + kTemporarySuffix;
}

bool CUploader::IsTemporaryName(const std::string& fileName) {
    return fileName.size() > 1 + kTemporarySuffix.size() && fileName.front() == '.' &&
           fileName.find('/') == std::string::npos &&
           fileName.compare(fileName.size() - kTemporarySuffix.size(), kTemporarySuffix.size(),
                            kTemporarySuffix) == 0;
}

void CUploader::Close() {
    m_session.reset();
}

void WipeSecret(std::string& secret) {
    secret.resize(secret.capacity());
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = '\0';
    secret.clear();
}
