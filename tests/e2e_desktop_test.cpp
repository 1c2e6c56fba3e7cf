// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop side of the real window on a virtual X display without a
// window manager: a quick key tap between two frames, the full-screen
// picture as the X server shows it, and the screenshot key.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RegexQuoted(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs a shell script on a new virtual X display of the given size.
int RunOnDisplay(const std::string& session, const std::string& size = "800x600") {
    std::string file = ScratchPath("session.sh");
    std::ofstream(file) << session;
    int raw = std::system(("xvfb-run -a -s '-screen 0 " + size + "x24' sh " + file).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The program in the background with the leak checker off (the X libraries
// that SDL loads leave allocations it cannot name), then waiting for its
// window and for the intro to end.
std::string StartGame(const std::string& options, const std::string& out) {
    return std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") + OBRANA_EXE +
           " --nosound --data " + OBRANA_TEST_DATA + " " + options + " >" + out + " 2>" +
           ScratchPath("stderr.txt") +
           " &\n"
           "game=$!\n"
           "timeout 20 xdotool search --sync --name '^Obrana$' >/dev/null\n";
}

// Waits (at most 60 s) until the state dump holds `frames` frames: a loaded
// machine or a sanitizer build may start and run more slowly.
std::string WaitForFrames(const std::string& dump, int frames) {
    return "for i in $(seq 600); do [ \"$(wc -l < " + dump + " 2>/dev/null || echo 0)\" -ge " +
           std::to_string(frames) + " ] && break; sleep 0.1; done\n";
}

// A dump of the X display by xwd: 24-bit TrueColor in 32-bit pixels (which
// xwd may call 24 bits a pixel, as it does with a second client on the display).
bool ReadXwd(const std::string& path, Rgb& out, std::string& why) {
    const std::string data = ReadText(path);
    auto word = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (data.size() < 100) return why = "too short", false;
    const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                   bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || bytesPerLine < width * 4)
        return why = "not 32 bits a pixel", false;
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (data.size() < start + static_cast<size_t>(bytesPerLine) * height) return why = "cut", false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start +
                            y * bytesPerLine + x * 4;
            const uint32_t v = byteOrder == 0
                                   ? uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]
                                   : uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            out.pixels[static_cast<size_t>(y) * width + x] = v & 0xFFFFFF;
        }
    return true;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A key pressed and let go within a millisecond, between two menu frames
// (30 ms apart), still selects the quit entry; the recording holds what the
// game sampled and replays to the same states.
TEST(Desktop, AQuickTapBetweenTwoFramesReachesTheGame) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    const int frames = 150;
    std::string dump = ScratchPath("tap.jsonl");
    std::string recording = ScratchPath("tap.txt");
    std::string session = StartGame("--window --frames " + std::to_string(frames) +
                                        " --dump-state " + dump + " --record " + recording,
                                    ScratchPath("stdout.txt")) +
                          WaitForFrames(dump, 40) +  // the menu runs from frame 13 on
                          "xdotool mousemove 400 300 keydown --delay 1 Down keyup Down\n"
                          "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(ScratchPath("stderr.txt"));

    const std::string script = ReadText(recording);
    EXPECT_TRUE(std::regex_search(script, std::regex("\\n[0-9]+ hold down\\n[0-9]+ hold\\n")))
        << script;
    ProgramRun replay = ExpectReplaysAsRecorded(script, StateDump(dump));
    ASSERT_EQ(replay.frames.size(), static_cast<size_t>(frames + 1));
    EXPECT_EQ(replay.frames[frames]["menuChoice"].get<long long>(), 14) << "quit is selected";
}

