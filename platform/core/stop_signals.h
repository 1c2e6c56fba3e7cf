// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: SIGINT, SIGTERM and SIGHUP end the program between
// frames. The frame in progress finishes, the recording and the state dump
// are complete up to it, and the program ends with 128 + the signal's
// number. A second signal before that ends the program at once. SIGPIPE is
// ignored: a write into a pipe nobody reads fails like any other.
#pragma once

namespace platform {

void CatchStopSignals();
// The signal that asked the program to stop, or 0.
int StopSignal();
// Back to the system's handling: a signal ends the program at once (while a
// message box waits for an answer, say).
void ReleaseStopSignals();
// Where the program waits on a pipe before it starts (a read or a poll the
// signal broke off): a stop signal that came ends the program now, by that
// signal; without one it returns.
void EndAtAStopSignal();

}  // namespace platform
