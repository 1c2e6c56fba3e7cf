// The command line. --help and --version answer before any device opens; an
// unknown option or a malformed value is refused with exit status 2.
#include "platform/core/options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/core/harness.h"
#ifndef __EMSCRIPTEN__
#include "platform/sdl/settings.h"
#endif
#include "platform/core/output_file.h"
#include "platform/system.h"

namespace {

const char kHelp[] =
    "Usage: obrana [OPTION]...\n"
    "Defend the fortress gate through twelve levels of alien waves, falling rocks\n"
    "and two bosses.\n"
    "\n"
    "Display and sound:\n"
    "  --window             play in a window (default: full screen; Alt+Enter or F11\n"
    "                       switches while playing)\n"
    "  --fullscreen         play full screen, whatever the settings file says\n"
    "  --scale N            window size: N times 640 x 480 (default: the largest that fits)\n"
    "  --nosound            no sound and no music at all\n"
    "  --nomusic            sound effects only, no music\n"
    "  --soundfont FILE     General MIDI soundfont for the music (default: the first\n"
    "                       readable of SDL_SOUNDFONTS, else of /usr/share/sounds/sf2/\n"
    "                       TimGM6mb.sf2, default-GM.sf2, FluidR3_GM.sf2)\n"
    "  --sound-volume N     loudness of the sound effects, 0 to 100 percent (default 100)\n"
    "  --music-volume N     loudness of the music, 0 to 100 percent (default 100)\n"
    "  --data DIR           folder with the game's pictures and music (default:\n"
    "                       ../share/obrana from the program's folder, then data beside\n"
    "                       the program, then share/obrana of the prefix it was built for)\n"
    "  --level N            start the first game at level N (1 to 12)\n"
    "  --config FILE        read the settings from FILE (default: obrana/obrana.ini in\n"
    "                       $XDG_CONFIG_HOME, else in ~/.config; written with the\n"
    "                       defaults on the first start in a window; headless runs\n"
    "                       read none unless given)\n"
    "  --no-config          read no settings file\n"
    "\n"
    "Replays and tests:\n"
    "  --headless           no window and no audio; frames run back to back\n"
    "  --frames N           end after the N-th frame\n"
    "  --input FILE         take all input from a replay script (a file or a pipe)\n"
    "                       instead of the devices; a line is a frame number and one\n"
    "                       event: hold STATES, key escape, mouse X Y, press BUTTON,\n"
    "                       release BUTTON or seed N (BUTTON: left, right or middle),\n"
    "                       or \"level N\": the first game starts at level N\n"
    "  --record FILE        write the game played as a replay script\n"
    "  --seed N             the k-th level start seeds the random generator with N + k - 1\n"
    "  --dump-state FILE    write the game state as one JSON line per frame\n"
    "  --trace              with --dump-state: add every platform call of each frame\n"
    "  --screenshot N:FILE  after the N-th frame write the screen as PNG (repeatable)\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Exit status: 0 when the game is quit or the frames are run, 1 when a file cannot\n"
    "be read or written or no display can be had, 2 for a wrong option or replay\n"
    "script line, 128 + N after signal N (SIGINT, SIGTERM or SIGHUP end the program\n"
    "after the frame in progress, with the recording and the state dump complete).\n"
    "\n"
    "Controls: arrows or H J K L move, Space fires, Enter drops a bomb and confirms,\n"
    "P pauses, F1 switches between keyboard and mouse steering, Escape returns to\n"
    "the menu. Alt+Enter or F11 switches full screen, F12 saves a screenshot in the\n"
    "pictures folder.\n";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "obrana: %s (see obrana --help)\n", message.c_str());
    return 2;
}

// --help and --version: a full disk or a closed pipe is worth a word.
int AnswerWritten(const char* what) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "obrana: cannot write %s to standard output: %s\n", what,
                 platform::SystemReason(errno).c_str());
    return 1;
}

int Stop(int status, const std::string& message) {
    std::fprintf(stderr, "obrana: %s\n", message.c_str());
    return status;
}

bool ParseNumber(const char* text, long long low, long long high, long long& value) {
    return text && platform::ParseInteger(text, low, high, value);
}

}  // namespace

int ParseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The word after the option, or null when the line ends.
        auto value = [&](const char*) -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return AnswerWritten("the help");
        } else if (arg == "--version") {
            std::printf("obrana %s\n", OBRANA_VERSION);
            return AnswerWritten("the version");
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--fullscreen") {
            o.window = false;
        } else if (arg == "--no-config") {
            // Taken by the settings file's reader.
        } else if (arg == "--nosound") {
            o.noSound = true;
        } else if (arg == "--nomusic") {
            o.noMusic = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--scale") {
            const char* v = value("N");
            if (!ParseNumber(v, 1, 16, n)) return Refuse("--scale needs a number from 1 to 16");
            o.scale = static_cast<int>(n);
        } else if (arg == "--sound-volume" || arg == "--music-volume") {
            const char* v = value("N");
            if (!ParseNumber(v, 0, 100, n))
                return Refuse(arg + " needs a percentage from 0 to 100");
            (arg == "--sound-volume" ? o.soundVolume : o.musicVolume) = static_cast<int>(n);
        } else if (arg == "--frames") {
            const char* v = value("N");
            if (!ParseNumber(v, 1, platform::kMaxFrame, n))
                return Refuse("--frames needs a number of 1 or more, at most 1000000000");
            o.frames = static_cast<long>(n);
        } else if (arg == "--seed") {
            const char* v = value("N");
            if (!ParseNumber(v, 0, 0xFFFFFFFFll, n))
                return Refuse("--seed needs a number from 0 to 4294967295");
            o.haveSeed = true;
            o.seed = n;
        } else if (arg == "--level") {
            const char* v = value("N");
            if (!ParseNumber(v, 1, 12, n)) return Refuse("--level needs a level from 1 to 12");
            o.startLevel = static_cast<int>(n);
        } else if (arg == "--data" || arg == "--soundfont" || arg == "--input" ||
                   arg == "--record" || arg == "--dump-state") {
            const char* v = value("FILE");
            if (!v || !*v) return Refuse(arg + " needs a file or folder name");
            if (arg == "--data") o.dataDir = v;
            if (arg == "--soundfont") o.soundfont = v;
            if (arg == "--input") o.inputFile = v;
            if (arg == "--record") o.recordFile = v;
            if (arg == "--dump-state") o.dumpStateFile = v;
        } else if (arg == "--config") {
            const char* v = value("FILE");
            if (!v || !*v) return Refuse("--config needs a file name");
        } else if (arg == "--screenshot") {
            const char* v = value("N:FILE");
            std::string s = v ? v : "";
            auto colon = s.find(':');
            if (colon == std::string::npos || colon + 1 == s.size() ||
                !ParseNumber(s.substr(0, colon).c_str(), 0, platform::kMaxFrame, n))
                return Refuse(
                    "--screenshot needs N:FILE with N at most 1000000000, for example "
                    "100:shot.png");
            o.screenshots.push_back({static_cast<long>(n), s.substr(colon + 1)});
        } else {
            return Refuse("unknown option '" + platform::QuoteForMessage(arg) + "'");
        }
    }
    if (o.trace && o.dumpStateFile.empty()) return Refuse("--trace needs --dump-state FILE");
    return -1;
}

int ParseOptions(int argc, char** argv, Options& o) {
#ifndef __EMSCRIPTEN__
    // The settings file first: the command line goes over it. (The page in a
    // browser takes its options from its address instead.)
    if (const std::string settings = platform::SettingsFileFor(argc, argv); !settings.empty())
        platform::ReadSettings(settings, o);
#endif
    const int status = ParseArguments(argc, argv, o);
    if (status >= 0) return status;
    if (!o.dataDir.empty()) {
        struct stat info {};
        if (::stat(o.dataDir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            return Stop(1, "--data " + o.dataDir +
                               " is not a folder; give the folder that holds the game's back "
                               "and aliens folders");
    }
    if (!o.inputFile.empty()) {
        std::string error;
        int level = 0;
        const int read = platform::LoadScript(o.inputFile, platform::script, level, error);
        if (read != 0) return Stop(read, error);
        if (level && o.startLevel && level != o.startLevel)
            return Stop(2, "--level " + std::to_string(o.startLevel) +
                               " disagrees with the line \"level " + std::to_string(level) +
                               "\" of the replay script " + o.inputFile +
                               "; leave --level out to replay it");
        if (level) o.startLevel = level;
        platform::haveScript = true;
    }
    return -1;
}
