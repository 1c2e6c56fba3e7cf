// SPDX-License-Identifier: GPL-3.0-or-later
// Replay scripts: every event kind, comments and ordering, and the errors
// that name the line.
#include <gtest/gtest.h>

#include "platform/core/harness.h"
#include "platform/core/startup_messages.h"
#include "platform/formats/script_reader.h"
#include "platform/input.h"

using platform::ParseScriptText;
using platform::ScriptEvent;

// The lines are out of frame order on purpose: the parser has to sort them without swapping two of
// the same frame. The comment line and the blank one give no event, so thirteen lines make eleven
// events.
TEST(Script, ReadsEveryEventKind) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(
        ParseScriptText("# a replay\n"
                        "5 hold up fire   # two states\n"
                        "\n"
                        "3 key escape\n"
                        "5 mouse 12 -40\n"
                        "6 press left\n"
                        "7 release right\n"
                        "7 press middle\n"
                        "8 seed 4294967295\n"
                        "9 hold\n"
                        "10 rewind 1200\n"
                        "10 save\n"
                        "11 load\n",
                        "t", events, error))
        << error;
    // An assertion that ends the test, as the indexing below would otherwise run past a shorter
    // list.
    ASSERT_EQ(events.size(), 11u);
    // Sorted by frame, file order kept within a frame.
    EXPECT_EQ(events[0].frame, 3);
    // Written fourth but first by frame; the two events of frame 5 follow as hold, then mouse,
    // just as the file has them.
    EXPECT_EQ(events[0].kind, ScriptEvent::Escape);
    EXPECT_EQ(events[1].kind, ScriptEvent::Hold);
    // The names after "hold" are joined into one bit mask.
    EXPECT_EQ(events[1].states, static_cast<unsigned>(inUp | inFire));
    EXPECT_EQ(events[2].kind, ScriptEvent::Mouse);
    EXPECT_EQ(events[2].x, 12);
    EXPECT_EQ(events[2].y, -40);
    EXPECT_EQ(events[3].kind, ScriptEvent::Press);
    EXPECT_EQ(events[3].button, MouseButton::Left);
    EXPECT_EQ(events[4].kind, ScriptEvent::Release);
    EXPECT_EQ(events[4].button, MouseButton::Right);
    EXPECT_EQ(events[5].kind, ScriptEvent::Press);
    EXPECT_EQ(events[5].button, MouseButton::Middle);
    // The largest seed that fits 32 bits is still read; the next test has larger and negative ones
    // refused.
    EXPECT_EQ(events[6].seed, 4294967295u);
    // A "hold" without names is valid and means that no state is held.
    EXPECT_EQ(events[7].states, 0u);
    EXPECT_EQ(events[8].kind, ScriptEvent::Rewind);
    // The upper limit itself: 1200 is read here, while 0 and 1201 are refused below.
    EXPECT_EQ(events[8].rewind, 1200);
    EXPECT_EQ(events[9].kind, ScriptEvent::Save);
    EXPECT_EQ(events[10].kind, ScriptEvent::Load);
}

TEST(Script, RefusesMalformedLinesNamingThem) {
    // Covers frame numbers below 1, words that are unknown, arguments missing or left over, and
    // values out of range. The "end" line takes its number after the word, so "5 end" is as wrong
    // as "end" alone.
    const char* bad[] = {
        "0 hold up",   "x hold up",
        "5",           "5 hold jump",
        "5 key enter", "5 mouse 1",
        "5 mouse a b", "5 press side",
        "5 seed -1",   "5 seed 99999999999",
        "5 dance",     "5 key escape now",
        "end",         "end -1",
        "end 5 6",     "5 end",
        "end x",       "5 rewind",
        "5 rewind 0",  "5 rewind 1201",
        "5 save now",  "5 load 2",
    };
    for (const char* line : bad) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(
            ParseScriptText(std::string("1 hold\n") + line + "\n", "demo.txt", events, error))
            << line;
        EXPECT_NE(error.find("demo.txt:2:"), std::string::npos) << error;
    }
}

