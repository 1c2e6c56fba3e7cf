// SPDX-License-Identifier: GPL-3.0-or-later
// Practice through the real program: a game that goes back, is saved and
// loaded records the game as it was finally played, which --input alone
// replays to the same states; a quick save that is spoiled is refused with
// one message and changes nothing; in a window, the replay viewer's keys show
// only the replay's own frames, a take-over records the replay and then the
// player, and a person's Backspace, F5 and F9 record the final game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int status = -1;
    std::string errors;
    std::vector<std::string> dump;  // the dump's lines in the order written
};

// The program headless on the test data with its quick save in the test's
// scratch folder, a script and further options (and what its standard
// output goes to, such as a pipe), its state dump read back.
Outcome Play(const std::string& script, const std::string& options,
             const std::string& output = "") {
    const std::string input = ScratchPath("script.txt");
    const std::string dump = ScratchPath("dump.jsonl");
    const std::string errors = ScratchPath("stderr.txt");
    std::ofstream(input) << script;
    fs::remove(dump);
    const std::string command = "XDG_STATE_HOME=" + ScratchPath("state") + " " + OBRANA_EXE +
                                " --headless --data " + OBRANA_TEST_DATA + " --input " + input +
                                " --dump-state " + dump + " " + options + " 2>" + errors + output;
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = Text(errors);
    std::istringstream lines(Text(dump));
    for (std::string line; std::getline(lines, line);) run.dump.push_back(line);
    return run;
}

// The frame number a dump line starts with.
long FrameOf(const std::string& line) {
    return std::stol(line.substr(line.find(':') + 1));
}

// The last line written for each of the game's frames: a frame played again
// after going back replaces the line it had.
std::map<long, std::string> FinalLines(const std::vector<std::string>& dump) {
    std::map<long, std::string> lines;
    for (const std::string& line : dump) lines[FrameOf(line)] = line;
    return lines;
}

std::string QuickSave() {
    return ScratchPath("state") + "/obrana/quicksave";
}

// Level 8 with seed 8, then back to before the menu was confirmed (a level
// start seeded anew, from the clock), a save, moves undone by going back, the
// save loaded over later moves, and a last rewind: 360 frames run, 185 of them
// the game as finally played.
const char kPracticeScript[] =
    "level 8\n"
    "19 hold bomb\n"
    "20 hold fire\n"
    "20 seed 8\n"
    "50 rewind 45\n"
    "55 hold\n"
    "65 hold bomb\n"
    "67 hold fire left\n"
    "90 save\n"
    "110 hold right fire\n"
    "130 rewind 30\n"
    "160 hold up fire\n"
    "200 load\n"
    "220 hold down left fire\n"
    "260 rewind 20\n"
    "300 hold fire\n"
    "end 360\n";

}  // namespace

// The recording holds the game as finally played, without the practice
// words; --input alone replays it to the same final state, and every frame
// of it to the state that frame last had in the practice run.
TEST(Practice, ARecordingOfRewindsSavesAndLoadsReplaysTheFinalGame) {
    fs::remove_all(ScratchPath("state"));
    const std::string recording = ScratchPath("practice-recording.txt");
    const Outcome practice = Play(kPracticeScript, "--record " + recording);
    ASSERT_EQ(practice.status, 0) << practice.errors;
    EXPECT_EQ(practice.errors, "");
    // --frames and the script's end count the frames run.
    ASSERT_EQ(practice.dump.size(), 361u);
    EXPECT_EQ(FrameOf(practice.dump.back()), 185);

    const std::string recorded = Text(recording);
    for (const char* word : {"rewind", "save", "load"})
        EXPECT_EQ(recorded.find(word), std::string::npos) << word << " in\n" << recorded;
    EXPECT_NE(recorded.find(" seed "), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nend 185\n"), std::string::npos) << recorded;

    const Outcome replay = Play(recorded, "");
    ASSERT_EQ(replay.status, 0) << replay.errors;
    ASSERT_EQ(replay.dump.size(), 186u);
    const std::map<long, std::string> final = FinalLines(practice.dump);
    for (const std::string& line : replay.dump) {
        const long f = FrameOf(line);
        ASSERT_EQ(final.count(f), 1u) << "frame " << f;
        ASSERT_EQ(final.at(f), line) << "frame " << f << " replays otherwise";
    }
    EXPECT_EQ(practice.dump.back(), replay.dump.back());
}

// A rewind goes back at most as far as the game keeps (a minute of play) and
// the recording follows it there.
TEST(Practice, ARewindGoesBackAtMostAMinute) {
    fs::remove_all(ScratchPath("state"));
    const std::string recording = ScratchPath("recording.txt");
    const Outcome practice = Play(
        "level 2\n19 hold bomb\n20 hold fire\n400 hold left fire\n1300 rewind 1200\n"
        "1301 rewind 1200\nend 1310\n",
        "--record " + recording);
    ASSERT_EQ(practice.status, 0) << practice.errors;
    // 1299 played, back 1200 to 99; frame 100 played again, and the second
    // rewind goes back only to 99, the oldest frame still kept.
    EXPECT_EQ(FrameOf(practice.dump[1300]), 100);
    EXPECT_EQ(FrameOf(practice.dump.back()), 100 + 9);
    const Outcome replay = Play(Text(recording), "");
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.dump.back(), practice.dump.back());
}

