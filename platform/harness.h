// Inside the platform: the replay script (--input), the recorder (--record)
// and the seeds of the harness.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"

namespace platform {

// One line of a replay script.
struct ScriptEvent {
    enum Kind { Hold, Escape, Mouse, Press, Release, Seed };
    long frame = 0;
    Kind kind = Hold;
    unsigned states = 0;                     // Hold: the input-state bits
    int x = 0, y = 0;                        // Mouse
    MouseButton button = MouseButton::Left;  // Press, Release
    unsigned seed = 0;                       // Seed
};

// The largest frame number a script or --frames may name.
constexpr long long kMaxFrame = 1000000000;

// A whole number in decimal, nothing else in the word, within low..high.
bool ParseInteger(const std::string& word, long long low, long long high, long long& value);

// Parses a script file. Returns false with "FILE:LINE: reason" on the first
// malformed line.
bool ParseScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
// Parses the text of a script (the tests use this).
bool ParseScriptText(const std::string& text, const std::string& name,
                     std::vector<ScriptEvent>& out, std::string& error);

// The script given with --input, parsed by ParseOptions.
extern std::vector<ScriptEvent> script;
extern bool haveScript;

// The recorder: opened by the event loop, one line per event.
bool OpenRecording(const std::string& path, std::string& error);
void RecordLine(const std::string& line);
void CloseRecording();
std::string HoldLine(long frame, unsigned states);
// The script's word for a mouse button: left, right or middle.
const char* ButtonWord(MouseButton button);

// The seeds: the seed for the reseed of a level start during the current
// frame, if the script or --seed gives one; and the line that records it.
bool HarnessSeed(unsigned& seed);
void HarnessRecordSeed(unsigned seed);

}  // namespace platform
