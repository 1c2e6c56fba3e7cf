// SPDX-License-Identifier: GPL-3.0-or-later
// Games won by the test player (tests/player), replayed by the real
// program: from the menu through the first ten levels, and each boss fight
// from its level's start. Each boss is beaten in the frame in which its
// strength falls below 5, the next level (or the end screen) follows in that
// same frame, the end screen shows its texts and returns to the menu with
// level 1, and every replay ends in exactly the state in which the player's
// own game ended.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(OBRANA_REPLAYS);

// A recorded game: the script, the options it was played with, the frame in
// which the player saw its last level won, and the state its game ended in.
struct Recording {
    std::string script;
    std::string options;  // "--frames F": the script holds its first level and seeds
    long frames = 0;
    long won = 0;
    Json final;
};

Recording Read(const std::string& name) {
    Recording r;
    r.script = (kReplays / (name + ".txt")).string();
    std::ifstream in(r.script);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# run: ", 0) == 0) r.options = line.substr(7);
        if (line.rfind("# won: frame ", 0) == 0) r.won = std::stol(line.substr(13));
    }
    std::istringstream words(r.options);
    for (std::string w; words >> w;)
        if (w == "--frames") words >> r.frames;
    std::ifstream final(kReplays / (name + ".final.json"));
    r.final = Json::parse(final);
    return r;
}

// A whole number from a dump line without parsing all of it: the value
// after the first "\"key\":" (memmem, which steps through a line's 12 KB up to
// a tag's length at a time).
long Field(std::string_view line, const char* key) {
    const std::string tag = std::string("\"") + key + "\":";
    const void* at = memmem(line.data(), line.size(), tag.data(), tag.size());
    if (!at) return -1;
    const size_t from =
        static_cast<size_t>(static_cast<const char*>(at) - line.data()) + tag.size();
    return std::stol(std::string(line.substr(from, 12)));
}

// What a replay showed, frame by frame, kept small: a whole game's dump with
// its calls would run to gigabytes, so the calls are traced only from the
// frame the test looks at them on, and only a few lines are kept whole.
struct Replay {
    int status = -1;
    std::vector<int> level, attackTime, bossHealth, menuActive;
    std::vector<bool> closingTexts;  // the end screen's two lines and contact line drawn
    std::set<long> keep;             // frames whose lines are kept whole
    std::vector<std::pair<long, Json>> kept;
    std::string last;

    const Json& At(long frame) const {
        for (const auto& [f, j] : kept)
            if (f == frame) return j;
        static const Json none;
        return none;
    }
};

