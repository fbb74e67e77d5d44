/*
 * Carries a stop signal from the handler, where little may be called, to the event loop. The
 * handler writes one byte to pair_[0]; the notifier watching pair_[1] reads it and calls stop_.
 * The handler can reach only the file's globals, so the constructor fills them before installing
 * it.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalWriter = -1; // the handler's end of the socket pair
volatile sig_atomic_t signalPending = 0;

// Only async-signal-safe calls here.
void OnStopSignal(int number) {
    if (signalPending) {
        ::signal(number, SIG_DFL);
        ::raise(number); // delivered, and ends the program, once this returns
        return;
    }
    signalPending = 1;
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriter, &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(std::function<void()> stop) : stop_(std::move(stop)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair_) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pair_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(pair_[1], bytes, sizeof bytes);
        stop_();
    });
    signalWriter = pair_[0];
    signalPending = 0;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // Blocking all three keeps another from interrupting the handler between testing and setting
    // signalPending.
    for (const int number : kStopSignals)
        sigaddset(&action.sa_mask, number); // one handler at a time
    for (const int number : kStopSignals)
        sigaction(number, &action, nullptr);
}

StopSignals::~StopSignals() {
    // The handler goes first, so that no later signal writes to a closed socket.
    for (const int number : kStopSignals)
        ::signal(number, SIG_DFL);
    signalWriter = -1;
    notifier_.reset();
    if (pair_[0] >= 0) {
        ::close(pair_[0]);
        ::close(pair_[1]);
    }
}

} // namespace platform
