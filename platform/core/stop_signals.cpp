// SPDX-License-Identifier: GPL-3.0-or-later
// The stop signals, caught into a flag that the event loop reads after each
// frame. Installed before SDL starts, which then leaves them alone.
#include "platform/core/stop_signals.h"

#include <pthread.h>

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

pthread_t mainThread;

void OnStopSignal(int signal) {
    // The main thread is the one that waits on the run's files: a signal
    // that another thread took is handed on, so that the wait gives way.
#ifndef __EMSCRIPTEN__
    if (!pthread_equal(pthread_self(), mainThread)) {
        pthread_kill(mainThread, signal);
        return;
    }
#endif
    if (stopSignal != 0) {  // asked twice: no more waiting for the frame
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
    mainThread = pthread_self();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No restart: a write held by a pipe that nobody empties gives way to
    // the signal, and the writer sees that the run is to end.
    action.sa_flags = 0;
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

namespace platform {

void EndAtAStopSignal() {
    if (stopSignal != 0) ReleaseStopSignals();
}

}  // namespace platform
