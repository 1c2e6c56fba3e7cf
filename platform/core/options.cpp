// SPDX-License-Identifier: GPL-3.0-or-later
// The command line. --help and --version answer before any device opens; an
// unknown option or a malformed value is refused with exit status 2.
#include "platform/core/options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/devices.h"
#include "platform/core/harness.h"
#include "platform/core/input_file.h"
#include "platform/core/output_file.h"
#include "platform/core/picture_fit.h"
#include "platform/core/xdg.h"
#include "platform/system.h"

namespace {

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

// What an option does with its value: -1 to go on, else the exit status.
// The value is null when the command line ends before it.
using TakeOption = int (*)(const char* value, Options& o);

// One option: its name, the word its value is written as in the help (null
// when it takes none), its lines in the help ('\n' between them), the part
// of the help it is listed in, and whether it keeps the run from reading the
// settings file that --config does not name.
struct OptionInfo {
    const char* name;
    const char* value;
    const char* help;
    const char* part;
    TakeOption take;
    bool readsNoSettings = false;
    const char* shortName = nullptr;
};

const char kDisplayPart[] = "Display and sound:";
const char kReplayPart[] = "Replays and tests:";
const char kLastPart[] = "";

int TakeFile(const char* name, const char* value, std::string& file) {
    if (!value || !*value) return Refuse(std::string(name) + " needs a file or folder name");
    file = value;
    return -1;
}

int TakePercent(const char* name, const char* value, int& percent) {
    long long n;
    if (!ParseNumber(value, 0, 100, n))
        return Refuse(std::string(name) + " needs a percentage from 0 to 100");
    percent = static_cast<int>(n);
    return -1;
}

int ShowHelp(const char*, Options&);

const OptionInfo kOptions[] = {
    {"--window", nullptr,
     "play in a window (default: full screen; Alt+Enter or F11 switches while "
     "playing)",
     kDisplayPart,
     [](const char*, Options& o) {
         o.window = o.windowChosen = true;
         return -1;
     }},
    {"--fullscreen", nullptr, "play full screen, whatever the settings file says", kDisplayPart,
     [](const char*, Options& o) {
         o.window = false;
         o.windowChosen = true;
         return -1;
     }},
    {"--scale", "N", "window size: N times 640 x 480 (default: the largest that fits)",
     kDisplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 1, 16, n)) return Refuse("--scale needs a number from 1 to 16");
         o.scale = static_cast<int>(n);
         return -1;
     }},
    {"--scale-mode", "MODE",
     "integer: whole-number steps only; fit: fill the height, the\n"
     "fraction smoothed (default: fit in full screen where whole\n"
     "steps leave over a quarter of the height unused)",
     kDisplayPart,
     [](const char* v, Options& o) {
         if (!v || !platform::ReadScaleMode(v, o.scaleMode))
             return Refuse("--scale-mode needs integer or fit");
         return -1;
     }},
    {"--nosound", nullptr, "no sound and no music at all", kDisplayPart,
     [](const char*, Options& o) {
         o.noSound = true;
         return -1;
     }},
    {"--nomusic", nullptr, "sound effects only, no music", kDisplayPart,
     [](const char*, Options& o) {
         o.noMusic = true;
         return -1;
     }},
    {"--soundfont", "FILE",
     "General MIDI soundfont for the music (default: the first readable of "
     "SDL_SOUNDFONTS, else of /usr/share/sounds/sf2/ TimGM6mb.sf2, default-GM.sf2, "
     "FluidR3_GM.sf2)",
     kDisplayPart,
     [](const char* v, Options& o) { return TakeFile("--soundfont", v, o.soundfont); }},
    {"--sound-volume", "N", "loudness of the sound effects, 0 to 100 percent (default 100)",
     kDisplayPart,
     [](const char* v, Options& o) { return TakePercent("--sound-volume", v, o.soundVolume); }},
    {"--music-volume", "N", "loudness of the music, 0 to 100 percent (default 100)", kDisplayPart,
     [](const char* v, Options& o) { return TakePercent("--music-volume", v, o.musicVolume); }},
    {"--data", "DIR",
     "folder with the game's pictures and music (default: ../share/obrana from the "
     "program's folder, then data beside the program, then share/obrana of the "
     "prefix it was built for)",
     kDisplayPart, [](const char* v, Options& o) { return TakeFile("--data", v, o.dataDir); }},
    {"--level", "N", "start the first game at level N (1 to 12)", kDisplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 1, 12, n)) return Refuse("--level needs a level from 1 to 12");
         o.startLevel = static_cast<int>(n);
         return -1;
     }},
    {"--config", "FILE",
     "read the settings from FILE, a file or a pipe that is there (default: "
     "obrana/obrana.ini in $XDG_CONFIG_HOME, else in ~/.config; written with the "
     "defaults on the first start, full screen or in a window; headless runs read "
     "none unless given)",
     kDisplayPart,
     [](const char* v, Options&) {
         // The file itself is found by SettingsFileFor before the command line.
         return v && *v ? -1 : Refuse("--config needs a file name");
     }},
    {"--no-config", nullptr, "read no settings file and keep no window state", kDisplayPart,
     [](const char*, Options&) { return -1; }, true},
    {"--headless", nullptr, "no window and no audio; frames run back to back", kReplayPart,
     [](const char*, Options& o) {
         o.headless = true;
         return -1;
     },
     true},
    {"--frames", "N", "end after the N-th frame", kReplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 1, platform::kMaxFrame, n))
             return Refuse("--frames needs a number of 1 or more, at most 1000000000");
         o.frames = static_cast<long>(n);
         return -1;
     }},
    {"--input", "FILE",
     "take all input from a replay script (a file or a pipe) instead of the devices; "
     "a line is a frame number and one event: hold STATES, key escape, mouse X Y, "
     "press BUTTON, release BUTTON or seed N (BUTTON: left, right or middle), or "
     "\"level N\": the first game starts at level N, or \"end F\": the last frame "
     "played (a recording's last line); headless, the replay ends after frame F, or "
     "without an end line after the frame that follows its last event, unless "
     "--frames says",
     kReplayPart, [](const char* v, Options& o) { return TakeFile("--input", v, o.inputFile); }},
    {"--record", "FILE",
     "write the game played as a replay script, a whole line at a time, ending with "
     "\"end F\" for the last frame played",
     kReplayPart, [](const char* v, Options& o) { return TakeFile("--record", v, o.recordFile); }},
    {"--seed", "N", "the k-th level start seeds the random generator with N + k - 1", kReplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 0, 0xFFFFFFFFll, n))
             return Refuse("--seed needs a number from 0 to 4294967295");
         o.haveSeed = true;
         o.seed = n;
         return -1;
     }},
    {"--dump-state", "FILE", "write the game state as one JSON line per frame", kReplayPart,
     [](const char* v, Options& o) { return TakeFile("--dump-state", v, o.dumpStateFile); }},
    {"--dump-from", "N", "with --dump-state: only the lines from the N-th frame on", kReplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 0, platform::kMaxFrame, n))
             return Refuse("--dump-from needs a frame number of at most 1000000000");
         o.dumpFrom = static_cast<long>(n);
         return -1;
     }},
    {"--trace", nullptr, "with --dump-state: add every platform call of each frame", kReplayPart,
     [](const char*, Options& o) {
         o.trace = true;
         return -1;
     }},
    {"--trace-from", "N", "as --trace, from the N-th frame on", kReplayPart,
     [](const char* v, Options& o) {
         long long n;
         if (!ParseNumber(v, 0, platform::kMaxFrame, n))
             return Refuse("--trace-from needs a frame number of at most 1000000000");
         o.trace = true;
         o.traceFrom = static_cast<long>(n);
         return -1;
     }},
    {"--screenshot", "N:FILE", "after the N-th frame write the screen as PNG (repeatable)",
     kReplayPart,
     [](const char* v, Options& o) {
         long long n;
         const std::string s = v ? v : "";
         const auto colon = s.find(':');
         if (colon == std::string::npos || colon + 1 == s.size() ||
             !ParseNumber(s.substr(0, colon).c_str(), 0, platform::kMaxFrame, n))
             return Refuse(
                 "--screenshot needs N:FILE with N at most 1000000000, for example "
                 "100:shot.png");
         o.screenshots.push_back({static_cast<long>(n), s.substr(colon + 1)});
         return -1;
     }},
    {"--help", nullptr, "show this help and exit", kLastPart, ShowHelp, true, "-h"},
    {"--version", nullptr, "show the version and exit", kLastPart,
     [](const char*, Options&) {
         std::printf(
             "obrana %s\n"
             "Copyright (C) 2026 The Obrana developers\n"
             "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
             "This is free software: you are free to change and redistribute it.\n"
             "There is NO WARRANTY, to the extent permitted by law.\n",
             OBRANA_VERSION);
         return AnswerWritten("the version");
     },
     true},
};

