// The real window: the program opens it on a virtual X display, runs the
// intro and the menu through the SDL back-end, and a live recording replays
// headless to the same states.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "run_program.h"

namespace {

bool HaveVirtualDisplay() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(Window, OpensRunsAndReplaysHeadlessToTheSameStates) {
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    std::string dump = ScratchPath("window.jsonl");
    std::string recording = ScratchPath("window.txt");
    // The X and GL drivers that SDL loads and unloads leave allocations the
    // leak checker cannot name; leaks are checked on every headless run.
    std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x600x24' " +
        std::string(OBRANA_EXE) + " --window --nosound --data " + OBRANA_TEST_DATA +
        " --frames 40 --dump-state " + dump + " --record " + recording + " 2>" +
        ScratchPath("stderr.txt");
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);

    std::ifstream in(recording);
    std::string script((std::istreambuf_iterator<char>(in)), {});
    ProgramRun replay = RunProgram(script, 40);
    ASSERT_EQ(replay.status, 0) << replay.errors;
    std::ifstream live(dump);
    size_t frame = 0;
    for (std::string line; std::getline(live, line); ++frame) {
        ASSERT_LT(frame, replay.frames.size());
        EXPECT_EQ(Json::parse(line).dump(), replay.frames[frame].dump()) << "frame " << frame;
    }
    EXPECT_EQ(frame, 41u);
    EXPECT_EQ(replay.frames[40]["timerInterval"].get<long long>(), 30);  // the menu runs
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
    EXPECT_NE(text.find("Display mode cannot be changed (640x480 16bit)"), std::string::npos)
        << text;
}
