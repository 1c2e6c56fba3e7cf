// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run headless: start-up, intro, menu, Escape and the
// command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"

namespace {

// True when the frame's calls include one of this kind.
bool HasCall(const Json& frame, const std::string& kind) {
    for (const Json& call : frame["calls"])
        if (call[0] == kind) return true;
    return false;
}

const Json* FirstCall(const Json& frame, const std::string& kind) {
    for (const Json& call : frame["calls"])
        if (call[0] == kind) return &call;
    return nullptr;
}

std::string RunForOutput(const std::string& args, int& status) {
    std::string out = ScratchPath("out.txt");
    int raw = std::system((std::string(OBRANA_EXE) + " " + args + " >" + out + " 2>&1").c_str());
    status = WEXITSTATUS(raw);
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Startup, StartUpStateAndTheThirteenIntroAlphas) {
    ProgramRun run = RunBinary("", 14, "--trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), 15u);
    const Json& start = run.frames[0];
    EXPECT_EQ(start["frame"].get<long long>(), 0);
    EXPECT_EQ(start["shipX"].get<long long>(), 200);
    EXPECT_EQ(start["shipY"].get<long long>(), 350);
    EXPECT_EQ(start["level"].get<long long>(), 1);
    EXPECT_EQ(start["bombs"].get<long long>(), 4);
    EXPECT_EQ(start["menuChoice"].get<long long>(), 13);
    EXPECT_EQ(start["shipLife"].get<long long>(), 0);
    EXPECT_EQ(start["attackTime"].get<long long>(), 0);
    EXPECT_EQ(start["timerInterval"].get<long long>(), 10);
    EXPECT_EQ(start["starField"].size(), 30u);
    // Start-up loads the logo, sets the timer and starts the music, in order.
    std::vector<std::string> kinds;
    for (const Json& call : start["calls"]) kinds.push_back(call[0].get<std::string>());
    const std::vector<std::string> expected = {"playArea", "cursor", "load", "random"};
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 4), expected);
    EXPECT_EQ(kinds.back(), "music");

    const int alphas[13] = {255, 295, 335, 375, 415, 455, 395, 335, 275, 215, 155, 95, 35};
    for (int f = 0; f <= 12; ++f) {
        const Json* draw = FirstCall(run.frames[f], "rotated");
        ASSERT_NE(draw, nullptr) << "frame " << f;
        EXPECT_EQ((*draw)[8].get<long long>(), alphas[f]) << "frame " << f;
        EXPECT_EQ(run.frames[f]["introActive"].get<long long>(), f < 12 ? 1 : 0);
    }
    // The menu is set up in the first frame after the intro.
    EXPECT_EQ(run.frames[12]["menuSetupPending"].get<long long>(), 1);
    EXPECT_EQ(run.frames[13]["menuSetupPending"].get<long long>(), 0);
    EXPECT_EQ(run.frames[13]["timerInterval"].get<long long>(), 30);
    EXPECT_EQ(run.frames[13]["attackTime"].get<long long>(), 5000);
    // The star field comes from the fixed start seed: the same on every run.
    ProgramRun again = RunBinary("", 1);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(start["starField"][i]["x"].get<long long>(),
                  again.frames[0]["starField"][i]["x"].get<long long>());
}