// A quick save that cannot be used is refused with one message naming it
// and why; the game plays on as if nothing had been asked, and the file is
// left as it was.
TEST(Practice, AQuickSaveThatCannotBeUsedIsRefusedWithOneMessage) {
    const std::string script = "level 3\n19 hold bomb\n20 hold fire\n20 seed 3\n40 save\n";
    const std::string played = "60 hold left\nend 90\n";
    fs::remove_all(ScratchPath("state"));
    const Outcome saved = Play(script + played, "");
    ASSERT_EQ(saved.status, 0) << saved.errors;
    const std::string good = Text(QuickSave());
    ASSERT_GT(good.size(), 100u);

    struct Case {
        const char* what;
        std::string bytes;  // the quick save; none for a missing file
        const char* why;
    };
    std::string spoiled = good;
    spoiled[spoiled.size() / 2] ^= 0x10;
    std::string otherVersion = good;
    otherVersion[8] = 2;
    const Case cases[] = {
        {"missing", "", "the file does not exist"},
        {"cut short", good.substr(0, good.size() - 9), "it is cut short"},
        {"a byte spoiled", spoiled, "it is spoiled (its check sum does not match)"},
        {"another version", otherVersion,
         "it was saved by another version of the game (quick save version 2; this game reads "
         "version 1)"},
        {"no quick save", "level 3\n", "it is not a quick save of Obrana"},
    };
    const std::string base = "level 3\n19 hold bomb\n20 hold fire\n20 seed 3\n";
    const Outcome unloaded = Play(base + played, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ScratchPath("state"));
        if (!c.bytes.empty()) {
            fs::create_directories(ScratchPath("state") + "/obrana");
            std::ofstream(QuickSave(), std::ios::binary) << c.bytes;
        }
        const Outcome loaded = Play(base + "50 load\n" + played, "");
        EXPECT_EQ(loaded.status, 0);
        EXPECT_EQ(loaded.errors,
                  "obrana: cannot load the quick save " + QuickSave() + ": " + c.why + "\n");
        EXPECT_EQ(loaded.dump, unloaded.dump);
        if (!c.bytes.empty()) {
            EXPECT_EQ(Text(QuickSave()), c.bytes);
        }
    }
}

// Back from play into a pause: a paused frame draws its banner over the
// picture before it, so the picture landed on is the one the game had there,
// as its replay shows it, not the banner over the later scene.
TEST(Practice, ARewindIntoAPauseShowsThePictureThePauseHad) {
    const std::string recording = ScratchPath("paused.txt");
    const std::string shot = ScratchPath("practice.png"), replayed = ScratchPath("replay.png");
    const Outcome practice = Play(
        "level 3\n19 hold bomb\n20 hold fire\n20 seed 3\n40 hold pause\n41 hold left\n"
        "70 hold pause\n71 hold right fire\n100 rewind 50\nend 104\n",
        "--record " + recording + " --screenshot 101:" + shot);
    ASSERT_EQ(practice.status, 0) << practice.errors;
    ASSERT_EQ(FrameOf(practice.dump[101]), 51);
    const Json& landed = Json::parse(practice.dump[101]);
    ASSERT_TRUE(landed["paused"].get<int>()) << "frame 51 is paused";
    const Outcome replay = Play(Text(recording), "--screenshot 51:" + replayed);
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(practice.dump.back(), replay.dump.back());
    const std::string picture = Text(shot);
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == Text(replayed)) << "the screenshots after frame 51 differ";
}

// A quick save that cannot be written is said once, with the file and why,
// and the game plays on as if nothing had been asked.
TEST(Practice, ASaveThatCannotBeWrittenIsSaidAndPlayGoesOn) {
    fs::remove_all(ScratchPath("state"));
    std::ofstream(ScratchPath("state")) << "a file where the folder would be\n";
    const std::string base = "level 3\n19 hold bomb\n20 hold fire\n20 seed 3\n";
    const Outcome saved = Play(base + "40 save\nend 60\n", "");
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.errors, "obrana: cannot write the quick save " + QuickSave() + ": the folder " +
                                ScratchPath("state") + "/obrana cannot be made\n");
    fs::remove(ScratchPath("state"));
    const Outcome plain = Play(base + "end 60\n", "");
    EXPECT_EQ(saved.dump, plain.dump);
}