// The help's column where an option's lines start, and its width: it fits a
// terminal of 80 columns with the cursor's column to spare.
constexpr size_t kHelpColumn = 23;
constexpr size_t kHelpWidth = 79;

const char kHelpStart[] =
    "Usage: obrana [OPTION]...\n"
    "Defend the fortress gate through twelve levels of alien waves, falling rocks "
    "and two bosses.\n";

// Each line a paragraph, broken to the help's width.
const char kHelpEnd[] =
    "\n"
    "An option's value comes in the next word or after '=' (--scale=2); a word "
    "\"--\" ends the options.\n"
    "\n"
    "Exit status: 0 when the game is quit or the frames are run, 1 when a file cannot "
    "be read or written or no display can be had, 2 for a wrong option or replay "
    "script line, 128 + N after signal N (SIGINT, SIGTERM or SIGHUP end the program "
    "after the frame in progress, with the recording and the state dump complete). "
    "Two of --input, --record, --dump-state, --screenshot and --config that name one "
    "file (by links or other names too) are a wrong option. The folder of every file "
    "to write is looked at first; a screenshot whose frame is never played is named, "
    "with exit status 1. A write that fails (a full disk, a pipe nobody reads) is "
    "named once: the recording and the state dump are cut back to their last whole "
    "line, a screenshot is whole or absent.\n"
    "\n"
    "Controls: arrows or H J K L move, Space fires, Enter drops a bomb and confirms "
    "in the menu, P pauses, F1 switches between keyboard and mouse steering, Escape "
    "returns to the menu. Alt+Enter or F11 switches full screen, F12 saves a "
    "screenshot in the pictures folder. Every gamepad plugged in steers with its "
    "stick or cross: A fires and confirms in the menu, B and the right shoulder "
    "drop a bomb, Start and X pause, Y switches the steering, Back returns to the "
    "menu; one pulled out during play pauses the game.\n"
    "\n"
    "Practice: holding Backspace (or a gamepad's left shoulder) runs the game back, "
    "up to a minute; F5 saves the game to $XDG_STATE_HOME/obrana/quicksave, F9 "
    "loads it. Watching a replay in a window (--input): P or Space pauses, the "
    "right arrow steps a frame, + and - set the speed, Page Up and Page Down seek "
    "10 seconds, T takes over. Replay scripts may say F rewind N, F save and F "
    "load.\n"
    "\n"
    "Settings: the settings file (see --config) sets full screen or a window, the "
    "scale, the sound and music and their loudness, the soundfont, the keys of each "
    "control and the gamepad's dead zone; it is written with every setting at its "
    "default on the first start. The command line goes over it. See man obrana.\n"
    "\n"
    "Report problems at https://github.com/obrana-game/obrana/issues\n";