TEST(Menu, SelectionConfirmationAndQuit) {
    ProgramRun run = RunBinary(
        "15 hold down\n"
        "16 hold up down   # both: quit wins\n"
        "17 hold up\n"
        "18 hold\n"
        "19 hold bomb\n"
        "20 hold\n",
        21, "--trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.frames[15]["menuChoice"].get<long long>(), 14);
    EXPECT_EQ(run.frames[16]["menuChoice"].get<long long>(), 14);
    EXPECT_EQ(run.frames[17]["menuChoice"].get<long long>(), 13);
    // The selected entry is drawn large, the other small.
    const Json& menu = run.frames[17];
    int large = 0;
    for (const Json& call : menu["calls"])
        if (call[0] == "rotated" && call[5].get<long long>() == 250)
            large = static_cast<int>(call[2].get<long long>());
    EXPECT_EQ(large, 13);
    // Confirming draws and presents nothing; the level starts in the next frame.
    EXPECT_EQ(run.frames[19]["menuActive"].get<long long>(), 0);
    EXPECT_EQ(run.frames[19]["bannerAlpha"].get<long long>(), 1);
    EXPECT_FALSE(HasCall(run.frames[19], "flip"));
    EXPECT_FALSE(HasCall(run.frames[19], "close"));

    ProgramRun quit = RunBinary("15 hold down\n16 hold bomb\n", 100, "--trace");
    ASSERT_EQ(quit.status, 0) << quit.errors;
    ASSERT_EQ(quit.frames.size(), 17u);  // the program ended after the 16th frame
    EXPECT_TRUE(HasCall(quit.frames[16], "close"));
}

TEST(Escape, DuringTheIntroTheIntroRunsOn) {
    ProgramRun run = RunBinary("3 key escape\n", 16, "--trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Json& f3 = run.frames[3];
    // The key handler's menu frame comes first in frame 3's calls: music
    // stop, set-up at 30 ms, and the menu presented.
    EXPECT_EQ(f3["calls"][0][0].get<std::string>(), "music");
    EXPECT_EQ(f3["calls"][0][1].get<std::string>(), "stop");
    EXPECT_EQ(f3["timerInterval"].get<long long>(), 30);
    EXPECT_EQ(f3["menuActive"].get<long long>(), 1);
    EXPECT_EQ(f3["menuSetupPending"].get<long long>(), 0);
    // The music's notify plays on after the stop.
    bool played = false;
    for (const Json& call : f3["calls"])
        played = played || (call[0] == "music" && call[1] == "play");
    EXPECT_TRUE(played);
    // The intro goes on to its end; its end asks for the menu set-up again,
    // so the menu follows as after any intro.
    EXPECT_EQ(f3["introActive"].get<long long>(), 1);
    EXPECT_EQ(run.frames[11]["introActive"].get<long long>(), 1);
    EXPECT_EQ(run.frames[12]["introActive"].get<long long>(), 0);
    EXPECT_TRUE(HasCall(run.frames[13], "load"));
    EXPECT_TRUE(HasCall(run.frames[13], "flip"));
}

TEST(Escape, InTheMenuDoesNothing) {
    ProgramRun run = RunBinary("15 key escape\n", 15, "--trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const Json& call : run.frames[15]["calls"]) EXPECT_NE(call[0].get<std::string>(), "music");
}

TEST(CommandLine, HelpVersionAndRefusals) {
    int status;
    std::string help = RunForOutput("--help", status);
    EXPECT_EQ(status, 0);
    for (const char* option :
         {"--window", "--scale", "--nosound", "--nomusic", "--soundfont", "--data", "--level",
          "--headless", "--frames", "--input", "--record", "--seed", "--dump-state", "--trace",
          "--screenshot", "--sound-volume", "--music-volume"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // As GNU programs write it: within 79 columns, with the controls of the
    // keyboard and the gamepad, the settings file and where problems go.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    for (const char* told : {"gamepad", "settings file", "Report problems at https://"})
        EXPECT_NE(help.find(told), std::string::npos) << told;
    const std::string version = RunForOutput("--version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version.rfind("obrana ", 0), 0u) << version;
    for (const char* line :
         {"\nCopyright (C) ",
          "\nLicense GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n",
          "\nThis is free software: you are free to change and redistribute it.\n"
          "There is NO WARRANTY, to the extent permitted by law.\n"})
        EXPECT_NE(version.find(line), std::string::npos) << line;

    // A value after '=' as in the next word, and "--" ending the options.
    struct Accepted {
        const char* args;
        size_t lines;  // of the state dump
    };
    const std::string dump = ScratchPath("words.jsonl");
    const Accepted accepted[] = {
        {"--frames=4", 5},
        {"--frames 6 --dump-from=3", 4},
        {"--frames=3 --", 4},
        {"--data=" OBRANA_TEST_DATA " --frames=2 --seed=9", 3},
    };
    for (const Accepted& a : accepted) {
        std::remove(dump.c_str());
        const std::string out =
            RunForOutput(std::string("--headless --dump-state=") + dump + " " + a.args, status);
        EXPECT_EQ(status, 0) << a.args << ": " << out;
        EXPECT_EQ(StateDump(dump).size(), a.lines) << a.args;
    }

    struct Refusal {
        const char* args;
        const char* named;
    };
    const Refusal refusals[] = {
        {"--bogus", "--bogus"},
        {"--frames x", "--frames"},
        {"--level 13", "--level"},
        {"--scale 0", "--scale"},
        {"--scale-mode stretch", "--scale-mode needs integer or fit"},
        {"--scale-mode", "--scale-mode needs integer or fit"},
        {"--screenshot 5", "--screenshot"},
        {"--trace", "--dump-state"},
        {"--trace-from 5", "--dump-state"},
        {"--trace-from x", "--trace-from"},
        {"--dump-from 5", "--dump-state"},
        {"--dump-from x", "--dump-from"},
        {"--sound-volume 101", "--sound-volume"},
        {"--music-volume -1", "--music-volume"},
        {"--scale=0", "--scale"},
        {"--frames=", "--frames"},
        {"--headless=yes", "--headless takes no value"},
        {"--bogus=1", "unknown option '--bogus'"},
        {"-- --frames 3", "'--frames' after \"--\""},
    };
    for (const Refusal& r : refusals) {
        std::string out = RunForOutput(std::string("--headless ") + r.args, status);
        EXPECT_EQ(status, 2) << r.args;
        EXPECT_NE(out.find(r.named), std::string::npos) << out;
    }
    ProgramRun bad = RunBinary("1 hold up\n2 hold sideways\n", 5);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("input.txt:2:"), std::string::npos) << bad.errors;
    EXPECT_NE(bad.errors.find("sideways"), std::string::npos) << bad.errors;
}

TEST(Files, AMissingPictureNamesTheFileAndEndsWithStatusOne) {
    int status;
    std::string out =
        RunForOutput(std::string("--headless --frames 3 --data ") + ScratchPath("nodata"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("\"back/logo.bmp\""), std::string::npos) << out;
}

// A missing picture and a missing tune end with the same message: the
// game's name of the file, the path tried, and what to do.
TEST(Files, EveryMissingDataFileEndsWithTheSameMessage) {
    namespace fs = std::filesystem;
    fs::path noTune = ScratchPath("notune");
    fs::remove_all(noTune);
    fs::copy(OBRANA_TEST_DATA, noTune, fs::copy_options::recursive);
    fs::remove(noTune / "back" / "hra.mid");
    struct Case {
        std::string data;
        const char* name;
        const char* path;
    };
    const Case cases[] = {{ScratchPath("nodata"), "back/logo.bmp", "/back/logo.bmp"},
                          {noTune.string(), "back/hra.mid", "/back/hra.mid"}};
    for (const Case& c : cases) {
        int status;
        std::string out = RunForOutput("--headless --frames 3 --data " + c.data, status);
        EXPECT_EQ(status, 1) << c.name;
        std::string firstLine = out.substr(0, out.find('\n'));  // the leak checker may add more
        EXPECT_EQ(firstLine,
                  "obrana: Cannot read the game file \"" + std::string(c.name) + "\" (tried " +
                      c.data + c.path +
                      "): the file does not exist. Reinstall the game, or give the folder of "
                      "its data with --data DIR.");
    }
}

TEST(Files, ABrokenLevelPictureStopsTheLevelStartNamingIt) {
    // A copy of the data folder whose gate picture is not a picture.
    namespace fs = std::filesystem;
    fs::path data = ScratchPath("data");
    fs::remove_all(data);
    fs::copy(OBRANA_TEST_DATA, data, fs::copy_options::recursive);
    std::ofstream(data / "back" / "vrata1.bmp") << "not a picture";
    ProgramRun run = RunBinary("20 hold bomb\n21 hold\n", 40, "--data " + data.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("\"back/vrata1.bmp\""), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("not a readable BMP"), std::string::npos) << run.errors;
    ASSERT_EQ(run.frames.size(), 21u);  // the menu's frames, then the level start stops
}

// A recording replays call for call; --trace-from 30 leaves the calls out of
// the lines before frame 30 and nothing else, --dump-from 50 the lines before
// frame 50.
TEST(Harness, ARecordingReplaysTheSameGame) {
    std::string recording = ScratchPath("recorded.txt");
    ProgramRun played = RunBinary(
        "3 key escape\n20 hold bomb\n21 hold left fire\n30 mouse 100 "
        "120\n31 press left\n33 release left\n40 hold\n",
        60, "--trace --seed 77 --record " + recording);
    ASSERT_EQ(played.status, 0) << played.errors;
    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(" seed 77"), std::string::npos) << text;
    ExpectReplaysAsRecorded(text, played.frames, "--trace");

    ProgramRun from30 = RunBinary(text, 60, "--trace-from 30");
    ASSERT_EQ(from30.status, 0) << from30.errors;
    ASSERT_EQ(from30.frames.size(), played.frames.size());
    for (size_t f = 0; f < played.frames.size(); ++f) {
        std::string line = played.frames.Line(f);
        if (f < 30) line = line.substr(0, line.find(",\"calls\":[")) + "}";
        EXPECT_EQ(from30.frames.Line(f), line) << "frame " << f;
    }

    ProgramRun from50 = RunBinary(text, 60, "--dump-from 50");
    ASSERT_EQ(from50.status, 0) << from50.errors;
    ASSERT_EQ(from50.frames.size(), played.frames.size() - 50);
    for (size_t f = 50; f < played.frames.size(); ++f) {
        const std::string line = played.frames.Line(f);
        EXPECT_EQ(from50.frames.Line(f - 50), line.substr(0, line.find(",\"calls\":[")) + "}")
            << "frame " << f;
    }
}

// Every press and release of every button is recorded and replays as it
// acted: any release ends the fire, so the middle one ends the left button's,
// and the left release that follows is recorded as well.
TEST(Harness, EveryMouseButtonRecordsAndReplaysAsItActed) {
    std::string recording = ScratchPath("recorded.txt");
    ProgramRun played = RunBinary(
        "20 mouse 100 120\n21 press left\n22 press middle\n23 release middle\n"
        "24 release left\n25 press right\n26 release right\n27 press left\n",
        30, "--record " + recording);
    ASSERT_EQ(played.status, 0) << played.errors;
    const int fire[] = {0, 1, 1, 0, 0, 0, 0, 1};
    for (int f = 20; f < 28; ++f)
        EXPECT_EQ(played.frames[f]["mouseFire"].get<long long>(), fire[f - 20]) << "frame " << f;
    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* line : {"\n22 press middle\n", "\n23 release middle\n", "\n24 release left\n",
                             "\n26 release right\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    ExpectReplaysAsRecorded(text, played.frames);
}

// The menu's first frame, pixel for pixel (compared as decoded pixels, so
// that another PNG encoder's bytes would do): the sky, the walls and the
// buttons are the game's own pictures, painted by the build, and their
// pixels are the same on every machine.
TEST(Harness, Screenshots) {
    const std::string png = ScratchPath("menu.png");
    Rgb shot;
    ASSERT_EQ(ScreenAfter("", 14, "", "menu.png", shot), "");
    uint64_t hash = 14695981039346656037ull;  // FNV-1a of the red, green, blue bytes
    for (uint32_t pixel : shot.pixels)
        for (int shift = 16; shift >= 0; shift -= 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    EXPECT_EQ(hash, 0x3f9345849e109cb0ull)
        << "the menu's pixels are not what they were: see " << png;
}

// Escape during a level keeps the level number and sets the menu up again in
// keyboard steering on the full screen; play then restarts that level from
// its beginning with every level picture reloaded.
TEST(Escape, DuringALevelKeepsTheLevelAndPlayReloadsIt) {
    ProgramRun run = RunBinary(
        "20 hold bomb\n21 hold toggle\n22 hold\n"
        "30 key escape\n"
        "31 hold bomb\n32 hold\n",
        33, "--level 3 --trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.frames[21]["mouseMode"].get<long long>(), 1);
    const Json& esc = run.frames[30];
    EXPECT_EQ(esc["level"].get<long long>(), 3);
    EXPECT_EQ(esc["menuActive"].get<long long>(), 1);
    EXPECT_EQ(esc["mouseMode"].get<long long>(), 0);
    EXPECT_EQ(esc["levelLoadPending"].get<long long>(), 1);
    EXPECT_EQ(esc["timerInterval"].get<long long>(), 30);
    EXPECT_EQ(esc["playArea"].dump(), "[0,0,640,480]");
    EXPECT_EQ(esc["attackTime"].get<long long>(), 5000);
    // The menu frame comes first among the calls: the cursor hidden, then
    // the set-up.
    bool hidden = false;
    for (const Json& call : esc["calls"])
        hidden = hidden || (call[0] == "cursor" && call[1] == "none");
    EXPECT_TRUE(hidden);
    // Confirmed in frame 31; frame 32 restarts level 3 with the level load.
    const Json& again = run.frames[32];
    EXPECT_EQ(again["level"].get<long long>(), 3);
    EXPECT_EQ(again["attackTime"].get<long long>(), 4999);
    EXPECT_EQ(again["playArea"].dump(), "[85,1,470,470]");
    EXPECT_EQ(again["levelLoadPending"].get<long long>(), 0);
    int loads = 0;
    for (const Json& call : again["calls"])
        if (call[0] == "load") ++loads;
    EXPECT_EQ(loads, 3 + 5 + 1 + 15);
}
