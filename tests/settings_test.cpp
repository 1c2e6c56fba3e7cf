// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file obrana.ini under XDG_CONFIG_HOME, read through the
// command-line parser: the options the game ends up with, and what it says
// about lines it cannot use.
#include "platform/sdl/settings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/system.h"

namespace {

// What the game ends up with; the defaults unless a case says otherwise.
struct Expected {
    // The reverse of the file's "fullscreen" setting: "fullscreen = no" makes it true.
    bool window = false;
    // 0 stands for "auto"; a fixed scale is 1 to 16.
    int scale = 0;
    ScaleMode scaleMode = ScaleMode::Automatic;
    bool noSound = false;
    bool noMusic = false;
    int soundVolume = 100;
    int musicVolume = 100;
    std::string soundfont;
    int deadZone = 50;
    std::vector<int> fireKeys;  // none: the game's own
    // Expected true only in the row that leaves the file out; a file that exists but cannot be
    // used does not count as missing.
    bool missing = false;
};

// One row of the table below: a settings file and a command line go in, the resulting options and
// the text on standard error are checked.
struct Case {
    // Names the row in a failure's trace.
    const char* what;
    std::optional<std::string> file;  // none: there is no settings file
    std::vector<std::string> args;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    void (*change)(Expected&);  // how the options differ from the defaults
    std::string said;           // a part of what is said on standard error; empty: nothing
};

// Points XDG_CONFIG_HOME at a folder made anew for each test, so that the parser finds the file a
// test writes there and not the player's own. Parse runs the real command-line parser on it and
// hands back what went to standard error.
class Settings : public ::testing::Test {
   protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("obrana-settings-" + std::to_string(::getpid()));
        // Clears what a run with the same process id may have left when it ended before TearDown.
        std::filesystem::remove_all(folder_);
        // The tests write the file through std::ofstream, which makes no folders.
        std::filesystem::create_directories(folder_ / "obrana");
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string File() const { return (folder_ / "obrana" / "obrana.ini").string(); }