// A recording into a pipe cannot be cut back: the game does not go back
// (said once), and the recording still replays the game played.
TEST(Practice, ARecordingIntoAPipeKeepsTheGameFromGoingBack) {
    const std::string recording = ScratchPath("piped.txt");
    const Outcome run =
        Play("level 3\n19 hold bomb\n20 hold fire\n20 seed 3\n50 rewind 10\n60 rewind 5\nend 80\n",
             "--record /dev/stdout", " | cat > " + recording);
    EXPECT_EQ(run.errors,
              "obrana: the game cannot go back: the recording goes to /dev/stdout, which cannot be "
              "cut back\n");
    ASSERT_EQ(run.dump.size(), 81u);
    EXPECT_EQ(FrameOf(run.dump.back()), 80);
    const Outcome replay = Play(Text(recording), "");
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.dump, run.dump);
}

// A load puts back the very game saved, frame number and all, and goes on
// from it as the saved game went on.
TEST(Practice, ALoadGoesOnAsTheSavedGameWentOn) {
    fs::remove_all(ScratchPath("state"));
    const std::string head = "level 5\n19 hold bomb\n20 hold fire right\n20 seed 5\n";
    const Outcome straight = Play(head + "70 save\n80 hold left fire\nend 140\n", "");
    ASSERT_EQ(straight.status, 0) << straight.errors;
    // Another run plays something else for a while, then loads the save and
    // plays as the first run did after its save.
    const Outcome loaded =
        Play(head + "30 hold up\n100 load\n100 hold fire right\n110 hold left fire\nend 170\n", "");
    ASSERT_EQ(loaded.status, 0) << loaded.errors;
    ASSERT_EQ(loaded.dump.size(), 171u);
    EXPECT_EQ(FrameOf(loaded.dump[100]), 70);
    EXPECT_EQ(loaded.dump.back(), straight.dump.back());
}

// The replay viewer in a real window on a virtual X display.
namespace {

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell script on a new virtual X display.
int RunOnDisplay(const std::string& session) {
    const std::string file = ScratchPath("session.sh");
    std::ofstream(file) << session;
    const int raw = std::system(("xvfb-run -a -s '-screen 0 800x600x24' sh " + file).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The program watching `replay` in a window, in the background, then waiting
// for its window.
std::string WatchInWindow(const std::string& replay, const std::string& options) {
    return std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy XDG_STATE_HOME=") +
           ScratchPath("state") + " " + OBRANA_EXE + " --nosound --window --data " +
           OBRANA_TEST_DATA + " --input " + replay + " " + options + " 2>" +
           ScratchPath("stderr.txt") +
           " &\n"
           "game=$!\n"
           "timeout 20 xdotool search --sync --name '^Obrana$' >/dev/null\n";
}

// Shell lines: the dump's line count, and a wait (at most 60 s) until it
// holds `lines` lines.
std::string Lines(const std::string& dump) {
    return "$(wc -l < " + dump + " 2>/dev/null || echo 0)";
}
std::string WaitForLines(const std::string& dump, const std::string& lines) {
    return "for i in $(seq 600); do [ " + Lines(dump) + " -ge " + lines +
           " ] && break; sleep 0.1; done\n";
}

const char kWatched[] =
    "level 8\n19 hold bomb\n20 hold fire\n20 seed 8\n45 hold up fire\n65 hold down left fire\n"
    "125 hold fire\nend 185\n";

}  // namespace

// Pause, step, speed and seek change only which frames are shown: every
// frame the viewer runs is the frame the replay headless has. Paused, only
// the right arrow runs a frame, one a press; Page Up goes back to frame 1.
TEST(Viewer, PauseStepSpeedAndSeekShowTheReplaysOwnFrames) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    const std::string replay = ScratchPath("watched.txt");
    std::ofstream(replay) << kWatched;
    const std::string dump = ScratchPath("watched.jsonl");
    const std::string counts = ScratchPath("counts.txt");
    fs::remove(dump);
    const std::string session = WatchInWindow(replay, "--frames 150 --dump-state " + dump) +
                                WaitForLines(dump, "40") +
                                "xdotool key p\n"
                                // Paused once two looks at the dump a moment apart agree.
                                "a=0; b=1; for i in $(seq 100); do a=" +
                                Lines(dump) + "; sleep 0.3; b=" + Lines(dump) +
                                "; [ $a = $b ] && break; done\n"
                                "xdotool key Right Right Right\n" +
                                WaitForLines(dump, "$((b + 3))") + "sleep 0.5\n" + "echo $b " +
                                Lines(dump) + " > " + counts +
                                "\n"
                                "xdotool key Prior p plus plus plus\n"
                                "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << Text(ScratchPath("stderr.txt"));
    long paused = 0, stepped = 0;
    std::istringstream(Text(counts)) >> paused >> stepped;
    EXPECT_EQ(stepped, paused + 3) << "three steps while paused run three frames";

    const Outcome headless = Play(kWatched, "");
    ASSERT_EQ(headless.status, 0) << headless.errors;
    const std::map<long, std::string> frames = FinalLines(headless.dump);
    std::ifstream in(dump);
    long previous = -1, wentBack = 0, lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const long f = FrameOf(line);
        ASSERT_EQ(frames.count(f), 1u) << "frame " << f;
        ASSERT_EQ(frames.at(f), line) << "frame " << f << " is not the replay's";
        if (f < previous) wentBack = f;
        previous = f;
    }
    EXPECT_EQ(wentBack, 1) << "Page Up goes back ten seconds, to frame 1";
    // --frames counts the frames run from where the seek landed.
    EXPECT_EQ(previous, 150);
    EXPECT_GT(lines, 151);
}