// The last frame played: once in a script, anywhere in it, and events after
// it are kept (a recording's last frame may have events polled after it).
TEST(Script, ReadsTheEndLineOnce) {
    std::vector<ScriptEvent> events;
    std::string error;
    // Neither -1 nor a frame number, so the checks below show that the parser really wrote to it.
    long end = -2;
    ASSERT_TRUE(ParseScriptText("1 hold\n" + platform::EndLine(0) + "\n3 hold up\n", "t", events,
                                error, nullptr, &end))
        << error;
    // Frame 0 is allowed here although no event may have it: a recording can end before its first
    // frame.
    EXPECT_EQ(end, 0);
    // The end line itself adds no event, and "3 hold up" is kept though it lies past the end.
    EXPECT_EQ(events.size(), 2u);
    ASSERT_TRUE(ParseScriptText("1 hold\n", "t", events, error, nullptr, &end));
    // -1 stands for a script without an end line; it also replaces the 0 left by the call before.
    EXPECT_EQ(end, -1);
    // A second end line is refused even when it gives the same frame, and the message names both
    // lines.
    EXPECT_FALSE(ParseScriptText("end 7\n1 hold\nend 7\n", "t", events, error, nullptr, &end));
    EXPECT_NE(error.find("t:3: a second \"end\" line (the first is line 1)"), std::string::npos)
        << error;
}

