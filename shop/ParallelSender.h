#pragma once

#include "shop/Publisher.h"

#include <cstdint>
#include <functional>
#include <vector>

// Sends files over several logins to one server at once, since over a real
// line a file costs its round trips more than its bytes. The files go in
// their stages (SendingStage): a stage starts only when the one before it
// has ended, so that no page reaches the server before its pictures. Within
// a stage each login takes the next file not yet taken. A login whose
// connection is lost takes no more files.
class CParallelSender {
public:
    struct Callbacks {
        // On a sending thread: as a file's bytes go, by login (0, 1, ...).
        std::function<void(std::size_t login, std::int64_t bytesSent)> progress;
        // On a sending thread, once a file was sent or failed.
        std::function<void(std::size_t login, const PublishFile& file, const PutResult& result)>
            finished;
    };

    // uploaders: logged in to the same server; the first is the publisher's.
    CParallelSender(CPublisher& publisher, std::vector<CUploader*> uploaders);

    // Every file's result, in the order of files; Cancelled for a file not
    // tried (after Cancel, or when every connection was lost).
    std::vector<PutResult> Send(const std::vector<PublishFile>& files, const Callbacks& callbacks);

    // A further login costs about the round trips of one file: with fewer
    // files than this to send it does not pay.
    static constexpr std::size_t kFilesWorthMoreLogins = 4;

    // The failure ends the connection, not just the file.
    static bool LostConnection(const PutResult& result);

private:
    CPublisher& publisher_;
    const std::vector<CUploader*> uploaders_;
};