// Full screen on a display of 1400 x 1050 with no window manager: the X
// server shows the 640 x 480 screen whole at twice its size (1280 x 960),
// centred, black around it (no row cut off at the top), though only the
// rows that changed were sent after the first frame. F12 meanwhile writes the same picture into the
// pictures folder of user-dirs.dirs, names the file with its whole path on standard error and
// shows that it did in a note over the bottom of the picture, never in the picture written.
// The game is paused from frame 40 on, so the picture stands still. The
// first start also writes the settings file.
TEST(Desktop, FullScreenWithoutWindowManagerIsCentredAndF12WritesIt) {
    if (!Have("xvfb-run") || !Have("xdotool") || !Have("xwd"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and xwd (Debian packages xvfb xdotool x11-apps)";
    std::string home = ScratchPath("home");
    std::string pictures = home + "/Obrázky";
    ASSERT_EQ(std::system(("rm -rf '" + home + "' && mkdir -p '" + pictures + "/.'").c_str()), 0);
    std::ofstream(home + "/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                               "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n";
    std::string input = ScratchPath("pause.txt");
    std::ofstream(input) << "20 hold bomb\n21 hold\n40 hold pause\n41 hold\n";
    std::string out = ScratchPath("stdout.txt");
    std::string xwd = ScratchPath("display.xwd");
    std::string dump = ScratchPath("pause.jsonl");
    std::string session =
        "export HOME='" + home + "' XDG_CONFIG_HOME='" + home + "'\n" +
        StartGame("--frames 220 --input " + input + " --dump-state " + dump, out) +
        WaitForFrames(dump, 100) +  // paused, the banner faded in
        "xwd -root -silent -out " + xwd +
        "\n"
        "xdotool key F12\n"
        "sleep 1\n"
        "xwd -root -silent -out " +
        xwd +
        ".note\n"
        "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session, "1400x1050"), 0) << ReadText(ScratchPath("stderr.txt"));

    // Every message on standard error, the file by its absolute path.
    EXPECT_EQ(ReadText(out), "");
    const std::string said = ReadText(ScratchPath("stderr.txt"));
    std::smatch named;
    ASSERT_TRUE(
        std::regex_search(said, named,
                          std::regex("(?:^|\\n)obrana: screenshot (" + RegexQuoted(pictures) +
                                     "/obrana-[0-9]{8}-[0-9]{6}\\.png)\\n")))
        << said;
    Rgb shot, display;
    ASSERT_TRUE(ReadPng(named[1], shot)) << named[1];
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    std::string why;
    ASSERT_TRUE(ReadXwd(xwd, display, why)) << why;
    ASSERT_EQ(display.width, 1400);
    ASSERT_EQ(display.height, 1050);
    const int left = (1400 - 1280) / 2, top = (1050 - 960) / 2;
    long differ = 0, lit = 0, border = 0;
    for (int y = 0; y < 1050; ++y)
        for (int x = 0; x < 1400; ++x) {
            const bool inside = x >= left && x < left + 1280 && y >= top && y < top + 960;
            const uint32_t seen = display.At(x, y);
            if (!inside) {
                border += seen != 0;
                continue;
            }
            differ += seen != shot.At((x - left) / 2, (y - top) / 2);
            lit += y < top + 32 && seen != 0;
        }
    EXPECT_EQ(differ, 0) << "pixels of the centred screen unlike the screenshot";
    EXPECT_EQ(border, 0) << "pixels of the border that are not black";
    EXPECT_GT(lit, 1280 * 32 / 2) << "the top 16 rows are shown";
    // The note over the shown picture: only in the bottom rows.
    Rgb noted;
    ASSERT_TRUE(ReadXwd(xwd + ".note", noted, why)) << why;
    long above = 0, below = 0;
    for (int y = top; y < top + 960; ++y)
        for (int x = left; x < left + 1280; ++x)
            (y < top + 2 * 440 ? above : below) += noted.At(x, y) != display.At(x, y);
    EXPECT_EQ(above, 0) << "the note reaches above the bottom of the picture";
    EXPECT_GT(below, 1280 * 8) << "no note over the bottom of the picture";
    // The first start in a window wrote the settings file, at the defaults.
    const std::string settings = ReadText(home + "/obrana/obrana.ini");
    EXPECT_NE(settings.find("\n# fire = Space\n"), std::string::npos) << settings;
    // Each was written beside its place and renamed into it: nothing else is left.
    EXPECT_EQ(Names(pictures), std::vector<std::string>{fs::path(named[1].str()).filename()});
    EXPECT_EQ(Names(home + "/obrana"), std::vector<std::string>{"obrana.ini"});
}

// Full screen on displays where whole-number steps leave much unused: the
// picture fills the height, each screen pixel widened by the whole step and
// the fraction mixed linearly between pixel centres, in 256ths, along the
// rows and then down the columns. Checked pixel by pixel against the screen
// as the game drew it (a screenshot of the same paused frame).
TEST(Desktop, FullScreenFitFillsTheHeightSharply) {
    if (!Have("xvfb-run") || !Have("xwd")) GTEST_SKIP() << "needs xvfb-run and xwd";
    struct Case {
        int width, height;
        const char* options;
        int shownWidth, whole;
    } cases[] = {
        {1366, 768, "", 1024, 1},                    // by default: 288 of 768 rows unused
        {1920, 1080, "--scale-mode fit ", 1440, 2},  // asked for: only 120 unused
    };
    const std::string input = ScratchPath("pause.txt");
    std::ofstream(input) << "20 hold bomb\n21 hold\n40 hold pause\n41 hold\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string shot = ScratchPath("shot.png"), xwd = ScratchPath("display.xwd");
        const std::string dump = ScratchPath("fit.jsonl");
        const std::string session =
            "export HOME='" + ScratchPath("home") + "'\n" +
            StartGame(std::string("--no-config ") + c.options + "--frames 200 --input " + input +
                          " --dump-state " + dump + " --screenshot 100:" + shot,
                      ScratchPath("out.txt")) +
            WaitForFrames(dump, 120) + "xwd -root -silent -out " + xwd + "\nwait $game\n";
        ASSERT_EQ(RunOnDisplay(session, std::to_string(c.width) + "x" + std::to_string(c.height)),
                  0)
            << ReadText(ScratchPath("stderr.txt"));
        Rgb screen, display;
        std::string why;
        ASSERT_TRUE(ReadPng(shot, screen));
        ASSERT_TRUE(ReadXwd(xwd, display, why)) << why;
        const int w = c.shownWidth, h = c.height, k = c.whole;
        const int left = (c.width - w) / 2;
        // The two pixels of the screen widened k times that a shown pixel lies
        // between, and the weight of the second.
        auto between = [k](int i, int shown, int size, int& a, int& b, int& weight) {
            double at = (i + 0.5) * size * k / shown - 0.5;
            at = std::min(std::max(at, 0.0), size * k - 1.0);
            const int below = static_cast<int>(at);
            a = below / k;
            b = std::min(below + 1, size * k - 1) / k;
            weight = a == b ? 0 : static_cast<int>(std::lround((at - below) * 256));
        };
        auto mix = [](uint32_t p, uint32_t q, int weight) {
            uint32_t out = 0;
            for (int shift : {0, 8, 16}) {
                const int x = (p >> shift) & 255, y = (q >> shift) & 255;
                out |= static_cast<uint32_t>((x * (256 - weight) + y * weight + 128) >> 8) << shift;
            }
            return out;
        };
        long differ = 0, border = 0;
        for (int y = 0; y < h; ++y) {
            int ya, yb, yw;
            between(y, h, 480, ya, yb, yw);
            for (int x = 0; x < c.width; ++x) {
                if (x < left || x >= left + w) {
                    border += display.At(x, y) != 0;
                    continue;
                }
                int xa, xb, xw;
                between(x - left, w, 640, xa, xb, xw);
                const uint32_t upper = mix(screen.At(xa, ya), screen.At(xb, ya), xw);
                const uint32_t lower = mix(screen.At(xa, yb), screen.At(xb, yb), xw);
                differ += display.At(x, y) != mix(upper, lower, yw);
            }
        }
        EXPECT_EQ(differ, 0) << "shown pixels unlike the rule";
        EXPECT_EQ(border, 0) << "pixels beside the picture that are not black";
    }
}

// The window as the player left it: moved, resized, full screen and back
// with F11 twice, then closed; the next start opens it there, that size and
// not full screen. A --scale too large for the display is made to fit.
TEST(Desktop, TheWindowOpensAsItWasLeft) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    const std::string state = ScratchPath("state"), geometry = ScratchPath("geometry.txt");
    fs::remove_all(state);
    const std::string dump = ScratchPath("window.jsonl");
    auto start = [&](const std::string& options) {
        return "export XDG_STATE_HOME='" + state + "'\n" +
               StartGame(options + " --dump-state " + dump, ScratchPath("out.txt")) +
               "win=$(xdotool search --name '^Obrana$' | head -1)\n" + WaitForFrames(dump, 5);
    };
    const std::string first = start("--window --scale 1") +
                              "xdotool windowmove --sync $win 50 40\n"
                              "xdotool windowsize --sync $win 800 600\n"
                              "xdotool windowfocus --sync $win key F11; sleep 0.5\n"
                              "xdotool key F11; sleep 0.5\n"
                              "kill $game; wait $game; true\n";
    ASSERT_EQ(RunOnDisplay(first, "1280x1024"), 0) << ReadText(ScratchPath("stderr.txt"));
    const std::string kept = ReadText(state + "/obrana/window.ini");
    EXPECT_EQ(kept,
              "# The window as it was left; Obrana writes this file itself.\n[window]\n"
              "fullscreen = no\nmaximised = no\nx = 50\ny = 40\nwidth = 800\nheight = 600\n");

    struct Case {
        const char* options;
        const char* seen;  // xdotool's geometry of the window
    } cases[] = {
        {"", "X=50\nY=40\nWIDTH=800\nHEIGHT=600\n"},
        {"--scale 3", "WIDTH=1280\nHEIGHT=960\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string again = start(c.options) +
                                  "xdotool getwindowgeometry --shell $win | grep -v -e WINDOW=" +
                                  (*c.options ? " -e X= -e Y= -e SCREEN=" : " -e SCREEN=") + " > " +
                                  geometry + "\nkill $game; wait $game; true\n";
        ASSERT_EQ(RunOnDisplay(again, "1280x1024"), 0) << ReadText(ScratchPath("stderr.txt"));
        EXPECT_EQ(ReadText(geometry), c.seen);
    }
    EXPECT_NE(ReadText(ScratchPath("stderr.txt"))
                  .find("obrana: a window 3 times 640 x 480 does not fit the display (1280 x "
                        "1024); it is 2 times as large\n"),
              std::string::npos)
        << ReadText(ScratchPath("stderr.txt"));
}

// Another window taking the focus: the game stands still (no frame runs)
// with a banner over the top of its picture, and plays on when its window is
// active again, without the banner.
TEST(Desktop, TheGameStandsStillWithItsWindowInTheBackground) {
    if (!Have("xvfb-run") || !Have("xdotool") || !Have("xwd") || !Have("xclock"))
        GTEST_SKIP() << "needs xvfb-run, xdotool, xwd and xclock (Debian packages xvfb xdotool "
                        "x11-apps)";
    const std::string dump = ScratchPath("focus.jsonl"), counts = ScratchPath("counts.txt");
    const std::string still = ScratchPath("still.xwd"), again = ScratchPath("again.xwd");
    const std::string lines = "$(wc -l < " + dump + ")";
    const std::string session =
        "export HOME='" + ScratchPath("home") + "'\n" +
        StartGame("--no-config --window --scale 1 --dump-state " + dump, ScratchPath("out.txt")) +
        "win=$(xdotool search --name '^Obrana$' | head -1)\n" + WaitForFrames(dump, 20) +
        "xdotool windowfocus --sync $win; sleep 0.3\n"
        "xclock -geometry 60x60+735+535 & clock=$!\n"
        "other=$(timeout 20 xdotool search --sync --class xclock | head -1)\n"
        "xdotool windowfocus --sync $other; sleep 0.5\n"
        "a=" +
        lines + "; xwd -root -silent -out " + still + "; sleep 1; b=" + lines + "\n" +
        "xdotool windowfocus --sync $win\n" + "for i in $(seq 100); do [ " + lines +
        " -gt $((b + 10)) ] && break; sleep 0.1; done\n"
        "xwd -root -silent -out " +
        again + "\n" +
        "eval $(xdotool getwindowgeometry --shell $win)\n"
        "echo \"$a $b " +
        lines + " $X $Y\" > " + counts + "\n" + "kill $clock; kill $game; wait $game; true\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(ScratchPath("stderr.txt"));
    long a = 0, b = 0, c = 0;
    int left = 0, top = 0;  // the window's place on the display
    std::istringstream(ReadText(counts)) >> a >> b >> c >> left >> top;
    EXPECT_EQ(a, b) << "frames ran in the background";
    EXPECT_GT(c, b + 10) << "the game did not play on";
    // The banner: text in its colour across the top.
    auto lit = [&](const Rgb& picture) {
        long n = 0;
        for (int y = top + 8; y < top + 34; ++y)
            for (int x = left; x < left + 640; ++x) n += picture.At(x, y) == 0xF7F3EF;
        return n;
    };
    Rgb shown, back;
    std::string why;
    ASSERT_TRUE(ReadXwd(still, shown, why)) << why;
    ASSERT_TRUE(ReadXwd(again, back, why)) << why;
    EXPECT_GT(lit(shown), 20) << "no banner while the game stands still";
    EXPECT_EQ(lit(back), 0) << "the banner stays when the game plays on";
}

// The first start's settings file on a disk with no room for it: the game
// runs on, says so, and leaves no file behind, neither the settings file nor
// a part of it; with room, the whole file and nothing beside it.
TEST(Desktop, TheFirstStartsSettingsFileIsWholeOrAbsent) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (Debian package xvfb)";
    const std::string home = ScratchPath("home");
    const std::string folder = home + "/obrana";
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "with room" : "without room");
        fs::remove_all(home);
        fs::create_directories(folder);
        const std::string errors = ScratchPath("stderr.txt");
        // Standard error through a pipe, which the size limit does not hold.
        const std::string session =
            "{ ( " + std::string(room ? "" : "ulimit -f 0; trap '' XFSZ; ") + "XDG_CONFIG_HOME='" +
            home + "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy exec " + OBRANA_EXE +
            " --window --nosound --frames 5 --data " + OBRANA_TEST_DATA +
            " 2>&1 >/dev/null ); echo \"status $?\"; } | cat >" + errors + "\n";
        ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(errors);
        EXPECT_NE(ReadText(errors).find("status 0\n"), std::string::npos) << ReadText(errors);
        const std::string said = ReadText(errors);
        if (room) {
            EXPECT_EQ(Names(folder), std::vector<std::string>{"obrana.ini"});
            EXPECT_NE(ReadText(folder + "/obrana.ini").find("\n# gamepad_dead_zone = 50\n"),
                      std::string::npos);
        } else {
            EXPECT_NE(said.find("obrana: " + folder +
                                "/obrana.ini: cannot write the file; "
                                "nothing is left of it; the game runs on without it\n"),
                      std::string::npos)
                << said;
            EXPECT_EQ(Names(folder), std::vector<std::string>{});
        }
    }
}