    // Parses the command line "obrana ARGS..." and returns what it said.
    std::string Parse(const std::vector<std::string>& args, Options& o) {
        // Owns the text that argv points into. It has to be complete before the pointers are
        // taken, as a growing vector may move its strings.
        std::vector<std::string> words{"obrana"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        ::testing::internal::CaptureStderr();
        // Expected for every command line here, those with bad settings lines included: such lines
        // are reported but do not stop the parse.
        EXPECT_EQ(ReadOptions(static_cast<int>(argv.size()), argv.data(), o), -1);
        return ::testing::internal::GetCapturedStderr();
    }

    std::filesystem::path folder_;
};

TEST_F(Settings, FileAndCommandLineGiveTheOptions) {
    // For rows where the options must stay at their defaults, because the setting is refused or
    // the file is not read.
    auto same = [](Expected&) {};
    // The rows pin down a few rules: the command line wins over the file, a later good line wins
    // over an earlier one, and a refused line leaves the value as it was, so "scale_mode =
    // stretch" is reported as having no effect and the lines after it still count. Line numbers
    // start at 1 and include blank lines and comments. A file that is no settings file at all gets
    // one message instead of one for each line.
    const Case cases[] = {
        {"every setting good",
         "# a comment\n"
         "[display]\nfullscreen = no\nscale = 3\n"
         "[sound]\nsound = off\nmusic = off\nsound_volume = 70\nmusic_volume = 40\n"
         "soundfont = /usr/share/sounds/sf2/TimGM6mb.sf2\n"
         "[controls]\nfire = Left Ctrl, Space, keypad 0\ngamepad_dead_zone = 25\n",
         {},
         [](Expected& e) {
             e.window = true;
             e.scale = 3;
             e.noSound = e.noMusic = true;
             e.soundVolume = 70;
             e.musicVolume = 40;
             e.soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
             e.deadZone = 25;
             // In the order the file lists them, and "keypad 0" is found though SDL writes the
             // name with a capital.
             e.fireKeys = {SDLK_LCTRL, SDLK_SPACE, SDLK_KP_0};
         },
         ""},
        {"the command line goes over the file",
         "[display]\nfullscreen = no\nscale = 3\n",
         {"--fullscreen", "--scale", "2"},
         [](Expected& e) { e.scale = 2; },
         ""},
        {"a bad value keeps its default, the next line still counts",
         "[display]\nscale = huge\nfullscreen = no\n",
         {},
         [](Expected& e) { e.window = true; },
         "obrana.ini:2: scale = \"huge\" should be auto or a number from 1 to 16"},
        {"the scale mode, and the command line over it",
         "[display]\nscale_mode = integer\n",
         {"--scale-mode", "fit"},
         [](Expected& e) { e.scaleMode = ScaleMode::Fit; },
         ""},
        {"a scale mode of neither kind keeps the default",
         "[display]\nscale_mode = fit\nscale_mode = stretch\n",
         {},
         same,
         "obrana.ini:3: scale_mode = \"stretch\" should be integer or fit"},
        {"a volume out of range", "[sound]\nmusic_volume = 140\n", {}, same, ":2: music_volume"},
        {"an unknown key is left out",
         "[display]\nzoom = 2\nscale = 2\n",
         {},
         [](Expected& e) { e.scale = 2; },
         "obrana.ini:2: [display] zoom: no such setting"},
        {"a key SDL does not know keeps the game's keys",
         "[controls]\nfire = Space, Nokey\n",
         {},
         same,
         ":2: fire = \"Space, Nokey\" names \"Nokey\""},
        {"Escape cannot be bound",
         "[controls]\n\nfire = Escape\n",
         {},
         same,
         ":3: fire = \"Escape\""},
        {"keys by their labels: letters either case, a character, SDL's names",
         "[controls]\nfire = Z, \xC4\x9B, return\n",
         {},
         [](Expected& e) {
             // The file's capital Z becomes SDL's key code for the letter, which is the lower-case
             // character. The bytes C4 9B are the UTF-8 form of U+011B, and the code point is the
             // key code.
             e.fireKeys = {'z', 0x11B, SDLK_RETURN};
         },
         ""},
        {"F12 cannot be bound", "[controls]\nfire = f12\n", {}, same, ":2: fire = \"f12\""},
        {"four keys are too many",
         "[controls]\nfire = A, B, C, D\n",
         {},
         same,
         "at most three keys"},
        {"a missing file gives the defaults",
         std::nullopt,
         {},
         [](Expected& e) { e.missing = true; },
         ""},
        {"a long comment is one line, whatever its length",
         "[display]\n# " + std::string(300, 'x') + " scale = 7\nfullscreen = no\n",
         {},
         [](Expected& e) { e.window = true; },
         ""},
        {"a long value is read whole",
         "[sound]\nsoundfont = /" + std::string(400, 'd') + "/a.sf2\n",
         {},
         [](Expected& e) { e.soundfont = "/" + std::string(400, 'd') + "/a.sf2"; },
         ""},
        {"a long line that is no setting is named by its own number",
         "[display]\n" + std::string(300, 'x') + "\nscale = 2\n",
         {},
         [](Expected& e) { e.scale = 2; },
         "obrana.ini:2: \"" + std::string(80, 'x') + "...\" is not a setting"},
        {"an indented line is a line of its own",
         "[display]\nscale = 2\n  fullscreen = no\n\tscale = 3\n",
         {},
         [](Expected& e) {
             // Neither indented line is taken as a continuation of "scale = 2": the first turns
             // fullscreen off, and the second, indented by a tab, puts 3 over the 2.
             e.window = true;
             e.scale = 3;
         },
         ""},
        {"a ; or # in a value is part of it, a ; line is a comment",
         "[sound]\nsoundfont = /fonts/a ;b #c.sf2\n; music = off\n",
         {},
         [](Expected& e) { e.soundfont = "/fonts/a ;b #c.sf2"; },
         ""},
        {"Windows line ends and a byte-order mark",
         "\xEF\xBB\xBF[display]\r\nscale = 4\r\n",
         {},
         [](Expected& e) { e.scale = 4; },
         ""},
        {"an escape sequence in a value is written as bytes, cut short",
         "[display]\n\nscale = \x1b]0;owned\x07" + std::string(200, 'z') + "\n",
         {},
         same,
         ":3: scale = \"\\x1B]0;owned\\x07" + std::string(70, 'z') + "...\" should be auto"},
        {"escapes in a section and a key name",
         "[contr\x1bols]\nup = K\n[controls]\nup = K, \x9b"
         "2J\n",
         {},
         same,
         ":2: [contr\\x1Bols] up: no such setting"},
        {"a NUL byte: the usual file is no settings file, the defaults are kept",
         std::string("[display]\nscale = 2\n") + '\0' + "\n",
         {},
         same,
         "obrana.ini is not a settings file: line 3 holds a NUL byte, so it is no text (a "
         "picture, a program or an archive); the settings are the defaults\n"},
        {"JSON is no settings file",
         "{\"display\": {\"scale\": 2}}\n",
         {},
         same,
         "obrana.ini is not a settings file: it is JSON"},
        {"nor a JSON array, though it starts with [",
         "\n[\n  {\"scale\": 2}\n]\n",
         {},
         same,
         "obrana.ini is not a settings file: it is JSON"},
        {"a [section] is not JSON",
         "[display]\nscale = 2\n",
         {},
         [](Expected& e) { e.scale = 2; },
         ""},
        {"a text without one section or setting is no settings file",
         "Obrana\n\nDefend the gate\n",
         {},
         same,
         "obrana.ini is not a settings file: none of its 2 lines is a [section] or a name = value "
         "setting; the settings are the defaults\n"},
        {"every bad line told, in the file's order",
         "[display]\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i < 30; ++i)
                     lines += i == 15 ? "scale = 99\n" : "word " + std::to_string(i) + "\n";
                 return lines;
             }() +
             "[sound]\nmusic = loud\nscale = 5\n[display]\nscale = 5\n",
         {},
         [](Expected& e) { e.scale = 5; },
         [this] {
             // Builds the whole expected text, with the full path from File(). As it is searched
             // for in one piece, a message that is dropped, added in between or out of order fails
             // the row.
             std::string said;
             for (int i = 0; i < 30; ++i)
                 said += "obrana: " + File() + ":" + std::to_string(i + 2) +
                         (i == 15 ? ": scale = \"99\" should be auto or a number from 1 to 16; "
                                    "the default, auto, is used\n"
                                  : ": \"word " + std::to_string(i) +
                                        "\" is not a setting (a line is [section], name = value "
                                        "or a # comment); it is left out\n");
             return said + "obrana: " + File() +
                    ":33: music = \"loud\" should be on or off; the default, on, is used\n" +
                    "obrana: " + File() + ":34: [sound] scale: no such setting; it is left out\n";
         }()},
        {"a headless run reads none", "[display]\nscale = 3\n", {"--headless"}, same, ""},
        {"--no-config reads none", "[display]\nscale = 3\n", {"--no-config"}, same, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the row without a file would find the one from the row before.
        std::filesystem::remove(File());
        // Writes the string by its size, so the NUL byte of one row reaches the file, and in
        // binary, so "\r\n" stays as given. The stream closes with the statement, before Parse
        // opens the file.
        if (c.file) std::ofstream(File(), std::ios::binary) << *c.file;
        // Fresh for each row, so no option carries over from the one before.
        Options o;
        const std::string said = Parse(c.args, o);
        Expected e;
        c.change(e);
        EXPECT_EQ(o.window, e.window);
        EXPECT_EQ(o.scale, e.scale);
        EXPECT_EQ(o.scaleMode, e.scaleMode);
        EXPECT_EQ(o.noSound, e.noSound);
        EXPECT_EQ(o.noMusic, e.noMusic);
        EXPECT_EQ(o.soundVolume, e.soundVolume);
        EXPECT_EQ(o.musicVolume, e.musicVolume);
        EXPECT_EQ(o.soundfont, e.soundfont);
        EXPECT_EQ(o.gamepadDeadZone, e.deadZone);
        // Index 4 is the fire key's state, the one that the "fire" rows set. An empty list means
        // that the game's own keys stay.
        EXPECT_EQ(o.boundKeys[4], e.fireKeys);
        EXPECT_EQ(o.settingsMissing, e.missing);
        // No control byte from the file may reach the terminal raw: only the newline is let
        // through below 0x20, and DEL and 0x9B are refused too. The cast is needed where char is
        // signed, as bytes from 0x80 up would be negative there and fail the comparison.
        for (const char byte : said)
            EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 &&
                                         byte != '\x7f' && byte != '\x9b'))
                << said;
        if (!c.said.empty()) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            // A message has to give the full path, so that the player knows which file to mend.
            EXPECT_NE(said.find(File()), std::string::npos) << "names the file: " << said;
        } else {
            // A row that expects no message also fails on a needless one.
            EXPECT_EQ(said, "");
        }
    }
}

