#include "shop/Uploader.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace {

// The longest server response kept for a message.
constexpr std::size_t kResponseLimit = 1024;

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

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
        const Session& session = *static_cast<Session*>(user);
        if (session.progress && *session.progress)
            (*session.progress)(static_cast<std::int64_t>(sent));
        return 0;
    }

    std::string ErrorText(CURLcode code) const {
        return errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    }
};

CUploader::CUploader(UploadSettings settings) : m_settings(std::move(settings)) {
    InitialiseCurlOnce();
}

CUploader::~CUploader() = default;

std::string CUploader::FolderUrl() const {
    CURL* curl = m_session->curl.get();
    const bool ipv6 = m_settings.host.find(':') != std::string::npos;
    std::string url = "ftp://" + (ipv6 ? "[" + m_settings.host + "]" : m_settings.host) + ":" +
                      std::to_string(m_settings.port) + "/";
    std::string folder = m_settings.remoteFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    while (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    if (!folder.empty())
        url += EscapePath(curl, folder) + "/";
    return url;
}

ConnectResult CUploader::Connect(const std::string& password) {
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

ConnectResult CUploader::LogIn(const std::string& password, long useSsl) {
    Close();
    m_session = std::make_unique<Session>();
    CURL* curl = m_session->curl.get();
    if (!curl)
        return {ConnectResult::Status::Failed,
                CURLE_FAILED_INIT,
                curl_easy_strerror(CURLE_FAILED_INIT),
                {}};

    const long timeout = m_settings.timeoutSeconds;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_session->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Session::OnResponse);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Session::OnRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Session::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_session.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl);
    if (!m_settings.caCertificates.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caCertificates.c_str());
    // "-": listen on the address of the control connection (active mode).
    curl_easy_setopt(curl, CURLOPT_FTPPORT, m_settings.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);

    // Logging in to the folder without a transfer; the connection stays in
    // the handle for the files.
    const std::string url = FolderUrl();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);

    ConnectResult result{
        ConnectStatusOf(code), code, code == CURLE_OK ? "" : m_session->ErrorText(code), {}};
    if (code != CURLE_OK)
        Close();
    return result;
}

PutResult CUploader::PutFile(const std::string& localPath, const std::string& remoteName,
                             const Progress& progress) {
    PutResult result;
    if (m_cancelled) {
        result.status = PutResult::Status::Cancelled;
        return result;
    }
    if (!m_session) {
        result.errorCode = CURLE_FAILED_INIT;
        result.errorText = "not connected";
        return result;
    }
    Session& session = *m_session;
    result.responseCode = session.responseCode;
    result.responseText = session.responseText;

    // Only a regular file is sent: a folder among the pictures is reported
    // like an unreadable file, as the other pictures go on.
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    struct stat status {};
    int localError = !file ? errno : 0;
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

    CURL* curl = session.curl.get();
    session.file = file;
    session.readErrno = 0;
    session.progress = &progress;
    session.errorBuffer[0] = '\0';
    const std::string url = FolderUrl() + EscapePath(curl, remoteName);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(status.st_size));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, progress ? 0L : 1L);
    const CURLcode code = curl_easy_perform(curl);
    session.file = nullptr;
    session.progress = nullptr;
    std::fclose(file);

    result.responseCode = session.responseCode;
    result.responseText = session.responseText;
    if (session.readErrno != 0) {
        result.status = PutResult::Status::LocalFileError;
        result.errorCode = session.readErrno;
        result.errorText = std::strerror(session.readErrno);
    } else if (code != CURLE_OK) {
        result.status = PutResult::Status::TransferFailed;
        result.errorCode = code;
        result.errorText = session.ErrorText(code);
    } else {
        result.status = PutResult::Status::Sent;
    }
    return result;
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