// The player's gamepad mappings beside the settings file, as a window start
// reads them: a broken file is named once, with how many mappings were taken
// and how many lines refused, or why it cannot be read; the game runs on.
TEST(Desktop, ABrokenGamepadMappingsFileIsNamedOnce) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (Debian package xvfb)";
    const std::string home = ScratchPath("home");
    const std::string mappings = home + "/obrana/gamecontrollerdb.txt";
    std::string noise(100 * 1024, '\0');
    uint32_t state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    const struct {
        const char* what;
        std::string file;  // empty: a folder in its place
        std::string said;
    } cases[] = {
        {"100 KB of random bytes", noise, ": 0 mappings taken, "},
        {"bad lines after a good one",
         "03000000aa0000000100000001000000,Test Pad,a:b0,b:b1,platform:Linux,\n"
         "not a mapping\n\xff\xfe,\x01,\n",
         ": 1 mapping taken, 2 lines refused (the first at line 2); "},
        {"a folder", "", ": it is a folder, not a file; the gamepads keep SDL's own mappings\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directories(home + "/obrana");
        if (c.file.empty())
            fs::create_directory(mappings);
        else
            std::ofstream(mappings, std::ios::binary) << c.file;
        const std::string errors = ScratchPath("stderr.txt");
        const std::string session = "XDG_CONFIG_HOME='" + home +
                                    "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                                    OBRANA_EXE + " --window --nosound --frames 5 --data " +
                                    OBRANA_TEST_DATA + " 2>" + errors + " >/dev/null\n";
        ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(errors);
        const std::string said = ReadText(errors);
        const std::string named = "gamepad mappings file " + mappings;
        const size_t at = said.find(named);
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(named, at + 1), std::string::npos) << "named once: " << said;
        EXPECT_NE(said.find(named + c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("Could not allocate"), std::string::npos) << said;
    }
}

