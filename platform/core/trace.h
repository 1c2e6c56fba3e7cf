// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the trace writer. Every call of the game's that
// --trace records passes through here, and so does every sound started, for
// the state dump of the frame.
#pragma once

#include <string>

#include "platform/harness_hooks.h"

namespace platform {

// Appends one call to the trace when --trace is on, as a JSON array whose
// content is formatted as printf does; text arguments come through
// JsonString. Callers that compute text arguments test Tracing() first.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// WriteJsonNumber (harness_hooks.h) as a string, for the trace's arguments.
std::string JsonNumber(double value);
// JSON string literal of a UTF-8 text.
std::string JsonString(const std::string& text);

// Notes a sound slot started during the frame (TakeSounds hands them out).
void NoteSound(int slot);
// Forgets the calls and sounds noted so far: after the harness has seen a
// frame's, and for the set-up that is no call of the game's.
void ForgetFrameCalls();
// The frame about to run: with --trace-from its calls are traced only from
// the asked-for frame on.
void TraceFrame(long frame);

}  // namespace platform
