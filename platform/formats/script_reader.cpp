// SPDX-License-Identifier: GPL-3.0-or-later
// The replay script read line by line: each line is checked and turned into
// an event as it completes, so a script takes memory for its events, never
// for its bytes.
#include "platform/formats/script_reader.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// The one table of button words: TakeLine reads by it and ButtonWord writes by it, so the two
// agree.
struct ButtonName {
    const char* name;
    MouseButton button;
};
constexpr ButtonName kButtonNames[] = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

// The messages in TakeLine spell out this limit and kLevels as plain digits, so a change here
// needs one there too.
constexpr long long kMouseReach = 100000;
constexpr int kLevels = 12;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The newline is missing because Feed splits at it. The carriage return counts as blank, so lines
// ending in CR LF read the same as others.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the UTF-8 sequence at the start of `text`, or 0 when its
// first byte starts none.
size_t Utf8Length(std::string_view text) {
    // The first byte is read unasked: the text must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    size_t length = 0;
    unsigned code = 0;
    if (first < 0x80) return 1;
    // C0 and C1 are left out, since they could only start an overlong form of a one-byte
    // character.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = code << 6 | (byte(i) & 0x3F);
    }
    // The smallest code that needs each length, indexed by that length. E0 80 80 would give 0,
    // below 0x800, and is refused as overlong; so are the surrogates and codes past the end of
    // Unicode.
    const unsigned lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// Takes an optional minus and decimal digits, nothing else: no plus sign, no blanks. Both limits
// are inclusive. The value is written before it is compared with them, so it may have changed even
// when the result is false.
bool ParseInteger(std::string_view word, long long low, long long high, long long& value) {
    size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    // An empty word, or a minus with nothing behind it.
    if (i == word.size()) return false;
    // Leading zeros add nothing, however many; 18 digits after them cannot
    // overflow.
    size_t first = i;
    while (first + 1 < word.size() && word[first] == '0') ++first;
    // For "0007" first stops at the 7, leaving one digit to count. The last digit is never
    // skipped, so "000" still reads as 0.
    if (word.size() - first > 18) return false;
    long long v = 0;
    for (size_t k = i; k < word.size(); ++k) {
        if (word[k] < '0' || word[k] > '9') return false;
        v = v * 10 + (word[k] - '0');
    }
    // i is 1 exactly when the word began with a minus.
    value = i ? -v : v;
    return value >= low && value <= high;
}

// Makes text from a script fit to print: control characters and malformed bytes come out as
// visible escapes. The limit counts characters shown, not bytes, and the dots appear only when
// something is left over.
std::string QuoteForMessage(std::string_view text, size_t limit) {
    std::string out;
    size_t shown = 0;
    while (!text.empty()) {
        if (shown == limit) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[0]);
        size_t length = Utf8Length(text);
        // C1 control characters (U+0080 to U+009F) act as escapes on some
        // terminals, and the byte-order mark shows as nothing at all: both
        // are written by their number.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        const bool mark = text.substr(0, length) == kByteOrderMark;
        if (c == '\t' || c == '\r') {
            out += c == '\t' ? "\\t" : "\\r";
        } else if (length == 0 || c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
            // Utf8Length may have given 0, and removing nothing from the text would loop for ever.
            length = 1;
        } else if (c1 || mark) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04X",
                          c1 ? static_cast<unsigned char>(text[1]) : 0xFEFF);
            out += b;
        } else if (c == '\\') {
            // Doubled, so that a backslash typed in the script cannot be taken for one of the
            // escapes above.
            out += "\\\\";
        } else {
            out.append(text.data(), length);
        }
        text.remove_prefix(length);
        ++shown;
    }
    return out;
}

// Feed never lets the line grow past this size, so the buffer is allocated once.
ScriptReader::ScriptReader(std::string name) : name_(std::move(name)) {
    line_.reserve(kMaxScriptLine);
}

// Always returns false, so that a caller can return its result directly. The message takes its
// number from number_ and its quote from line_, so number_ must already count the bad line and
// line_ must still hold it. From then on Feed and Finish refuse to go on, which keeps the first
// error.
bool ScriptReader::Fail(const std::string& why) {
    failed_ = true;
    error_ = name_ + ":" + std::to_string(number_) + ": " + why;
    std::string_view shown = line_;
    while (!shown.empty() && IsBlank(shown.back())) shown.remove_suffix(1);
    if (!shown.empty()) error_ += ", in \"" + QuoteForMessage(shown) + "\"";
    return false;
}