// Replays `r` in one headless run, its dump read through a pipe as it is
// written: with the platform calls from frame `traceFrom` on (none when it
// is negative), the lines of the frames `keep` kept whole, the frames before
// `dumpFrom` not dumped (their fields read -1).
Replay Play(const Recording& r, long traceFrom, std::set<long> keep = {}, long dumpFrom = 0) {
    Replay out;
    out.keep = std::move(keep);
    const std::string errors = ScratchPath("stderr.txt");
    const std::string trace = traceFrom < 0 ? "" : " --trace-from " + std::to_string(traceFrom);
    const std::string from = dumpFrom > 0 ? " --dump-from " + std::to_string(dumpFrom) : "";
    const std::string command = std::string(OBRANA_EXE) + " --headless --data " + OBRANA_TEST_DATA +
                                " --input " + r.script + " " + r.options + trace + from +
                                " --dump-state /dev/stdout 2>" + errors;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    out.level.assign(dumpFrom, -1);
    out.attackTime = out.bossHealth = out.menuActive = out.level;
    out.closingTexts.assign(dumpFrom, false);
    // The dump is read in large blocks and each line looked at where it lies
    // in the block; only the block's last whole line is copied out (the
    // last line of the run is the last block's).
    std::string block(1 << 20, '\0');
    size_t begin = 0, end = 0, scanned = 0;  // the unread part, and how far it has no line end
    long frame = dumpFrom;
    for (;;) {
        std::memmove(block.data(), block.data() + begin, end - begin);
        end -= begin;
        scanned -= begin;
        begin = 0;
        if (end == block.size()) block.resize(2 * block.size());  // a line longer than a block
        const ssize_t got = read(fileno(pipe), block.data() + end, block.size() - end);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        end += static_cast<size_t>(got);
        std::string_view line;
        while (const void* lineEnd = std::memchr(block.data() + scanned, '\n', end - scanned)) {
            scanned = static_cast<size_t>(static_cast<const char*>(lineEnd) - block.data()) + 1;
            line = std::string_view(block.data() + begin, scanned - begin);
            begin = scanned;
            const int level = static_cast<int>(Field(line, "level"));
            out.level.push_back(level);
            out.attackTime.push_back(static_cast<int>(Field(line, "attackTime")));
            out.bossHealth.push_back(static_cast<int>(Field(line, "bossHealth")));
            out.menuActive.push_back(static_cast<int>(Field(line, "menuActive")));
            // Only the end screen (level 13) can show them.
            out.closingTexts.push_back(
                level == 13 &&
                line.find("[\"text\",2,100,\"TAK TO JE VŠECHNO .....\",15,16776960]") !=
                    std::string::npos &&
                line.find("[\"text\",2,150,\"NAPIŠ JAK SE TI TO LÍBILO\",15,16776960]") !=
                    std::string::npos &&
                line.find("[\"text\",2,200,") != std::string::npos);
            if (out.keep.count(frame)) out.kept.emplace_back(frame, Json::parse(line));
            ++frame;
        }
        scanned = end;
        if (!line.empty()) out.last.assign(line);
    }
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The frame in which the boss of `level` was beaten: the strength was 5 or
// more before it and is below 5 after it, with the countdown standing at 0,
// and the level after it follows in that same frame at its level start.
long BossBeaten(const Replay& play, int level) {
    for (size_t f = 1; f < play.level.size(); ++f) {
        if (play.level[f - 1] != level || play.level[f] != level + 1) continue;
        EXPECT_EQ(play.attackTime[f - 1], 0);
        EXPECT_GE(play.bossHealth[f - 1], 5);
        EXPECT_LT(play.bossHealth[f], 5);
        EXPECT_EQ(play.attackTime[f], 5000);
        return static_cast<long>(f);
    }
    ADD_FAILURE() << "level " << level << " is never won";
    return -1;
}

// The replay's last state is the state the player's game ended in, field by
// field (the dump adds what the platform saw in the frame).
void EndsAsThePlayerEnded(const Replay& play, const Recording& r) {
    ASSERT_EQ(static_cast<long>(play.level.size()), r.frames + 1);
    const Json last = Json::parse(play.last);
    for (const auto& [key, value] : r.final.items()) EXPECT_EQ(last[key], value) << key;
}

// The end screen: its texts in the winning frame and the 99 after it, not in
// the 100th; the 151st sets the menu up with level 1.
void EndScreenReturnsToTheMenu(const Replay& play, long won) {
    ASSERT_GT(static_cast<long>(play.level.size()), won + 151);
    for (long f = won; f <= won + 100; ++f) {
        EXPECT_EQ(play.closingTexts[f], f < won + 100) << "frame " << f;
        EXPECT_EQ(play.level[f], 13) << "frame " << f;
    }
    EXPECT_EQ(play.level[won + 150], 13);
    EXPECT_EQ(play.menuActive[won + 150], 0);
    EXPECT_EQ(play.level[won + 151], 1);
    EXPECT_EQ(play.menuActive[won + 151], 1);
    const Json& menu = play.At(won + 152);
    EXPECT_EQ(menu["level"], 1);
    EXPECT_EQ(menu["menuActive"], 1);
    EXPECT_EQ(menu["timerInterval"], 30);
    EXPECT_EQ(menu["playArea"].dump(), "[0,0,640,480]");
}

// Levels `first` to `last` visited in order from the menu (the menu shown
// after the intro), each level of a countdown won in the frame its countdown
// runs out and each boss beaten in its frame; returns the frame in which
// `last` was won.
long EveryLevelWon(const Replay& play, int last) {
    EXPECT_EQ(play.menuActive[13], 1);  // the menu after the intro
    std::vector<int> firstVisits, expected;
    for (size_t f = 0; f < play.level.size(); ++f)
        if (!play.menuActive[f] && play.level[f] > static_cast<int>(firstVisits.size()))
            firstVisits.push_back(play.level[f]);
    for (int level = 1; level <= last + 1; ++level) expected.push_back(level);
    EXPECT_EQ(firstVisits, expected);
    long won = -1;
    for (int level = 1; level <= last; ++level) {
        if (level == 6 || level == 12) {
            won = BossBeaten(play, level);
            continue;
        }
        for (size_t f = 1; f < play.level.size(); ++f)
            if (play.level[f - 1] == level && play.level[f] == level + 1) {
                EXPECT_EQ(play.attackTime[f - 1], 1) << "level " << level;
                EXPECT_EQ(play.attackTime[f], 5000) << "level " << level;
                won = static_cast<long>(f);
                break;
            }
    }
    return won;
}

}  // namespace

