// SPDX-License-Identifier: GPL-3.0-or-later
// The tune check's verdicts, on the game's own tune and on broken copies of
// a small one; and the real program refusing a broken tune alike with and
// without an audio device.
#include "platform/formats/tune_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The low n bytes of v, highest first, as MIDI files store numbers: Be(480, 2) gives 0x01 0xE0.
// Bits above those n bytes are dropped.
Bytes Be(uint32_t v, int n) {
    Bytes b;
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A header chunk of 14 bytes. The length is what the chunk claims, 6 for its three two-byte
// fields; another value changes the claim but not the bytes that follow, which is how one case
// gets a header longer than its file.
Bytes Header(uint32_t format, uint32_t tracks, uint32_t division, uint32_t length = 6) {
    return Cat(
        {{'M', 'T', 'h', 'd'}, Be(length, 4), Be(format, 2), Be(tracks, 2), Be(division, 2)});
}

// The length is counted from the events, so a case with broken events still has a well-formed
// chunk around them and the check must find the fault inside it.
Bytes Track(const Bytes& events, int extraLength = 0) {
    return Cat(
        {{'M', 'T', 'r', 'k'}, Be(static_cast<uint32_t>(events.size() + extraLength), 4), events});
}

// One beat of a note at 120 beats a minute (480 ticks a beat), then the end.
const Bytes kNote = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
// A tempo of 60 beats a minute, the note, the end.
const Bytes kSlowNote = Cat({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, kNote});

// A path that cannot be opened gives no bytes rather than an error here; the case that reads the
// game's tune would then fail because an empty tune is refused.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TuneCheck, VerdictsOnGoodAndBrokenTunes) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* words;  // empty: accepted
        double seconds;
    };
    // 14 bytes of header, 8 of track head and 13 of events make 35. The cut case below drops the
    // last 5, which leaves 8 of the 13 bytes the track claims.
    const Bytes good = Cat({Header(0, 1, 480), Track(kNote)});
    // The lengths follow from ticks, division and tempo. 192 beats at 128 a minute last 192 * 60 /
    // 128 = 90 seconds. The delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks, one beat, so half a
    // second at the default 120 a minute and a whole one at 60. The last case's delta 0x9C 0x20 is
    // 28 * 128 + 32 = 3616 ticks at one a beat, or 1808 seconds, past the limit of ten minutes.
    const Case cases[] = {
        {"the game's tune (192 beats at 128 a minute)",
         ReadBytes(std::string(OBRANA_TEST_DATA) + "/back/hra.mid"), "", 90.0},
        {"one beat at 120 a minute", good, "", 0.5},
        {"one beat at 60 a minute", Cat({Header(0, 1, 480), Track(kSlowNote)}), "", 1.0},
        {"SMPTE timing, 25 frames of 40 ticks", Cat({Header(0, 1, 0xE728), Track(kNote)}),
         "timed in SMPTE frames (division 0xE728); the game plays tunes timed in ticks a beat", 0},
        {"SMPTE timing, 30 frames of 0 ticks", Cat({Header(0, 1, 0xE200), Track(kNote)}),
         "SMPTE frames (division 0xE200)", 0},
        {"a track without its end marker",
         Cat({Header(0, 1, 480), Track(Bytes(kNote.begin(), kNote.end() - 4))}), "", 0.5},
        {"an unknown chunk before the track",
         Cat({Header(1, 1, 480), {'X', 'F', 'I', 'H'}, Be(2, 4), {1, 2}, Track(kNote)}), "", 0.5},
        {"an empty file", {}, "empty", 0},
        {"only the magic", {'M', 'T', 'h', 'd'}, "not a MIDI file", 0},
        {"a picture", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a MIDI file", 0},
        {"a header longer than the file", Cat({Header(0, 1, 480, 600), Track(kNote)}),
         "header's length", 0},
        {"format 3", Cat({Header(3, 1, 480), Track(kNote)}), "format 3", 0},
        {"no tracks", Header(1, 0, 480), "0 tracks", 0},
        {"format 0 with two tracks", Cat({Header(0, 2, 480), Track(kNote), Track(kNote)}),
         "2 tracks", 0},
        {"0 ticks a beat", Cat({Header(0, 1, 0), Track(kNote)}), "0 ticks", 0},
        {"cut inside the track", Bytes(good.begin(), good.end() - 5), "past the end of the file",
         0},
        {"fewer tracks than the header names", Cat({Header(1, 3, 480), Track(kNote)}),
         "after 1 of its 3 tracks", 0},
        {"a note cut by the track's end", Cat({Header(0, 1, 480), Track({0x00, 0x90, 60})}),
         "truncated note", 0},
        {"a meta event running past the track",
         Cat({Header(0, 1, 480), Track({0x00, 0xFF, 0x01, 0x40, 'a'})}), "past the track's end", 0},
        {"data before any event", Cat({Header(0, 1, 480), Track({0x00, 0x40, 0x40})}),
         "data before any event", 0},
        {"a tempo of 0",
         Cat({Header(0, 1, 480), Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x00, 0xFF, 0x2F, 0})}),
         "tempo of 0", 0},
        {"a tune of no length", Cat({Header(0, 1, 480), Track({0x00, 0xFF, 0x2F, 0x00})}),
         "no time", 0},
        {"a tune of an hour", Cat({Header(0, 1, 1), Track({0x9C, 0x20, 0xFF, 0x2F, 0x00})}),
         "at most 10 minutes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Facts and error are new for each case, so a verdict cannot be met by what the case
        // before it left there.
        platform::TuneFacts facts;
        std::string error;
        const bool ok = platform::CheckTune(c.bytes.data(), c.bytes.size(), facts, error);
        if (*c.words == 0) {
            EXPECT_TRUE(ok) << error;
            EXPECT_NEAR(facts.seconds, c.seconds, 1e-6);
        } else {
            EXPECT_FALSE(ok);
            // The words are a part of the message, enough to tell this reason from the others, so
            // the rest of the sentence can change without breaking the test.
            EXPECT_NE(error.find(c.words), std::string::npos) << error;
        }
    }
}

