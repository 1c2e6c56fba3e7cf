// The settings file, read with inih. It has three sections:
//
//   [display]   fullscreen = yes | no, scale = auto | 1 to 16
//   [sound]     sound = on | off, sound_volume = 0 to 100,
//               music = on | off, music_volume = 0 to 100, soundfont = FILE
//   [controls]  up, down, left, right, fire, bomb, pause, toggle = up to
//               three SDL key names, comma-separated (Escape, F11 and F12
//               are the window's own and cannot be bound);
//               gamepad_dead_zone = 0 to 100 (percent of an axis's travel)
#include "platform/sdl/settings.h"

#include <SDL.h>
#include <ini.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/devices.h"
#include "platform/core/output_file.h"
#include "platform/core/xdg.h"
#include "platform/formats/script_reader.h"

namespace platform {

namespace {

constexpr size_t kMostKeys = 3;

struct Reading {
    const std::string* path;
    Options* options;
    FILE* file;
    int line = 0;  // the line being read
    bool lineDone = true;
};

// Reads the next line, counting them: inih calls the handler for a line
// before it reads the next, so the count names the line being handled.
char* ReadLine(char* str, int num, void* stream) {
    auto* r = static_cast<Reading*>(stream);
    char* got = std::fgets(str, num, r->file);
    if (got) {
        if (r->lineDone) ++r->line;
        r->lineDone = std::strchr(got, '\n') != nullptr;
    }
    return got;
}

void Complain(const Reading& r, const char* name, const char* value, const std::string& wanted,
              const std::string& fallback) {
    std::fprintf(stderr, "obrana: %s:%d: %s = \"%s\" %s; %s\n", r.path->c_str(), r.line, name,
                 value, wanted.c_str(), fallback.c_str());
}

bool ReadSwitch(const char* value, bool& on) {
    for (const char* yes : {"yes", "on", "true", "1"})
        if (SDL_strcasecmp(value, yes) == 0) return on = true, true;
    for (const char* no : {"no", "off", "false", "0"})
        if (SDL_strcasecmp(value, no) == 0) return on = false, true;
    return false;
}

bool ReadPercent(const char* value, int& out) {
    long long n;
    if (!ParseInteger(value, 0, 100, n)) return false;
    out = static_cast<int>(n);
    return true;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Up to three key names; false with the reason when one cannot be bound.
bool ReadKeys(const char* value, std::vector<int>& keys, std::string& why) {
    keys.clear();
    std::string rest = value;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string name = Trimmed(rest.substr(0, comma));
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            why = "names \"" + name +
                  "\", which is no key name SDL knows (such as Space, Left, K or Keypad 8)";
            return false;
        }
        if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_F11 || code == SDL_SCANCODE_F12) {
            why = "names " + name + ", which stays the window's own key";
            return false;
        }
        keys.push_back(code);
        if (comma == std::string::npos) break;
        rest = rest.substr(comma + 1);
    }
    if (keys.size() > kMostKeys) {
        why = "should name at most three keys";
        return false;
    }
    return true;
}