// A write that fails with the window open, on a disk with no room (the file
// size limit at 0): the message on standard error, then the box the fatal
// errors use, which waits for the person at the window (SIGTERM still ends
// the program while it waits).
TEST(Desktop, AWriteThatFailsInAWindowIsShownInTheBox) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (Debian package xvfb)";
    const std::string home = ScratchPath("home");
    const struct {
        const char* what;
        std::string options;
        std::string said;
    } cases[] = {
        {"the recording", "--record " + ScratchPath("replay.txt"),
         "obrana: cannot write the recording " + ScratchPath("replay.txt") + ": "},
        {"a screenshot", "--screenshot 3:" + ScratchPath("shot.png"),
         "obrana: cannot write the screenshot " + ScratchPath("shot.png") + ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directories(home + "/obrana");
        std::ofstream(home + "/obrana/obrana.ini") << "[obrana]\n";
        const std::string errors = ScratchPath("stderr.txt");
        const std::string pid = ScratchPath("pid.txt");
        const std::string status = ScratchPath("status.txt");
        std::remove(errors.c_str());
        std::remove(status.c_str());
        // Standard error through a pipe, which the size limit does not hold.
        const std::string session =
            "{ sh -c 'echo $$ >" + pid +
            "; ulimit -f 0; trap \"\" XFSZ; exec env -u CI XDG_CONFIG_HOME=" + home +
            " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + OBRANA_EXE +
            " --window --nosound --data " + OBRANA_TEST_DATA + " " + c.options +
            " 2>&1 >/dev/null'; echo $? >" + status + "; } | cat >" + errors + " &\n" +
            "for i in $(seq 100); do grep -q 'cannot write' " + errors +
            " && break; sleep 0.1; done\n"
            "sleep 1\n"  // the box is up and waits
            "kill -TERM $(cat " +
            pid +
            ")\n"
            // Not the pipe's end: the box's own process (SDL's on X11) holds
            // it until the display closes.
            "for i in $(seq 100); do [ -s " +
            status + " ] && break; sleep 0.1; done\n";
        ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(errors);
        EXPECT_EQ(ReadText(status), "143\n") << "the box did not wait: " << ReadText(errors);
        EXPECT_NE(ReadText(errors).find(c.said), std::string::npos) << ReadText(errors);
    }
}

