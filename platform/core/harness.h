// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the replay script (--input), the recorder (--record)
// and the seeds of the harness.
#pragma once

#include <string>
#include <vector>

#include "platform/formats/script_reader.h"
#include "platform/input.h"

namespace platform {

// Reads a script from a file or a pipe, line by line, with its "level N"
// (0 for none) and its "end F" (-1 for none). Returns 0 when read,
// 1 when the file cannot be read (a folder, a device, a pipe nobody writes
// into, no permission), 2 on the first malformed line; the message names the
// file (and the line).
int LoadScript(const std::string& path, std::vector<ScriptEvent>& out, int& level, long& end,
               std::string& error);

// How long a named pipe may stay without a writer before the script is
// refused, in milliseconds.
constexpr int kPipeWriterWaitMs = 5000;

// The script given with --input, read by LoadReplayScript.
extern std::vector<ScriptEvent> script;
extern bool haveScript;
// The script's "end F", or -1: a headless replay ends after frame F.
extern long scriptEnd;

// The recorder: opened by the event loop, one line per event, handed to the
// system at the end of each frame; closed with an "end F" line for the last
// frame played.
bool OpenRecording(const std::string& path, std::string& error);
void RecordLine(const std::string& line);
// While held, RecordLine writes nothing.
void HoldRecording(bool held);
void FlushRecording();
void CloseRecording();
// Whether the recording can follow the game back (a rewind or a load): no
// recording, or one in a regular file.
bool RecordingCanGoBack();
// The game's recording (and the file of --record) cut back to its first
// `length` bytes, or written anew as the game's recording now stands.
void CutRecording(size_t length);
void RewriteRecording();

// The seeds: the seed for the reseed of a level start during the current
// frame, if the script or --seed gives one; and the line that records it.
bool HarnessSeed(unsigned& seed);
void HarnessRecordSeed(unsigned seed);

}  // namespace platform