// The file written on the first start reads back as the defaults, silently,
// and every line of it only needs its # taken away.
TEST_F(Settings, TheFirstStartsFileReadsBackAsTheDefaults) {
    // One text for each input state, in the order of boundKeys: the first belongs to index 0, and
    // "Space" to index 4, fire.
    const std::string keys[kInputStateCount] = {"K, Up, Keypad 8", "J, Down", "H", "L",
                                                "Space",           "Return",  "P", "F1"};
    std::string why;
    // Takes away the folders SetUp made, so that WriteSettingsTemplate has to make them itself.
    std::filesystem::remove_all(folder_);  // the folders are made too
    ASSERT_TRUE(platform::WriteSettingsTemplate(File(), keys, why)) << why;
    Options defaults;
    EXPECT_EQ(Parse({}, defaults), "");
    // The file now exists, even though it sets nothing.
    EXPECT_FALSE(defaults.settingsMissing);
    EXPECT_EQ(defaults.scale, 0);
    // The key texts went into the file only as comments, so no key is bound by it yet.
    EXPECT_TRUE(defaults.boundKeys[0].empty());

    std::ifstream in(File());
    std::string text, line;
    // Uncomments just the lines that look like settings: "# scale = auto" would become "scale =
    // auto", while a comment without " = " stays a comment.
    while (std::getline(in, line))
        text += line.compare(0, 2, "# ") == 0 && line.find(" = ") != std::string::npos
                    ? line.substr(2) + "\n"
                    : line + "\n";
    // The old text has been read to its end by now, so the file can be overwritten in place.
    std::ofstream(File()) << text;
    Options uncommented;
    // Silence shows that the parser accepts each uncommented line, key names included.
    EXPECT_EQ(Parse({}, uncommented), "");
    // Now the keys are bound, in the order the text named them.
    EXPECT_EQ(uncommented.boundKeys[0], (std::vector<int>{SDLK_k, SDLK_UP, SDLK_KP_8}));
    // The values written out in the file must be the defaults themselves, or uncommenting a line
    // would change the game.
    EXPECT_EQ(uncommented.window, false);
    EXPECT_EQ(uncommented.gamepadDeadZone, 50);
}

}  // namespace