// The pieces may be cut anywhere: "10 ho" followed by "ld" and a newline is one line. What has no
// newline yet waits in line_ for the next call or for Finish.
bool ScriptReader::Feed(const char* bytes, size_t size) {
    if (failed_) return false;
    std::string_view rest(bytes, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view piece = rest.substr(0, end);
        // Tested before anything is appended, so a script without newlines cannot fill the memory.
        // The newline itself does not count.
        if (line_.size() + piece.size() > kMaxScriptLine) {
            // The line being read, however many pieces it came in.
            ++number_;
            // As much of the line as fits is kept for Fail to quote.
            line_.append(piece.substr(0, kMaxScriptLine - line_.size()));
            return Fail("the line is longer than " + std::to_string(kMaxScriptLine) + " bytes");
        }
        line_.append(piece);
        if (end == std::string_view::npos) break;
        ++number_;
        if (!TakeLine()) return false;
        line_.clear();
        rest.remove_prefix(end + 1);
    }
    return true;
}

// Takes a last line that has no newline, then puts the events in frame order. Call it once all
// bytes are fed; until then the events stand in the order of the script.
bool ScriptReader::Finish() {
    if (failed_) return false;
    if (!line_.empty()) {
        ++number_;
        if (!TakeLine()) return false;
        line_.clear();
    }
    const auto byFrame = [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.frame < b.frame;
    };
    // The sort must be stable: events of one frame keep the order in which the script gives them.
    if (!std::is_sorted(events_.begin(), events_.end(), byFrame))
        std::stable_sort(events_.begin(), events_.end(), byFrame);
    return true;
}

// Turns the line in line_ into a setting or one event. True also covers a line that holds nothing
// but blanks or a comment. The words are views into line_, so it must not change before this
// returns.
bool ScriptReader::TakeLine() {
    std::string_view text = line_;
    if (number_ == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return Fail(
            "the script starts with a UTF-8 byte-order mark (bytes EF BB BF); save it as plain "
            "text without one");
    // Without a # the search gives npos, and the whole line stays.
    text = text.substr(0, text.find('#'));
    // The words of the line; a well-formed line has at most ten.
    std::string_view w[11];
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && !IsBlank(text[j])) ++j;
        // Tested before the word is stored, so a twelfth word is refused instead of written past
        // the array.
        if (count == std::size(w)) return Fail("too many words for one event");
        w[count++] = text.substr(i, j - i);
        i = j;
    }
    if (count == 0) return true;

    long long value = 0;
    if (w[0] == "level") {
        if (count != 2 || !ParseInteger(w[1], 1, kLevels, value))
            return Fail("\"level\" needs a level from 1 to 12");
        // Levels start at 1, so a level_ other than 0 means that one was read before.
        if (level_)
            return Fail("a second \"level\" line (the first is line " + std::to_string(levelLine_) +
                        ")");
        level_ = static_cast<int>(value);
        levelLine_ = number_;
        return true;
    }
    if (w[0] == "end") {
        if (count != 2 || !ParseInteger(w[1], 0, kMaxFrame, value))
            return Fail("\"end\" needs the last frame played, from 0 to " +
                        std::to_string(kMaxFrame));
        // Unlike a level, an end of 0 is valid, so only a negative end_ can stand for "none yet".
        if (end_ >= 0)
            return Fail("a second \"end\" line (the first is line " + std::to_string(endLine_) +
                        ")");
        end_ = static_cast<long>(value);
        endLine_ = number_;
        return true;
    }
    ScriptEvent e;
    if (!ParseInteger(w[0], 1, kMaxFrame, value)) {
        const bool digits =
            std::all_of(w[0].begin(), w[0].end(), [](char c) { return c >= '0' && c <= '9'; });
        // Nothing but digits, and not all zeros, yet refused: the number must be above kMaxFrame.
        // A 0, a minus or a word gets the general message below.
        if (digits && w[0].find_first_not_of('0') != std::string_view::npos)
            return Fail("the frame number " + QuoteForMessage(w[0], 24) +
                        " is too large (at most " + std::to_string(kMaxFrame) + ")");
        return Fail("a line must start with a frame number from 1 to " + std::to_string(kMaxFrame) +
                    " (or be \"level N\" or \"end F\")");
    }
    e.frame = static_cast<long>(value);
    if (count < 2) return Fail("missing event after the frame number");
    const std::string_view verb = w[1];
    if (verb == "hold") {
        e.kind = ScriptEvent::Hold;
        // A hold without names passes too; HoldLine writes just that when no state is set.
        for (size_t i = 2; i < count; ++i) {
            auto it = std::find_if(std::begin(kInputStateNames), std::end(kInputStateNames),
                                   [&](const InputStateName& s) { return w[i] == s.name; });
            if (it == std::end(kInputStateNames)) {
                std::string names;
                for (const auto& s : kInputStateNames) names += std::string(" ") + s.name;
                return Fail("unknown input state \"" + QuoteForMessage(w[i], 24) + "\" (use" +
                            names + ")");
            }
            e.states |= it->state;
        }
    } else if (verb == "key") {
        if (count != 3 || w[2] != "escape") return Fail("the only key event is \"key escape\"");
        e.kind = ScriptEvent::Escape;
    } else if (verb == "mouse") {
        long long x, y;
        if (count != 4 || !ParseInteger(w[2], -kMouseReach, kMouseReach, x) ||
            !ParseInteger(w[3], -kMouseReach, kMouseReach, y))
            return Fail("\"mouse\" needs two whole numbers X Y, each from -100000 to 100000");
        e.kind = ScriptEvent::Mouse;
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
    } else if (verb == "press" || verb == "release") {
        auto it = std::find_if(std::begin(kButtonNames), std::end(kButtonNames),
                               [&](const ButtonName& b) { return count == 3 && w[2] == b.name; });
        if (count != 3 || it == std::end(kButtonNames))
            return Fail("\"" + std::string(verb) + "\" needs left, right or middle");
        e.kind = verb == "press" ? ScriptEvent::Press : ScriptEvent::Release;
        e.button = it->button;
    } else if (verb == "seed") {
        // The upper limit is the largest 32-bit value, so the cast below loses nothing.
        if (count != 3 || !ParseInteger(w[2], 0, 0xFFFFFFFFll, value))
            return Fail("\"seed\" needs a number from 0 to 4294967295");
        e.kind = ScriptEvent::Seed;
        e.seed = static_cast<unsigned>(value);
    } else if (verb == "rewind") {
        if (count != 3 || !ParseInteger(w[2], 1, kMaxRewind, value))
            return Fail("\"rewind\" needs the frames to go back, from 1 to " +
                        std::to_string(kMaxRewind));
        e.kind = ScriptEvent::Rewind;
        e.rewind = static_cast<long>(value);
    } else if (verb == "save" || verb == "load") {
        if (count != 2) return Fail("\"" + std::string(verb) + "\" takes nothing after it");
        e.kind = verb == "save" ? ScriptEvent::Save : ScriptEvent::Load;
    } else {
        return Fail("unknown event \"" + QuoteForMessage(verb, 24) +
                    "\" (use hold key mouse press release seed rewind save load)");
    }
    // Counted before it is stored: a refused event never enters the list, and CountEvent, which
    // may recount the list, does not meet the new event twice.
    if (!CountEvent(e.frame)) return false;
    events_.push_back(e);
    return true;
}