// A line too long is named by its own number however many reads it came in.
TEST(Script, ALineTooLongInPiecesIsNamedByItsNumber) {
    struct Case {
        // The script's text cut up as the reads would deliver it, passed to Feed in this order.
        std::vector<std::string> pieces;
        const char* start;
    };
    // Exactly the longest line allowed, so one byte more is too many.
    const std::string a(4096, 'a');
    const Case cases[] = {
        {{"1 hold\n" + a + "a\n"}, "t:2: the line is longer than 4096 bytes"},
        {{"1 hold\naaa", a}, "t:2: the line is longer than 4096 bytes"},
        {{"aaa", a}, "t:1: the line is longer than 4096 bytes"},
        {{"1 hold\n2 hold\n", "a", "a", a}, "t:3: the line is longer than 4096 bytes"},
        {{"1 hold\n", a, "a"}, "t:2: the line is longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        platform::ScriptReader reader("t");
        bool fed = true;
        for (const std::string& piece : c.pieces)
            fed = fed && reader.Feed(piece.data(), piece.size());
        // Either call may be the one that refuses; Finish is reached only when each Feed
        // succeeded.
        EXPECT_FALSE(fed && reader.Finish());
        // rfind from position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(reader.Error().rfind(c.start, 0), 0u) << reader.Error();
    }
}

// A frame takes at most 10000 events, in whatever order its lines come; the
// line past the limit is named with its frame.
TEST(Script, AFrameTakesAtMostTenThousandEvents) {
    // Writes each line the given number of times, run after run: {"1 hold", 2} gives "1 hold\n1
    // hold\n".
    const auto lines = [](std::initializer_list<std::pair<const char*, size_t>> runs) {
        std::string text;
        for (const auto& [line, times] : runs)
            for (size_t i = 0; i < times; ++i) text += std::string(line) + "\n";
        return text;
    };
    std::string alternating;
    for (int i = 0; i < 10001; ++i) alternating += "1 hold\n2 mouse 1 1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {"10000 for one frame", lines({{"1 hold", 10000}}), ""},
        {"10000 for each of two frames", lines({{"1 hold", 10000}, {"2 hold fire", 10000}}), ""},
        {"10001 for one frame", lines({{"1 hold", 10001}}),
         "t:10001: frame 1 has more than 10000 events; a frame takes at most 10000, in \"1 hold\""},
        {"the last one after a later frame",
         lines({{"5 hold", 10000}, {"6 hold", 1}, {"5 hold", 1}}),
         "t:10002: frame 5 has more than 10000 events"},
        {"10000 before and after a later frame",
         lines({{"5 hold", 5000}, {"9 hold", 3}, {"5 hold", 5000}, {"3 hold", 10000}}), ""},
        {"two frames line by line", alternating, "t:20001: frame 1 has more than 10000 events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptEvent> events;
        std::string error;
        const bool read = ParseScriptText(c.text, "t", events, error);
        if (*c.error == 0) {
            EXPECT_TRUE(read) << error;
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(Script, HoldLineRoundTrips) {
    std::vector<ScriptEvent> events;
    std::string error;
    std::string line = platform::HoldLine(12, inLeft | inBomb | inToggle);
    EXPECT_EQ(line, "12 hold left bomb toggle");
    // The line has no newline at its end, so this also reads a script whose last line is left
    // open.
    ASSERT_TRUE(ParseScriptText(line, "t", events, error));
    EXPECT_EQ(events[0].states, static_cast<unsigned>(inLeft | inBomb | inToggle));
}

// A bad line is quoted short and harmless; a message box's text is wrapped.
TEST(Script, MessagesQuoteShortAndWrapNarrow) {
    using platform::QuoteForMessage;
    EXPECT_EQ(QuoteForMessage(std::string("a\x1b[2J\0b\tc\xC2\x9B\xFF\xEF\xBB\xBF", 15)),
              "a\\x1B[2J\\x00b\\tc\\u009B\\xFF\\uFEFF");
    EXPECT_EQ(QuoteForMessage("Pevnost brány č. 5"), "Pevnost brány č. 5");
    EXPECT_EQ(QuoteForMessage(std::string(200, 'x')), std::string(80, 'x') + "...");

    // The path in brackets is longer than 60 characters and has no space, so wrapping has to break
    // inside a word too.
    const std::string message =
        "Cannot read the game file \"back\\vrata1.bmp\" (tried /a/very/long/path/that/goes/on/"
        "and/on/and/on/into/the/data/folder/back/vrata1.bmp): the file does not exist. "
        "Reinstall the game, or give the folder of its data with --data DIR.";
    const std::string wrapped = platform::WrapForBox(message, 60);
    std::string joined;
    size_t begin = 0;
    // With <= the piece after the last newline is measured as well. There find gives npos, min
    // turns it into the size, and begin then passes the size and ends the loop.
    while (begin <= wrapped.size()) {
        size_t end = std::min(wrapped.find('\n', begin), wrapped.size());
        EXPECT_LE(end - begin, 60u) << wrapped;
        joined += wrapped.substr(begin, end - begin);
        begin = end + 1;
    }
    std::string unspaced = message;
    // A break may take the place of a space or fall inside the path, so the texts are compared
    // with the spaces out of both.
    std::erase(unspaced, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, unspaced);  // nothing lost but the spaces at the breaks
}

// Numbers in scripts and on the command line: leading zeros count for
// nothing however many there are; a number too large for its range is
// refused whatever its length, without overflowing on the way.
TEST(Script, NumbersTakeAnyLeadingZeros) {
    struct Case {
        std::string word;
        bool read;
        // Compared only for words that are read.
        long long value;
    };
    const Case cases[] = {
        {"5", true, 5},
        {"000000000000000005", true, 5},
        {"0000000000000000005", true, 5},
        {std::string(200, '0') + "7", true, 7},
        {std::string(40, '0'), true, 0},
        {"-0000000000000000000012", true, -12},
        {"999999999999999999", true, 999999999999999999},
        {"1000000000000000000", false, 0},
        {"00000000001000000000000000000", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"00x5", false, 0},
        {"0 5", false, 0},
    };
    // Eighteen nines: the table has this number read and the next one, a one with eighteen zeros,
    // refused.
    constexpr long long kMost = 999999999999999999;
    for (const Case& c : cases) {
        // For a word that should be read, both the result and the value must be right; for a
        // refused one the && stops at the false result.
        long long value = -1;
        EXPECT_EQ(platform::ParseInteger(c.word, -kMost, kMost, value) && value == c.value, c.read)
            << c.word;
    }
    std::vector<ScriptEvent> events;
    std::string error;
    // The zeros do not make the numbers octal: 9 stays 9 and 42 stays 42.
    ASSERT_TRUE(ParseScriptText("00000000000000000000000009 seed 0000000000000000000000042\n", "t",
                                events, error))
        << error;
    EXPECT_EQ(events[0].frame, 9);
    EXPECT_EQ(events[0].seed, 42u);
}