// The status is the exit code, or -1 when the command did not end by an ordinary exit; errors
// holds the whole of standard error.
struct Outcome {
    int status;
    std::string errors;
};

// The real program for a few frames, headless or in a window with an audio
// device (SDL's dummy display and disk audio writing nowhere).
Outcome RunGame(const std::string& way, const std::string& options) {
    const std::string errors = ScratchPath("stderr.txt");
    // The variables stand before the program's name, so the shell sets them for this one run and
    // the test's own environment stays as it was. The redirection empties the error file first, so
    // nothing is left in it from an earlier run.
    const std::string command =
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ") +
        OBRANA_EXE + " " + way + " --frames 5 " + options + " 2>" + errors;
    // std::system gives a wait status, not an exit code, so it has to be unpacked before it is
    // compared.
    const int raw = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

size_t Count(const std::string& text, const std::string& words) {
    size_t n = 0;
    // The search resumes one character after each match, and a count of exactly one shows both
    // that a message came and that it was not repeated.
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
    return n;
}

// The lines of standard error, less the leak checker's table of suppressions.
size_t LinesBesidesTheSanitizers(const std::string& text) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
        // A table line is an empty one, or one that begins with dashes, with the table's title or
        // with two spaces. Any other line is counted, so an unexpected warning from a library
        // shows up as one line too many.
        const bool table = line.empty() || line.rfind("-----", 0) == 0 ||
                           line.rfind("Suppressions used", 0) == 0 || line.rfind("  ", 0) == 0;
        if (!table) ++n;
    }
    return n;
}

// A data folder whose tune is replaced: the same verdict with and without
// sound, the tune's name in the message.
TEST(TuneCheck, TheProgramRefusesABrokenTuneWithAndWithoutSound) {
    struct Case {
        const char* name;
        Bytes tune;
        int status;
        const char* words;
    };
    const Bytes good = Cat({Header(0, 1, 480), Track(kNote)});
    // The truncated tune keeps 26 bytes: the header, the track's head and the first note event, 4
    // of the 13 bytes its track claims.
    const Case cases[] = {
        {"a good tune", good, 0, ""},
        {"garbage", Bytes(300, 'x'), 1, "not a MIDI file"},
        {"an empty file", {}, 1, "empty"},
        {"a truncated tune", Bytes(good.begin(), good.begin() + 26), 1, "past the end of the file"},
        {"a tune timed in SMPTE frames", Cat({Header(0, 1, 0xE728), Track(kNote)}), 1,
         "SMPTE frames (division 0xE728)"},
    };
    namespace fs = std::filesystem;
    const fs::path data = ScratchPath("data");
    // The folder must be gone before the copy: without an overwrite option fs::copy throws on a
    // file that is already there. Working on a copy leaves the game's own data untouched.
    fs::remove_all(data);
    fs::copy(OBRANA_TEST_DATA, data, fs::copy_options::recursive);
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the whole tune is
        // on disk before the program starts.
        std::ofstream(data / "back" / "hra.mid", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.tune.data()), static_cast<long>(c.tune.size()));
        for (const char* way : {"--headless", "--window"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way);
            const Outcome run = RunGame(way, "--data " + data.string());
            EXPECT_EQ(run.status, c.status) << run.errors;
            if (c.status != 0) {
                // The prefix may appear once: a second message about the same tune, say from the
                // sound's side, would fail here.
                EXPECT_EQ(Count(run.errors, "obrana: "), 1u) << run.errors;
                EXPECT_NE(run.errors.find("hra.mid"), std::string::npos) << run.errors;
                EXPECT_NE(run.errors.find(c.words), std::string::npos) << run.errors;
            }
        }
    }
}

// A soundfont the synthesiser cannot load: the game plays on, silent, and
// says so once in its own words, naming the file.
TEST(TuneCheck, AnUnusableSoundfontIsToldOnceAndTheGamePlaysOn) {
    const std::string garbage = ScratchPath("garbage.sf2");
    std::ofstream(garbage) << std::string(5000, 'x');
    const std::string missing = ScratchPath("missing.sf2");
    for (const std::string& font : {garbage, missing}) {
        SCOPED_TRACE(font);
        // The window run is the one with an audio device, so it is the one that tries to load the
        // soundfont.
        const Outcome run =
            RunGame("--window", std::string("--data ") + OBRANA_TEST_DATA + " --soundfont " + font);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Count(run.errors, "obrana: the music is silent"), 1u) << run.errors;
        // Together with the count above, this makes the program's own message the sole line on
        // standard error, so a complaint printed by the synthesiser itself would fail the test.
        EXPECT_EQ(LinesBesidesTheSanitizers(run.errors), 1u) << run.errors;
        EXPECT_NE(run.errors.find(font), std::string::npos) << run.errors;
    }
}

}  // namespace
