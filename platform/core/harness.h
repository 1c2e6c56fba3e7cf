// Inside the platform: the replay script (--input), the recorder (--record)
// and the seeds of the harness.
#pragma once

#include <string>
#include <vector>

#include "platform/formats/script_reader.h"
#include "platform/input.h"

namespace platform {

// Reads a script from a file or a pipe, line by line. Returns 0 when read,
// 1 when the file cannot be read (a folder, a device, a pipe nobody writes
// into, no permission), 2 on the first malformed line; the message names the
// file (and the line).
int LoadScript(const std::string& path, std::vector<ScriptEvent>& out, int& level,
               std::string& error);

// How long a named pipe may stay without a writer before the script is
// refused, in milliseconds.
constexpr int kPipeWriterWaitMs = 5000;

// The script given with --input, read by LoadReplayScript.
extern std::vector<ScriptEvent> script;
extern bool haveScript;

// The recorder: opened by the event loop, one line per event, handed to the
// system at the end of each frame.
bool OpenRecording(const std::string& path, std::string& error);
void RecordLine(const std::string& line);
// While held, RecordLine writes nothing.
void HoldRecording(bool held);
void FlushRecording();
void CloseRecording();

// The seeds: the seed for the reseed of a level start during the current
// frame, if the script or --seed gives one; and the line that records it.
bool HarnessSeed(unsigned& seed);
void HarnessRecordSeed(unsigned seed);

}  // namespace platform