// Appends `text` broken at its spaces into lines of at most kHelpWidth
// columns, the first going on from `column`, the others indented to `indent`.
void AppendWrapped(std::string& out, const char* text, size_t column, size_t indent) {
    std::string word;
    bool lineStarted = false;
    auto put = [&] {
        if (word.empty()) return;
        if (lineStarted && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineStarted = false;
        }
        if (lineStarted) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStarted = true;
        word.clear();
    };
    for (const char* c = text; *c; ++c) {
        if (*c == ' ')
            put();
        else
            word += *c;
    }
    put();
    out += '\n';
}

// Appends each line of `text` as a paragraph of its own (an empty line stays
// one).
void AppendParagraphs(std::string& out, const char* text) {
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (end == line)
            out += '\n';
        else
            AppendWrapped(out, std::string(line, end).c_str(), 0, 0);
        line = *end ? end + 1 : end;
    }
}

// The help: each part under its heading, an option's name and value, then
// its text from the help column on, broken to the help's width.
int ShowHelp(const char*, Options&) {
    std::string help;
    AppendParagraphs(help, kHelpStart);
    const char* part = nullptr;
    for (const OptionInfo& option : kOptions) {
        if (!part || std::strcmp(part, option.part) != 0) {
            part = option.part;
            help += "\n";
            if (*part) help += std::string(part) + "\n";
        }
        std::string head = std::string("  ") + option.name;
        if (option.value) head += std::string(" ") + option.value;
        head.resize(std::max(kHelpColumn, head.size() + 2), ' ');
        help += head;
        AppendWrapped(help, option.help, head.size(), kHelpColumn);
    }
    AppendParagraphs(help, kHelpEnd);
    std::fputs(help.c_str(), stdout);
    return AnswerWritten("the help");
}

