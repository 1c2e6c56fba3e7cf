// The stop signals, caught into a flag that the event loop reads after each
// frame. Installed before SDL starts, which then leaves them alone.
#include "platform/core/stop_signals.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int signal) {
    if (stopSignal != 0) {  // asked twice: no more waiting for the frame
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kStopSignals) sigaction(s, &action, nullptr);
    // A pipe whose reader has gone fails the write, which is reported as
    // for a full disk, instead of ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() {
    return stopSignal;
}

void ReleaseStopSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaction(s, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    if (stopSignal != 0) std::raise(stopSignal);
}

}  // namespace platform
