// The replay harness: scripts of input events per frame, and the recorder
// that writes the same format while a game is played.
#include "platform/harness.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/input.h"
#include "platform/shared.h"

namespace platform {

// Turns script text into events sorted by frame, and writes lines of the same format while a game
// is recorded. ParseScript loads a file and hands its text to ParseScriptText, which stops at the
// first bad line. Both directions share the two name tables, so the words HoldLine and ButtonWord
// write are words the parser takes. The recording lives in one file handle: OpenRecording sets it,
// RecordLine writes to it and CloseRecording clears it.
std::vector<ScriptEvent> script;
// The parsers below do not set this flag; they fill only the vector and the error they are given.
bool haveScript = false;

namespace {

struct StateName {
    const char* name;
    unsigned bit;
};
// The order here is the order of the words in HoldLine's output. The parser's "unknown input
// state" message lists the same names by hand, so a new state belongs there as well.
constexpr StateName kStateNames[] = {{"up", inUp},       {"down", inDown},    {"left", inLeft},
                                     {"right", inRight}, {"fire", inFire},    {"bomb", inBomb},
                                     {"pause", inPause}, {"toggle", inToggle}};

struct ButtonName {
    const char* name;
    MouseButton button;
};
constexpr ButtonName kButtonNames[] = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

// Null means that nothing is being recorded.
FILE* recording = nullptr;

}  // namespace

bool ParseInteger(const std::string& word, long long low, long long high, long long& value) {
    size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    // Refuses "" and a lone "-". Eighteen characters, the sign included, stay below 10^18, which a
    // long long holds, so stoll cannot throw.
    if (i == word.size() || word.size() > 18) return false;
    for (size_t k = i; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9') return false;
    value = std::stoll(word);
    return value >= low && value <= high;
}

bool ParseScriptText(const std::string& text, const std::string& name,
                     std::vector<ScriptEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Emptied first, so earlier events never mix in; after a failure it holds the events before
    // the bad line, not yet sorted.
    out.clear();
    while (std::getline(in, line)) {
        ++number;
        auto hash = line.find('#');
        // Cut before the words are split, so a '#' needs no blank before it. Error messages
        // therefore quote the line without its comment.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why + " in \"" + line + "\"";
            return false;
        };
        ScriptEvent e;
        long long value;
        // Frame 0 is refused. The upper limit of 1000000000 fits a 32-bit long, so the cast below
        // loses nothing.
        if (!ParseInteger(w[0], 1, kMaxFrame, value))
            return fail("a line must start with a frame number of 1 or more");
        e.frame = static_cast<long>(value);
        if (w.size() < 2) return fail("missing event after the frame number");
        const std::string& verb = w[1];
        if (verb == "hold") {
            e.kind = ScriptEvent::Hold;
            // With no words after it, "hold" leaves states at 0: nothing is held from that frame
            // on. A word given twice sets the same bit again.
            for (size_t i = 2; i < w.size(); ++i) {
                auto it = std::find_if(std::begin(kStateNames), std::end(kStateNames),
                                       [&](const StateName& s) { return w[i] == s.name; });
                if (it == std::end(kStateNames))
                    return fail("unknown input state \"" + w[i] +
                                "\" (use up down left right fire bomb pause toggle)");
                e.states |= it->bit;
            }
        } else if (verb == "key") {
            if (w.size() != 3 || w[2] != "escape")
                return fail("the only key event is \"key escape\"");
            e.kind = ScriptEvent::Escape;
        } else if (verb == "mouse") {
            long long x, y;
            if (w.size() != 4 || !ParseInteger(w[2], -100000, 100000, x) ||
                !ParseInteger(w[3], -100000, 100000, y))
                return fail("\"mouse\" needs two whole numbers X Y");
            e.kind = ScriptEvent::Mouse;
            e.x = static_cast<int>(x);
            e.y = static_cast<int>(y);
        } else if (verb == "press" || verb == "release") {
            // The size test comes first inside the lambda, so w[2] is not read when the button's
            // word is absent.
            auto it =
                std::find_if(std::begin(kButtonNames), std::end(kButtonNames),
                             [&](const ButtonName& b) { return w.size() == 3 && w[2] == b.name; });
            if (w.size() != 3 || it == std::end(kButtonNames))
                return fail("\"" + verb + "\" needs left, right or middle");
            e.kind = verb == "press" ? ScriptEvent::Press : ScriptEvent::Release;
            e.button = it->button;
        } else if (verb == "seed") {
            if (w.size() != 3 || !ParseInteger(w[2], 0, 0xFFFFFFFFll, value))
                return fail("\"seed\" needs a number from 0 to 4294967295");
            e.kind = ScriptEvent::Seed;
            e.seed = static_cast<unsigned>(value);
        } else {
            return fail("unknown event \"" + verb + "\" (use hold key mouse press release seed)");
        }
        out.push_back(e);
    }
    // Lines may come in any frame order, but events of one frame must keep the file's order: "5
    // press left", "3 seed 7", "5 release left" become seed, press, release.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool ParseScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    // Binary keeps the bytes as they are; the carriage return of a CRLF line end later falls away
    // as a blank between words.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot read the input script";
        return false;
    }
    std::stringstream text;
    // An empty file sets the fail bit on text only; str() is then empty and the script parses to
    // no events.
    text << f.rdbuf();
    return ParseScriptText(text.str(), path, out, error);
}

bool OpenRecording(const std::string& path, std::string& error) {
    // Empties a file that is already there. An open recording has to be closed first, since its
    // handle is replaced here.
    recording = std::fopen(path.c_str(), "w");
    if (!recording) {
        error = path + ": cannot write the recording";
        return false;
    }
    // The parser skips this line as a comment, so the start level written in it reaches a replay
    // only through the command line.
    std::fprintf(recording, "# Obrana replay: play it back with obrana --input %s", path.c_str());
    if (core.options.startLevel) std::fprintf(recording, " --level %d", core.options.startLevel);
    std::fprintf(recording, "\n");
    return true;
}

// Callers need not ask whether a recording is open. The line comes without its line end, which is
// added here.
void RecordLine(const std::string& line) {
    if (!recording) return;
    std::fputs(line.c_str(), recording);
    std::fputc('\n', recording);
}

void CloseRecording() {
    if (recording) std::fclose(recording);
    // Clearing the handle makes a second close, or a late RecordLine, do nothing.
    recording = nullptr;
}

// Left and fire held from frame 12 give "12 hold left fire"; states of 0 give "12 hold", which
// parses back to 0. Bits outside the table are left out.
std::string HoldLine(long frame, unsigned states) {
    std::string line = std::to_string(frame) + " hold";
    for (const auto& s : kStateNames)
        if (states & s.bit) line += std::string(" ") + s.name;
    return line;
}

// The result points to a string literal, so nobody frees it.
const char* ButtonWord(MouseButton button) {
    for (const auto& b : kButtonNames)
        if (b.button == button) return b.name;
    return "";
}

}  // namespace platform
