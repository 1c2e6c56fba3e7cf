// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life: options, the event loop that calls the game's handlers,
// and the end of the program.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/input.h"

// What the game shows, for the platform's rules of the controls: in the menu
// Enter and a controller's A confirm; a controller pulled out pauses play.
enum class ShownScreen { Other, Menu, Play, Paused };

// The handlers of the main window, called by the event loop on the one thread.
struct GameHandlers {
    void (*formCreate)();                                 // once, before the first frame
    void (*frame)();                                      // DXTimerTimer, once per timer tick
    void (*keyDown)(int key);                             // FormKeyDown: Escape is kKeyEscape
    void (*mouseMove)(int x, int y);                      // move: display-surface coordinates
    void (*mouseDown)(MouseButton button, int x, int y);  // a button went down
    void (*mouseUp)(MouseButton button, int x, int y);    // a button went up
    void (*musicNotify)();                                // notify: a play request ended
    // Called after start-up (frame 0) and after every frame call, with the
    // frame number; the harness writes its state dump here. May be null.
    void (*afterFrame)(long frame);
    // What the game shows now; asked before each frame. May be null (Other).
    ShownScreen (*screen)();
    // The whole game as an image (written into `image`, whose memory is
    // reused) and put back from one, for rewinding and the quick save; null
    // where a game cannot be saved, which leaves both out.
    void (*saveGame)(std::vector<unsigned char>& image);
    bool (*loadGame)(const unsigned char* bytes, size_t size, std::string& error);
    // The level in play, for the replay viewer's progress line; may be null.
    int (*currentLevel)();
};

// How the screen is widened to the window or display: whole-number steps,
// a fit that fills the height, or the fit in full screen only where whole
// numbers leave much of the display unused.
enum class ScaleMode { Automatic, Integer, Fit };

// Options of the program, as parsed from the command line.
struct Options {
    bool headless = false;
    bool window = false;
    bool windowChosen = false;  // --window, --fullscreen or the settings file said which
    int scale = 0;  // 0: as large as fits
    ScaleMode scaleMode = ScaleMode::Automatic;
    bool noSound = false;
    bool noMusic = false;
    bool trace = false;
    long traceFrom = 0;  // the first frame whose calls the trace holds
    long dumpFrom = 0;   // the first frame the state dump holds a line of
    long frames = 0;     // 0: no limit
    bool haveSeed = false;
    long long seed = 0;
    int startLevel = 0;  // 0: as the game starts normally
    std::string dataDir;
    std::string soundfont;
    int soundVolume = 100;  // percent, 0 to 100, on top of the game's own balance
    int musicVolume = 100;  // percent, 0 to 100
    std::string inputFile;
    std::string recordFile;
    std::string dumpStateFile;
    struct Shot {
        long frame;
        std::string file;
    };
    std::vector<Shot> screenshots;
    // From the settings file: the keys of each input state that replace the
    // game's own (their labels, keys.h's KeyLabel: SDL key codes; none: the
    // game's), how far a stick must be
    // pushed (percent), and the file read (empty for none) and whether it
    // was missing (the window then writes it).
    std::array<std::vector<int>, kInputStateCount> boundKeys;
    // For what is said of them: the line that set each state's keys (0:
    // none) and the keys' names as that line writes them.
    std::array<long, kInputStateCount> boundKeysLine{};
    std::array<std::vector<std::string>, kInputStateCount> boundKeyNames;
    int gamepadDeadZone = 50;
    std::string settingsFile;
    bool settingsMissing = false;
};

// Called by main, first. Reads the settings file, then parses argv into the
// options over it; answers --help and --version itself. Returns -1 to go on,
// otherwise the exit status to end with.
int ReadOptions(int argc, char** argv, Options& options);

// Called by main after ReadOptions. Reads the replay script of --input for
// the harness; its "level N" line gives the first level. Returns -1 to go
// on, otherwise the exit status to end with (1 unreadable, 2 a bad line or a
// --level that disagrees).
int LoadReplayScript(Options& options);

// Called by main. Opens the devices (or none when headless), registers the
// built-in assets through the callback, runs FormCreate and the event loop
// until the window closes or the frame limit is reached. Returns the exit
// status.
int RunProgram(const Options& options, bool (*registerAssets)(), const GameHandlers& handlers);

// Called by the menu's quit entry. Closes the main window: the program ends
// after the current frame.
void CloseMainWindow();

// Stops the program with a message that names what was wrong (standard error
// and, when a window is open, a message box), exit status 1.
[[noreturn]] void FatalError(const std::string& message);

// The message of the last failed platform call that returns false.
const std::string& LastError();