int Handle(void* user, const char* section, const char* name, const char* value) {
    const Reading& r = *static_cast<Reading*>(user);
    Options& o = *r.options;
    auto is = [&](const char* s, const char* n) {
        return SDL_strcasecmp(section, s) == 0 && SDL_strcasecmp(name, n) == 0;
    };
    bool on = false;
    if (is("display", "fullscreen")) {
        if (!ReadSwitch(value, on))
            return Complain(r, name, value, "should be yes or no",
                            "the default, full screen, is used"),
                   1;
        o.window = !on;
    } else if (is("display", "scale")) {
        long long n;
        if (SDL_strcasecmp(value, "auto") == 0) {
            o.scale = 0;
        } else if (ParseInteger(value, 1, 16, n)) {
            o.scale = static_cast<int>(n);
        } else {
            Complain(r, name, value, "should be auto or a number from 1 to 16",
                     "the default, auto, is used");
        }
    } else if (is("sound", "sound") || is("sound", "music")) {
        const bool sound = SDL_strcasecmp(name, "sound") == 0;
        if (!ReadSwitch(value, on))
            return Complain(r, name, value, "should be on or off", "the default, on, is used"), 1;
        (sound ? o.noSound : o.noMusic) = !on;
    } else if (is("sound", "sound_volume") || is("sound", "music_volume")) {
        int& volume = SDL_strcasecmp(name, "sound_volume") == 0 ? o.soundVolume : o.musicVolume;
        if (!ReadPercent(value, volume))
            Complain(r, name, value, "should be a percentage from 0 to 100",
                     "the default, 100, is used");
    } else if (is("sound", "soundfont")) {
        std::string file = value;
        const char* home = std::getenv("HOME");
        if (file.compare(0, 2, "~/") == 0 && home) file = home + file.substr(1);
        o.soundfont = file;
    } else if (is("controls", "gamepad_dead_zone")) {
        if (!ReadPercent(value, o.gamepadDeadZone))
            Complain(r, name, value, "should be a percentage from 0 to 100",
                     "the default, 50, is used");
    } else {
        for (int state = 0; state < kInputStateCount; ++state) {
            if (!is("controls", kInputStateNames[state].name)) continue;
            std::string why;
            if (!ReadKeys(value, o.boundKeys[state], why)) {
                o.boundKeys[state].clear();
                Complain(r, name, value, why, "the game's own keys are used");
            }
            return 1;
        }
        std::fprintf(stderr, "obrana: %s:%d: [%s] %s: no such setting; it is left out\n",
                     r.path->c_str(), r.line, section, name);
    }
    return 1;
}

}  // namespace

void ReadSettingsFile(const std::string& path, Options& options) {
    options.settingsFile = path;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        if (errno == ENOENT) {
            options.settingsMissing = true;
        } else {
            std::fprintf(stderr, "obrana: %s: %s; the settings are the defaults\n", path.c_str(),
                         std::strerror(errno));
        }
        return;
    }
    Reading r{&path, &options, file};
    const int bad = ini_parse_stream(ReadLine, &r, Handle, &r);
    std::fclose(file);
    if (bad > 0)
        std::fprintf(stderr,
                     "obrana: %s:%d: not a setting (a line is [section], name = value or a "
                     "# comment); it is left out\n",
                     path.c_str(), bad);
}

bool WriteSettingsTemplate(const std::string& path, const std::string (&keyNames)[kInputStateCount],
                           std::string& error) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
        error = "cannot make the folder " + path.substr(0, slash);
        return false;
    }
    const std::string temporary = TemporaryBeside(path);
    std::ofstream out(temporary);
    out << "# Obrana's settings. Remove the # before a line to change it; the command\n"
           "# line goes over what is set here (see obrana --help and man obrana).\n"
           "\n"
           "[display]\n"
           "# Full screen (yes) or a window (no); Alt+Enter and F11 switch while playing.\n"
           "# fullscreen = yes\n"
           "# The window's size in steps of 640 x 480: auto (the largest that fits) or 1 to 16.\n"
           "# scale = auto\n"
           "\n"
           "[sound]\n"
           "# sound = on\n"
           "# sound_volume = 100\n"
           "# music = on\n"
           "# music_volume = 100\n"
           "# A General MIDI soundfont (.sf2) for the music; empty: the system's.\n"
           "# soundfont =\n"
           "\n"
           "[controls]\n"
           "# Up to three keys a state, by SDL key name, comma-separated. Escape, F11,\n"
           "# F12 and Alt+Enter are the window's own.\n";
    for (int state = 0; state < kInputStateCount; ++state)
        out << "# " << kInputStateNames[state].name << " = " << keyNames[state] << "\n";
    out << "# How far a stick must be pushed to count, percent of its travel.\n"
           "# gamepad_dead_zone = 50\n";
    out.close();
    if (!out) error = "cannot write the file; nothing is left of it";
    return PutInPlace(temporary, path, static_cast<bool>(out), error);
}

}  // namespace platform