const OptionInfo* FindOption(std::string_view arg) {
    for (const OptionInfo& option : kOptions)
        if (arg == option.name || (option.shortName && arg == option.shortName)) return &option;
    return nullptr;
}

// One option of the command line and its value, as GNU programs read them:
// "--scale 2" or "--scale=2"; a word "--" ends the options.
struct Word {
    const OptionInfo* option = nullptr;
    const char* value = nullptr;  // null when the command line ends before it
    std::string refusal;          // why the word cannot be read; empty when it can
};

// The option at argv[i], i moved past its value; false after the last option.
bool NextWord(int argc, char** argv, int& i, Word& word) {
    word = Word{};
    if (i >= argc) return false;
    const std::string_view arg = argv[i++];
    if (arg == "--") {
        if (i < argc)
            word.refusal = "'" + platform::QuoteForMessage(argv[i]) +
                           "' after \"--\": obrana takes no file names or other words, only "
                           "options";
        i = argc;
        return !word.refusal.empty();
    }
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
    word.option = FindOption(arg.substr(0, equals));
    if (!word.option) {
        word.refusal = "unknown option '" +
                       platform::QuoteForMessage(std::string(arg.substr(0, equals))) + "'";
    } else if (equals != std::string_view::npos) {
        if (!word.option->value)
            word.refusal = std::string(word.option->name) + " takes no value";
        else
            word.value = argv[i - 1] + equals + 1;
    } else if (word.option->value && i < argc) {
        word.value = argv[i++];
    }
    return true;
}

}  // namespace

int ParseArguments(int argc, char** argv, Options& o) {
    Word word;
    for (int i = 1; NextWord(argc, argv, i, word);) {
        if (!word.refusal.empty()) return Refuse(word.refusal);
        const int status = word.option->take(word.value, o);
        if (status >= 0) return status;
    }
    if (o.dumpFrom && o.dumpStateFile.empty()) return Refuse("--dump-from needs --dump-state FILE");
    if (o.trace && o.dumpStateFile.empty())
        return Refuse((o.traceFrom ? "--trace-from" : "--trace") +
                      std::string(" needs --dump-state FILE"));
    return -1;
}

std::string platform::SettingsFileFor(int argc, char** argv, bool* named) {
    bool none = false;
    std::string file;
    Word word;
    for (int i = 1; NextWord(argc, argv, i, word);) {
        if (!word.option) continue;
        if (std::strcmp(word.option->name, "--config") == 0 && word.value) file = word.value;
        if (word.option->readsNoSettings) none = true;
    }
    if (named) *named = !file.empty();
    // A file named on the command line is read even by a headless run.
    if (!file.empty()) return file;
    if (none) return "";
    const std::string config = platform::ConfigHome();
    return config.empty() ? "" : config + "/obrana/obrana.ini";
}