// T takes over: the recording holds the replay up to there and what the
// player played after, and replays headless to the window's last state.
TEST(Viewer, ATakeOverRecordsTheReplayThenThePlayer) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    const std::string replay = ScratchPath("watched.txt");
    std::ofstream(replay) << kWatched;
    const std::string dump = ScratchPath("taken.jsonl");
    const std::string recording = ScratchPath("taken.txt");
    fs::remove(dump);
    const std::string session =
        WatchInWindow(replay, "--frames 110 --dump-state " + dump + " --record " + recording) +
        WaitForLines(dump, "70") +
        "xdotool key t\n"
        "sleep 0.3\n"
        "xdotool keydown Left\n"
        "sleep 0.4\n"
        "xdotool keyup Left\n"
        "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << Text(ScratchPath("stderr.txt"));
    const std::string recorded = Text(recording);
    // The replay's lines up to the take-over (from frame 69 on), then the
    // player's: states let go, then left held.
    const std::string before =
        "level 8\n19 hold bomb\n20 hold fire\n20 seed 8\n45 hold up fire\n65 hold down left "
        "fire\n";
    ASSERT_NE(recorded.find(before), std::string::npos) << recorded;
    const std::string after = recorded.substr(recorded.find(before) + before.size());
    EXPECT_NE(after.find(" hold\n"), std::string::npos) << recorded;
    EXPECT_NE(after.find(" hold left\n"), std::string::npos) << recorded;
    EXPECT_EQ(after.find("125 hold fire"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nend 110\n"), std::string::npos) << recorded;

    const Outcome headless = Play(recorded, "");
    ASSERT_EQ(headless.status, 0) << headless.errors;
    std::istringstream lines(Text(dump));
    std::string line, last;
    while (std::getline(lines, line)) last = line;
    EXPECT_EQ(headless.dump.back(), last);
}

// In a window a person rewinds with Backspace, saves with F5 and loads with
// F9: the frames go back each time, and the recording replays headless to
// the window's last state.
TEST(Viewer, BackspaceF5AndF9InAWindowRecordTheFinalGame) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    fs::remove_all(ScratchPath("state"));
    const std::string dump = ScratchPath("played.jsonl");
    const std::string recording = ScratchPath("played.txt");
    fs::remove(dump);
    const std::string session =
        std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy XDG_STATE_HOME=") +
        ScratchPath("state") + " " + OBRANA_EXE + " --nosound --window --no-config --data " +
        OBRANA_TEST_DATA + " --level 3 --frames 160 --dump-state " + dump + " --record " +
        recording + " 2>" + ScratchPath("stderr.txt") +
        " &\n"
        "game=$!\n"
        "timeout 20 xdotool search --sync --name '^Obrana$' >/dev/null\n" +
        WaitForLines(dump, "25") + "xdotool key Return\n" + WaitForLines(dump, "45") +
        "xdotool key F5 keydown Right\n" + WaitForLines(dump, "70") +
        "xdotool keyup Right keydown BackSpace\nsleep 0.5\nxdotool keyup BackSpace keydown Left\n" +
        WaitForLines(dump, "100") + "xdotool keyup Left key F9\n" + "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << Text(ScratchPath("stderr.txt"));
    EXPECT_TRUE(fs::exists(QuickSave()));

    std::ifstream in(dump);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 161u) << "--frames counts the frames run";
    int wentBack = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        wentBack += FrameOf(lines[i]) <= FrameOf(lines[i - 1]);
    EXPECT_EQ(wentBack, 2) << "a rewind and a load";

    const Outcome headless = Play(Text(recording), "");
    ASSERT_EQ(headless.status, 0) << headless.errors;
    EXPECT_EQ(headless.dump.back(), lines.back());
    const std::map<long, std::string> final = FinalLines(lines);
    for (const std::string& line : headless.dump)
        ASSERT_EQ(final.at(FrameOf(line)), line) << "frame " << FrameOf(line);
}
