// SPDX-License-Identifier: GPL-3.0-or-later
// The replay script's text read as a stream: bytes go in as they arrive, in
// pieces of any size, and each complete line becomes an event. Plain C++ over
// bytes, no files and no SDL, so any front-end can feed it.
//
// A line is a frame number and one event:
//   F hold STATES      the input states held from frame F on
//   F key escape       Escape pressed before frame F
//   F mouse X Y        the pointer moved, display-surface coordinates
//   F press BUTTON     a mouse button went down (left, right or middle)
//   F release BUTTON   and up again
//   F seed N           the level start in frame F seeds the random generator
//   F rewind N         before frame F the game goes back N of its frames
//                      (at most kMaxRewind, and never past what it keeps)
//   F save             before frame F the game is saved to the quick save
//   F load             before frame F the quick save is loaded
// Frame numbers count the frames run, so a rewind or a load never brings a
// script's earlier lines round again; a recording holds none of the last
// three (it is the game as it was finally played).
// or, once in a script, the settings of the run:
//   level N            the first game starts at level N (1 to 12)
//   end F              the last frame played: a headless replay ends after
//                      frame F (a recording's last line; without one, after
//                      the frame that follows the last event's)
// A '#' starts a comment to the end of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input.h"

namespace platform {

// One event line of a replay script.
struct ScriptEvent {
    enum Kind { Hold, Escape, Mouse, Press, Release, Seed, Rewind, Save, Load };
    long frame = 0;
    Kind kind = Hold;
    unsigned states = 0;                     // Hold: the input-state bits
    int x = 0, y = 0;                        // Mouse
    MouseButton button = MouseButton::Left;  // Press, Release
    unsigned seed = 0;                       // Seed
    long rewind = 0;                         // Rewind: the game's frames to go back
};

// The largest frame number a script or --frames may name.
constexpr long long kMaxFrame = 1000000000;
// The most frames a rewind goes back: the last minute of play.
constexpr long kMaxRewind = 1200;
// The longest line a script may have, in bytes, without its line end.
constexpr size_t kMaxScriptLine = 4096;
// How much of a bad line a message quotes, in characters.
constexpr size_t kQuotedLength = 80;
// The most events one frame may have: far more than any player's input in a
// frame, few enough that a stream of lines for one frame is refused long
// before it fills the memory.
constexpr size_t kMaxFrameEvents = 10000;
// The most events a whole script may have: a recording of some thirty hours
// of play, few enough that an endless stream of lines is refused in a few
// seconds and tens of megabytes.
constexpr size_t kMaxScriptEvents = 1000000;

// A whole number in decimal, nothing else in the word (leading zeros, any
// number of them, count for nothing), within low..high.
bool ParseInteger(std::string_view word, long long low, long long high, long long& value);

// The text between quotes in a message: at most `limit` characters, then
// "..."; control characters and bytes that are no UTF-8 written as \xNN (\t
// and \r as themselves), C1 controls and the byte-order mark as \uNNNN, so
// that a message never carries raw escapes or stops at a NUL, and a quoted
// character takes at most six bytes.
std::string QuoteForMessage(std::string_view text, size_t limit = kQuotedLength);

class ScriptReader {
   public:
    // `name` is what messages call the script ("rec.txt").
    explicit ScriptReader(std::string name);

    // Takes the next bytes. False on the first bad line, with Error() set;
    // later calls do nothing and return false.
    bool Feed(const char* bytes, size_t size);
    // The end of the text: takes the last line if it has no line end, and
    // puts the events in frame order (file order within a frame).
    bool Finish();

    const std::string& Error() const { return error_; }
    std::vector<ScriptEvent>& Events() { return events_; }
    // The script's "level N" line: 0 when it has none.
    int Level() const { return level_; }
    // The script's "end F" line: -1 when it has none.
    long End() const { return end_; }

   private:
    bool TakeLine();
    bool CountEvent(long frame);
    bool Fail(const std::string& why);

    std::string name_;
    std::string line_;  // the line read so far, at most kMaxScriptLine bytes
    long number_ = 0;   // the line being read, from 1
    int level_ = 0;
    long levelLine_ = 0;
    long end_ = -1;
    long endLine_ = 0;
    bool failed_ = false;
    std::string error_;
    std::vector<ScriptEvent> events_;
    // The events of each frame so far: while the lines come in frame order
    // those of the last line's frame; from the first line that goes back to
    // an earlier frame on, every frame's.
    long lastFrame_ = 0;
    size_t lastFrameEvents_ = 0;
    bool inOrder_ = true;
    std::unordered_map<long, size_t> frameEvents_;
};

// The script's line for the states held from a frame on ("12 hold left
// fire"), and its word for a mouse button.
std::string HoldLine(long frame, unsigned states);
// The line of the last frame played ("end 1200").
std::string EndLine(long frame);
const char* ButtonWord(MouseButton button);

// Parses the whole text of a script at once.
bool ParseScriptText(std::string_view text, const std::string& name, std::vector<ScriptEvent>& out,
                     std::string& error, int* level = nullptr, long* end = nullptr);

}  // namespace platform