namespace {

// The settings file's size at most: far more than any settings file needs.
constexpr size_t kMostSettingsBytes = 1 << 20;

// Reads the settings file into the options. The usual file may be missing
// (the window then writes it), and one that cannot be used leaves the
// defaults; a file that --config names must be a settings file. -1 to go on,
// else the exit status.
int ReadSettings(const std::string& path, bool named, Options& o) {
    o.settingsFile = path;
    std::string text, error;
    const platform::InputRead read =
        platform::ReadInputFile(path, "the settings file", kMostSettingsBytes, text, error);
    if (read == platform::InputRead::Missing && !named) {
        o.settingsMissing = true;
        return -1;
    }
    std::vector<std::string> warnings;
    if (read == platform::InputRead::Read) {
        const std::string shown = platform::QuoteForMessage(path, path.size());
        if (platform::ReadSettingsText(shown, text, o, warnings, error)) {
            // Every line that cannot be used, in the file's order (a file
            // that is no settings file at all is refused whole instead).
            for (const std::string& warning : warnings)
                std::fprintf(stderr, "obrana: %s\n", warning.c_str());
            return -1;
        }
        error = shown + " " + error;
    }
    if (!named) {
        std::fprintf(stderr, "obrana: %s; the settings are the defaults\n", error.c_str());
        return -1;
    }
    if (read == platform::InputRead::Missing)
        error +=
            "; --config reads a file that is there (the first start writes only the usual "
            "settings file)";
    else if (read == platform::InputRead::Read)
        error += "; give --config a settings file, such as ~/.config/obrana/obrana.ini";
    return Stop(1, error);
}

// What tells two names of one file apart: a regular file or a pipe by its
// device and inode (hard and symbolic links, and /dev/stdin, name it too), a
// file not there yet by its absolute path with its folders' links resolved.
// Anything else (a device such as /dev/null, a folder) is no file two
// options could spoil: empty.
std::string FileIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)
                   ? "inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                   : "";
    if (errno != ENOENT) return "";
    std::error_code failed;
    const auto absolute = std::filesystem::absolute(path, failed);
    if (failed) return "";
    const auto resolved = std::filesystem::weakly_canonical(absolute, failed);
    return "path " + (failed ? absolute.lexically_normal() : resolved).string();
}

// The files the run reads and writes, each under the option that names it:
// two names of one file would have a recording overwrite the script it
// plays, or a screenshot the recording. 2 when two are the same, else -1.
int RefuseSameFiles(const Options& o, const std::string& config) {
    struct Named {
        std::string option;  // as the command line says it
        std::string identity;
    };
    std::vector<Named> files;
    auto add = [&](const std::string& option, const std::string& file) {
        if (file.empty()) return;
        files.push_back(
            {option + " " + platform::QuoteForMessage(file, file.size()), FileIdentity(file)});
    };
    add("--config", config);
    add("--input", o.inputFile);
    add("--record", o.recordFile);
    add("--dump-state", o.dumpStateFile);
    for (const Options::Shot& shot : o.screenshots)
        files.push_back({"--screenshot " + std::to_string(shot.frame) + ":" +
                             platform::QuoteForMessage(shot.file, shot.file.size()),
                         FileIdentity(shot.file)});
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t k = i + 1; k < files.size(); ++k)
            if (!files[i].identity.empty() && files[i].identity == files[k].identity)
                return Refuse(files[i].option + " and " + files[k].option +
                              " are the same file; give each its own");
    return -1;
}

}  // namespace

int ReadOptions(int argc, char** argv, Options& o) {
    platform::KeepStandardStreamsOpen();
    // The words alone first: a wrong option is refused, and --help answered,
    // before any file is looked at.
    Options words;
    if (const int status = ParseArguments(argc, argv, words); status >= 0) return status;
    bool named = false;
    const std::string settings = platform::SettingsFileFor(argc, argv, &named);
    if (const int status = RefuseSameFiles(words, named ? settings : ""); status >= 0)
        return status;
    if (named) {
        struct stat info {};
        if (::stat(settings.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return Refuse("--config " + platform::QuoteForMessage(settings, settings.size()) +
                          " is a folder; give it a settings file, such as " +
                          "~/.config/obrana/obrana.ini");
    }
    // Then the settings file: the command line goes over it.
    if (!settings.empty())
        if (const int status = ReadSettings(settings, named, o); status >= 0) return status;
    if (const int status = ParseArguments(argc, argv, o); status >= 0) return status;
    if (!o.dataDir.empty()) {
        struct stat info {};
        if (::stat(o.dataDir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            return Stop(1, "--data " + o.dataDir +
                               " is not a folder; give the folder that holds the game's back "
                               "and aliens folders");
    }
    return platform::CheckOutputFolders(o);
}

int LoadReplayScript(Options& o) {
    if (o.inputFile.empty()) return -1;
    std::string error;
    int level = 0;
    long end = -1;
    const int read = platform::LoadScript(o.inputFile, platform::script, level, end, error);
    if (read != 0) return Stop(read, error);
    if (level && o.startLevel && level != o.startLevel)
        return Stop(2, "--level " + std::to_string(o.startLevel) +
                           " disagrees with the line \"level " + std::to_string(level) +
                           "\" of the replay script " + o.inputFile +
                           "; leave --level out to replay it");
    if (level) o.startLevel = level;
    platform::scriptEnd = end;
    platform::haveScript = true;
    return -1;
}