TEST(Replays, TheLevel6BossBeatenLeadsToLevel7WithTheLatePictures) {
    const Recording r = Read("boss-6");
    Replay play = Play(r, r.won, {r.won});
    ASSERT_EQ(play.status, 0);
    const long won = BossBeaten(play, 6);
    EXPECT_EQ(won, r.won);
    // Level 7's pictures are loaded in the winning frame.
    bool lateBoss = false;
    for (const Json& c : play.At(won)["calls"])
        if (c[0] == "load" && c[2] == 28) lateBoss = c[3] == "aliens\\vr21.bmp";
    EXPECT_TRUE(lateBoss);
    EXPECT_EQ(play.level[won + 1], 7);
    EXPECT_EQ(play.attackTime[won + 1], 4999);
    EndsAsThePlayerEnded(play, r);
}

TEST(Replays, TheLevel12BossBeatenEndsTheGame) {
    const Recording r = Read("boss-12");
    Replay play = Play(r, r.won, {r.won + 152});
    ASSERT_EQ(play.status, 0);
    const long won = BossBeaten(play, 12);
    EXPECT_EQ(won, r.won);
    EndScreenReturnsToTheMenu(play, won);
    EndsAsThePlayerEnded(play, r);
}

// From the menu through the first ten levels into level 11: each level of
// a countdown won in the frame its countdown runs out, the level-6 boss
// beaten, level 7 with the late pictures.
TEST(Replays, FromTheMenuThroughTenLevels) {
#ifdef OBRANA_SANITIZED_PROGRAM
    GTEST_SKIP() << "under the sanitizers the whole game (AWholeGameFromTheMenu) runs the same "
                    "levels from the menu";
#endif
    const Recording r = Read("menu-to-level-11");
    Replay play = Play(r, -1);
    ASSERT_EQ(play.status, 0);
    EXPECT_EQ(EveryLevelWon(play, 10), r.won);
    EndsAsThePlayerEnded(play, r);
}

// A whole game from the menu: every level won in its frame, both bosses
// beaten, the end screen's texts and the return to the menu with level 1.
TEST(Replays, AWholeGameFromTheMenu) {
    const Recording r = Read("whole-game");
#ifdef OBRANA_SANITIZED_PROGRAM
    // The checked program plays the whole game all the same; its states are
    // looked at from the last boss's fall on (the normal build looks at
    // every level's end).
    Replay play = Play(r, r.won, {r.won + 152}, r.won - 1);
    ASSERT_EQ(play.status, 0);
    const long won = BossBeaten(play, 12);
#else
    Replay play = Play(r, r.won, {r.won + 152});
    ASSERT_EQ(play.status, 0);
    const long won = EveryLevelWon(play, 12);
#endif
    EXPECT_EQ(won, r.won);
    EndScreenReturnsToTheMenu(play, won);
    EndsAsThePlayerEnded(play, r);
}

// The test player's game goes through the program's recorder as a person's
// does: its recording alone (--input, no other option) replays the game it
// played, every state-dump line the same, its seeds and first level
// included; nothing that the planner plays ahead while it decides gets into
// the recording or the dump.
TEST(Replays, TheTestPlayersRecordingAloneReplaysItsGame) {
    const struct {
        const char* way;
        long frames;
    } cases[] = {{"--steer", 1500}, {"--plan --horizon 8 --until 0", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string script = ScratchPath("player.txt"), played = ScratchPath("played.jsonl"),
                          replayed = ScratchPath("replayed.jsonl");
        const std::string frames = " --frames " + std::to_string(c.frames);
        const std::string player = std::string(OBRANA_BOT) + " " + c.way + " --record " + script +
                                   " --headless --data " + OBRANA_TEST_DATA + frames +
                                   " --level 7 --seed 5 --dump-state " + played;
        ASSERT_EQ(std::system(player.c_str()), 0) << player;
        const std::string replay = std::string(OBRANA_EXE) + " --headless --data " +
                                   OBRANA_TEST_DATA + " --input " + script + frames +
                                   " --dump-state " + replayed;
        ASSERT_EQ(std::system(replay.c_str()), 0) << replay;

        // One seed line for each level start (the frame whose countdown
        // goes from 5000 to 4999), in its frame.
        std::ifstream recording(script);
        bool levelLine = false;
        std::vector<long> seedLines, levelStarts;
        for (std::string line; std::getline(recording, line);) {
            levelLine = levelLine || line == "level 7";
            if (line.find(" seed 5") != std::string::npos) seedLines.push_back(std::stol(line));
        }
        EXPECT_TRUE(levelLine);
        std::ifstream a(played), b(replayed);
        long lines = 0, countdown = 0;
        for (std::string x, y; std::getline(a, x);) {
            ASSERT_TRUE(std::getline(b, y)) << "the replay ends after " << lines << " lines";
            ASSERT_EQ(x, y) << "line " << lines;
            const long before = countdown;
            countdown = Field(x, "attackTime");
            if (before == 5000 && countdown == 4999) levelStarts.push_back(lines);
            ++lines;
        }
        EXPECT_EQ(lines, c.frames + 1);
        EXPECT_EQ(seedLines, levelStarts);
    }
}