// The settings file names keys by their labels on the player's layout: on a
// German keyboard "fire = Z" is the key that types z, where a US keyboard
// has Y, and "pause = Y" the one where it has Z. With the bomb moved to B,
// Enter still confirms in the menu. The recording holds the game's input
// states, so it replays the same on any layout.
TEST(Desktop, TheSettingsKeysAreTheLabelsOfThePlayersLayout) {
    if (!Have("xvfb-run") || !Have("xdotool") || !Have("setxkbmap"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and setxkbmap (Debian packages xvfb xdotool "
                        "x11-xkb-utils)";
    const int frames = 160;
    const std::string dump = ScratchPath("layout.jsonl");
    const std::string recording = ScratchPath("layout.txt");
    const std::string settings = ScratchPath("layout.ini");
    std::ofstream(settings) << "[controls]\nfire = Z\npause = Y\nbomb = B\n";
    const std::string session =
        "setxkbmap -layout de || exit 3\n" +
        StartGame("--window --frames " + std::to_string(frames) + " --config " + settings +
                      " --dump-state " + dump + " --record " + recording,
                  ScratchPath("stdout.txt")) +
        WaitForFrames(dump, 40) +  // the menu runs from frame 13 on
        "xdotool key --delay 50 Return\n" + WaitForFrames(dump, 70) +
        "xdotool keydown z; sleep 0.3; xdotool keyup z\n" + WaitForFrames(dump, 100) +
        "xdotool keydown y; sleep 0.3; xdotool keyup y\n"
        "wait $game\n";
    ASSERT_EQ(RunOnDisplay(session), 0) << ReadText(ScratchPath("stderr.txt"));

    const std::string script = ReadText(recording);
    const size_t confirm = script.find(" hold bomb\n");
    const size_t fire = script.find(" hold fire\n");
    const size_t pause = script.find(" hold pause\n");
    ASSERT_NE(confirm, std::string::npos) << "Enter confirms in the menu\n" << script;
    ASSERT_NE(fire, std::string::npos) << "the key labelled Z fires\n" << script;
    ASSERT_NE(pause, std::string::npos) << "the key labelled Y pauses\n" << script;
    EXPECT_LT(confirm, fire) << script;
    EXPECT_LT(fire, pause) << script;
    ProgramRun replay = ExpectReplaysAsRecorded(script, StateDump(dump));
    ASSERT_EQ(replay.frames.size(), static_cast<size_t>(frames + 1));
    EXPECT_EQ(replay.frames[frames]["menuActive"].get<long long>(), 0);
    EXPECT_EQ(replay.frames[frames]["paused"].get<long long>(), 1);
}
