// SPDX-License-Identifier: GPL-3.0-or-later
// The harness's state dump (--dump-state): one JSON object per line, for the
// start-up and after every call of the frame procedure.
#pragma once

#include <string>

// Called by the program entry; the frames before `from` have no line
// (--dump-from). Returns false with a message when the file cannot be
// written. Every line is handed to the system at the end of its
// frame; a failed write is told once and ends the run with exit status 1.
bool OpenStateDump(const std::string& path, long from, std::string& error);
// False when the last lines could not be written (and says so).
bool CloseStateDump();

// Called by the event loop after start-up (frame 0) and after every frame.
void WriteStateDump(long frame);

// The state as it stands as one JSON object, without the platform's
// per-frame lists (the tests and the test player use it).
std::string StateObject(long frame);
