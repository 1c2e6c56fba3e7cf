// SPDX-License-Identifier: GPL-3.0-or-later
// The real window: the program opens it on a virtual X display, runs the
// intro and the menu through the SDL back-end with mouse clicks from outside,
// and the live recording replays headless to the same states.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "run_program.h"

namespace {

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// Once the menu runs, xdotool presses the left button, then the middle one,
// lets the middle one go (which ends the fire) and then the left one. Each of
// the four must reach the game, be recorded, and replay to the same states.
TEST(Window, OpensRunsAndReplaysHeadlessToTheSameStates) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const int frames = 150;
    std::string dump = ScratchPath("window.jsonl");
    std::string recording = ScratchPath("window.txt");
    std::string session = ScratchPath("session.sh");
    // The X and GL drivers that SDL loads and unloads leave allocations the
    // leak checker cannot name; leaks are checked on every headless run.
    std::ofstream(session) << "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " << OBRANA_EXE
                           << " --window --nosound --data " << OBRANA_TEST_DATA << " --frames "
                           << frames << " --dump-state " << dump << " --record " << recording
                           << " 2>" << ScratchPath("stderr.txt") << " &\n"
                           << "game=$!\n"
                           << "timeout 20 xdotool search --sync --name '^Obrana$' >/dev/null\n"
                           << "sleep 1\n"  // the intro is over, the menu runs
                           << "xdotool mousemove --sync 300 200 sleep 0.1 mousedown 1 sleep 0.1 "
                              "mousedown 2 sleep 0.1 mouseup 2 sleep 0.1 mouseup 1\n"
                           << "wait $game\n";
    std::string command = "xvfb-run -a -s '-screen 0 800x600x24' sh " + session;
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);

    std::ifstream in(recording);
    std::string script((std::istreambuf_iterator<char>(in)), {});
    for (const char* event :
         {" press left\n", " press middle\n", " release middle\n", " release left\n"})
        EXPECT_NE(script.find(event), std::string::npos) << event << " in\n" << script;
    ProgramRun replay = ExpectReplaysAsRecorded(script, StateDump(dump));
    ASSERT_EQ(replay.frames.size(), static_cast<size_t>(frames + 1));
    bool fired = false;
    for (size_t f = 0; f < replay.frames.size(); ++f)
        fired = fired || replay.frames[f]["mouseFire"].get<long long>() == 1;
    EXPECT_TRUE(fired) << "the left button fired in the menu";
    EXPECT_EQ(replay.frames[frames]["mouseFire"].get<long long>(), 0);
    EXPECT_EQ(replay.frames[frames]["timerInterval"].get<long long>(), 30);  // the menu runs
}

TEST(Window, NoDisplayEndsWithTheDisplayMessage) {
    std::string out = ScratchPath("out.txt");
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                          std::string(OBRANA_EXE) + " --nosound --frames 5 --data " +
                          OBRANA_TEST_DATA + " >" + out + " 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The reason and what to do, and nothing about display modes.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "obrana: no display could be opened (DISPLAY is not set; start the game in a "
              "desktop session, or use --headless for a run without a window)");
}

// A fatal error with the window open: the message is on standard error
// before the box shows, the box waits for the person at the window, and
// SIGTERM still ends the program while it waits.
TEST(Window, AFatalErrorsBoxGivesWayToSigterm) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    std::string errors = ScratchPath("stderr.txt");
    std::string status = ScratchPath("status.txt");
    std::string session = ScratchPath("session.sh");
    std::remove(errors.c_str());
    std::ofstream(session) << "env -u CI ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
                           << OBRANA_EXE << " --window --nosound --data " << ScratchPath("none")
                           << " 2>" << errors << " &\n"
                           << "game=$!\n"
                           << "for i in $(seq 100); do grep -q obrana: " << errors
                           << " && break; sleep 0.1; done\n"
                           << "sleep 1\n"  // the box is up and waits
                           << "kill -TERM $game\n"
                           << "wait $game; echo $? >" << status << "\n";
    int raw =
        std::system(("timeout 60 xvfb-run -a -s '-screen 0 800x600x24' sh " + session).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    std::ifstream in(status);
    int gameStatus = -1;
    in >> gameStatus;
    EXPECT_EQ(gameStatus, 128 + 15) << "the box did not wait, or SIGTERM did not end it";
    std::ifstream err(errors);
    std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(text.rfind("obrana: Cannot read the game file \"back/logo.bmp\"", 0), 0u) << text;
}