// Holds the script to its limits for events in all and in one frame. While the frames come in
// order, a single running count is enough; the first step back switches for good to a count for
// every frame.
bool ScriptReader::CountEvent(long frame) {
    if (events_.size() >= kMaxScriptEvents)
        return Fail("the script has more than " + std::to_string(kMaxScriptEvents) +
                    " events; a replay takes at most " + std::to_string(kMaxScriptEvents));
    size_t count = 0;
    if (inOrder_ && frame >= lastFrame_) {
        // Frames 5, 5, 9 give the counts 1, 2, 1.
        lastFrameEvents_ = frame == lastFrame_ ? lastFrameEvents_ + 1 : 1;
        lastFrame_ = frame;
        count = lastFrameEvents_;
    } else {
        // Done once, at the first step back: the events stored so far fill the map. If a 5 follows
        // 5, 5, 9, the map starts with two for frame 5 and one for 9, and the new event makes it
        // three for 5.
        if (inOrder_)
            for (const ScriptEvent& earlier : events_) ++frameEvents_[earlier.frame];
        inOrder_ = false;
        count = ++frameEvents_[frame];
    }
    if (count <= kMaxFrameEvents) return true;
    return Fail("frame " + std::to_string(frame) + " has more than " +
                std::to_string(kMaxFrameEvents) + " events; a frame takes at most " +
                std::to_string(kMaxFrameEvents));
}

// The reverse of TakeLine's "hold": the names come in the table's order, separated by single
// blanks.
std::string HoldLine(long frame, unsigned states) {
    std::string line = std::to_string(frame) + " hold";
    for (const auto& s : kInputStateNames)
        if (states & s.state) line += std::string(" ") + s.name;
    return line;
}

std::string EndLine(long frame) {
    return "end " + std::to_string(frame);
}

// Gives an empty word for a button that is not in the table.
const char* ButtonWord(MouseButton button) {
    for (const auto& b : kButtonNames)
        if (b.button == button) return b.name;
    return "";
}

// Reads a script that is in memory as a whole, through the same reader as one fed in pieces. On
// failure only error is written; out, level and end keep what they had. Either pointer may be null
// when the caller does not need the value.
bool ParseScriptText(std::string_view text, const std::string& name, std::vector<ScriptEvent>& out,
                     std::string& error, int* level, long* end) {
    ScriptReader reader(name);
    if (!reader.Feed(text.data(), text.size()) || !reader.Finish()) {
        error = reader.Error();
        return false;
    }
    // The reader ends with this function, so its events are moved out instead of copied.
    out = std::move(reader.Events());
    if (level) *level = reader.Level();
    if (end) *end = reader.End();
    return true;
}

}  // namespace platform
