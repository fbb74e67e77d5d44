/*
 * Sends files over several logins at once, one stage after another. Within a stage each login
 * draws the next file index from a shared counter; the first login works on the calling thread and
 * the others on threads of their own. All of them are joined before the first login repeats what
 * the others failed to send, and only then can the next stage begin. The results stand in the
 * order of the files.
 */
#include "shop/ParallelSender.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

// The uploaders are used but not owned. Send reads uploaders_[0] directly, so sending files needs
// at least one.
CParallelSender::CParallelSender(CPublisher& publisher, std::vector<CUploader*> uploaders)
    : publisher_(publisher), uploaders_(std::move(uploaders)) {}

bool CParallelSender::LostConnection(const PutResult& result) {
    if (result.status != PutResult::Status::TransferFailed)
        return false;
    // These codes mean the connection itself failed. After another error, such as one file being
    // refused, the login can still carry the next file.
    switch (result.errorCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return true;
    default:
        return false;
    }
}

std::vector<PutResult> CParallelSender::Send(const std::vector<PublishFile>& files,
                                             const Callbacks& callbacks) {
    std::vector<PutResult> results(files.size());
    // Files that are never reached keep this status, so the caller can tell them from failed ones.
    for (PutResult& result : results)
        result.status = PutResult::Status::Cancelled;
    // One byte a login: the logins write their own at once.
    std::vector<char> lost(uploaders_.size(), false);

    std::size_t stageStart = 0;
    while (stageStart < files.size()) {
        // A stage is a run of neighbouring files, so the list must come sorted: stages 0, 0, 1
        // make two runs, but 0, 1, 0 would make three.
        const int stage = SendingStage(files[stageStart].remoteName);
        std::size_t stageEnd = stageStart;
        while (stageEnd < files.size() && SendingStage(files[stageEnd].remoteName) == stage)
            ++stageEnd;

        std::atomic<std::size_t> next{stageStart};
        std::mutex retryLock;
        std::vector<std::size_t> retry; // failed on a further login
        const auto sendOne = [&](std::size_t login, std::size_t index) {
            return publisher_.Send(
                files[index],
                callbacks.progress ? CUploader::Progress([&callbacks, login](std::int64_t sent) {
                    // Called on the thread of the login that is sending, so both callbacks must
                    // cope with several calls at once.
                    callbacks.progress(login, sent);
                })
                                   : CUploader::Progress(),
                uploaders_[login]);
        };
        const auto report = [&](std::size_t login, std::size_t index, const PutResult& result) {
            // Needs no lock, because each index is drawn by one login and no two write the same
            // slot.
            results[index] = result;
            if (callbacks.finished && result.status != PutResult::Status::Cancelled)
                callbacks.finished(login, files[index], result);
        };
        const auto sendFrom = [&](std::size_t login) {
            while (!uploaders_[login]->IsCancelled()) {
                // Each login that runs out draws one index too many, so next can end above
                // stageEnd; a value below it means files were left undrawn.
                const std::size_t index = next++;
                if (index >= stageEnd)
                    return;
                const PutResult result = sendOne(login, index);
                // A further login that fails a transfer takes no more files,
                // and the first login sends that one again: whatever went
                // wrong there (its own connection, a server that takes fewer
                // logins than asked), the file is not lost for it.
                if (login > 0 && result.status == PutResult::Status::TransferFailed) {
                    const std::lock_guard<std::mutex> lock(retryLock);
                    retry.push_back(index);
                    lost[login] = true;
                    return;
                }
                report(login, index, result);
                if (LostConnection(result)) {
                    lost[login] = true;
                    return;
                }
            }
        };
        std::vector<std::thread> others;
        for (std::size_t login = 1; login < uploaders_.size(); ++login) {
            // lost lasts across stages, so a login that has dropped out is not started again.
            if (!lost[login])
                others.emplace_back(sendFrom, login);
        }
        if (!lost[0])
            sendFrom(0);
        // The threads use this round's locals by reference, so they must end before those go.
        // After this, retry can be read without its lock.
        for (std::thread& other : others)
            other.join();
        for (const std::size_t index : retry) {
            // Files still waiting here when the first login is lost or cancelled stay Cancelled
            // and are not reported.
            if (lost[0] || uploaders_[0]->IsCancelled())
                break;
            const PutResult result = sendOne(0, index);
            report(0, index, result);
            lost[0] = LostConnection(result);
        }

        // Each login stopped: every one lost, or cancelled.
        if (next < stageEnd || lost[0] || uploaders_[0]->IsCancelled())
            break;
        // A file that failed while the connection held does not stop the later stages; only
        // undrawn files, or the first login lost or cancelled, do.
        stageStart = stageEnd;
    }
    return results;
}
