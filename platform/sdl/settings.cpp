// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's values. Its lines come split by formats/settings_text;
// it has three sections:
//
//   [display]   fullscreen = yes | no, scale = auto | 1 to 16,
//               scale_mode = integer | fit
//   [sound]     sound = on | off, sound_volume = 0 to 100,
//               music = on | off, music_volume = 0 to 100, soundfont = FILE
//   [controls]  up, down, left, right, fire, bomb, pause, toggle = up to
//               three keys, comma-separated, each by its label on the
//               player's layout as SDL names it (the character it types, or
//               a name such as Space, Left or Keypad 8); Escape, F11 and
//               F12 are the window's own and cannot be bound;
//               gamepad_dead_zone = 0 to 100 (percent of an axis's travel)
#include "platform/sdl/settings.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/devices.h"
#include "platform/core/output_file.h"
#include "platform/core/picture_fit.h"
#include "platform/core/xdg.h"
#include "platform/formats/script_reader.h"
#include "platform/formats/settings_text.h"

namespace platform {

namespace {

// The limit is tested after a name has been looked up, so a bad fourth name is reported as a bad
// name, and a valid fourth as one too many.
constexpr size_t kMostKeys = 3;
// How much of a key name a message quotes.
constexpr size_t kQuotedKeyName = 24;

// What messages say of one line: the file and the line's number.
struct Reading {
    // Both references belong to the caller of ReadSettingsText; a Reading is built for one line
    // and must not outlive that call. A const Reading still lets warnings grow, since constness
    // does not reach through the reference.
    const std::string& name;
    std::vector<std::string>& warnings;
    long line = 0;
};

void Complain(const Reading& r, std::string_view name, std::string_view value,
              const std::string& wanted, const std::string& fallback) {
    r.warnings.push_back(r.name + ":" + std::to_string(r.line) + ": " + QuoteForMessage(name) +
                         " = \"" + QuoteForMessage(value) + "\" " + wanted + "; " + fallback);
}

// A string_view need not end in a zero byte, so the lengths are compared first and the comparison
// is bounded by a.size(). Without the length test "o" would match "on".
bool Is(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && SDL_strncasecmp(a.data(), b, a.size()) == 0;
}

// Leaves `on` untouched when the word is none of those listed, an empty value included. The comma
// expression assigns first, then returns true.
bool ReadSwitch(std::string_view value, bool& on) {
    for (const char* yes : {"yes", "on", "true", "1"})
        if (Is(value, yes)) return on = true, true;
    for (const char* no : {"no", "off", "false", "0"})
        if (Is(value, no)) return on = false, true;
    return false;
}

// On failure `out` keeps what it held, so callers can pass the option itself. The range 0 to 100
// makes the narrowing to int lossless.
bool ReadPercent(std::string_view value, int& out) {
    long long n;
    if (!ParseInteger(value, 0, 100, n)) return false;
    out = static_cast<int>(n);
    return true;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Blank text has no first character to keep, and substr with npos would throw. Otherwise the
    // length is last + 1 - first: " K " has both at 1, giving one character.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Up to three key names, read as the labels of the keys on the player's
// layout (a "Z" is the key that types z, wherever it sits); false with the
// reason when one cannot be bound.
bool ReadKeys(std::string_view value, std::vector<int>& keys, std::vector<std::string>& names,
              std::string& why) {
    // A later line for the same state replaces the earlier keys instead of adding to them. The two
    // lists grow together, so one index serves both.
    keys.clear();
    names.clear();
    std::string rest(value);
    while (true) {
        const size_t comma = rest.find(',');
        const std::string name = Trimmed(rest.substr(0, comma));
        // An empty name counts as unknown, so an empty value, "A,,B" and a trailing comma are all
        // refused.
        const SDL_Keycode code = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
        if (code == SDLK_UNKNOWN) {
            why = "names \"" + QuoteForMessage(name, kQuotedKeyName) +
                  "\", which is no key name SDL knows (such as Space, Left, K or Keypad 8)";
            return false;
        }
        if (code == SDLK_ESCAPE || code == SDLK_F11 || code == SDLK_F12) {
            why = "names " + QuoteForMessage(name, kQuotedKeyName) +
                  ", which stays the window's own key";
            return false;
        }
        keys.push_back(code);
        names.push_back(name);
        // On this and the other failures the names read so far stay in the lists; Take empties
        // them.
        if (keys.size() > kMostKeys) {
            why = "should name at most three keys";
            return false;
        }
        // Must come before the next substr: with no comma left, comma + 1 wraps to 0 and the same
        // text would be read for ever.
        if (comma == std::string::npos) break;
        rest = rest.substr(comma + 1);
    }
    return true;
}

// Section and name must both match, ignoring case, so a known name under the wrong section ends at
// the last warning. A refused value costs one warning and reading goes on.
void Take(const Reading& r, const SettingsLine& line, Options& o) {
    const std::string_view name = line.name, value = line.value;
    auto is = [&](const char* s, const char* n) { return Is(line.section, s) && Is(name, n); };
    bool on = false;
    if (is("display", "fullscreen")) {
        if (ReadSwitch(value, on)) {
            // Stored the other way round: fullscreen = no sets window to true. windowChosen is set
            // only for a value that could be read.
            o.window = !on;
            o.windowChosen = true;
        } else
            Complain(r, name, value, "should be yes or no", "the default, full screen, is used");
    } else if (is("display", "scale")) {
        long long n;
        if (Is(value, "auto")) {
            // 0 stands for auto; it lies outside the accepted 1 to 16, so the two cannot clash.
            o.scale = 0;
        } else if (ParseInteger(value, 1, 16, n)) {
            o.scale = static_cast<int>(n);
        } else {
            Complain(r, name, value, "should be auto or a number from 1 to 16",
                     "the default, auto, is used");
        }
    } else if (is("display", "scale_mode")) {
        // Empty is accepted without a warning because the template offers this setting with
        // nothing after the equals sign.
        if (value.empty())
            o.scaleMode = ScaleMode::Automatic;
        else if (!ReadScaleMode(value, o.scaleMode)) {
            // Set outright, so that the message holds even if an earlier line had chosen another
            // mode.
            o.scaleMode = ScaleMode::Automatic;
            Complain(r, name, value, "should be integer or fit",
                     "the default is used: fit in full screen where whole steps leave much unused");
        }
    } else if (is("sound", "sound") || is("sound", "music")) {
        // The conditional picks which flag is assigned, and the flags are negative: music = off
        // sets noMusic to true.
        if (ReadSwitch(value, on))
            (Is(name, "sound") ? o.noSound : o.noMusic) = !on;
        else
            Complain(r, name, value, "should be on or off", "the default, on, is used");
    } else if (is("sound", "sound_volume") || is("sound", "music_volume")) {
        int& volume = Is(name, "sound_volume") ? o.soundVolume : o.musicVolume;
        if (!ReadPercent(value, volume))
            Complain(r, name, value, "should be a percentage from 0 to 100",
                     "the default, 100, is used");
    } else if (is("sound", "soundfont")) {
        std::string file(value);
        const char* home = std::getenv("HOME");
        // Only a leading "~/" is expanded, and only when HOME is set: with HOME=/home/me,
        // "~/a.sf2" becomes "/home/me/a.sf2". Forms such as "~other/a.sf2" stay as written.
        if (file.compare(0, 2, "~/") == 0 && home) file = home + file.substr(1);
        o.soundfont = file;
    } else if (is("controls", "gamepad_dead_zone")) {
        if (!ReadPercent(value, o.gamepadDeadZone))
            Complain(r, name, value, "should be a percentage from 0 to 100",
                     "the default, 50, is used");
    } else {
        // The names come from the shared table that the template also uses, so both follow it when
        // a state is added or renamed.
        for (int state = 0; state < kInputStateCount; ++state) {
            if (!is("controls", kInputStateNames[state].name)) continue;
            std::string why;
            o.boundKeysLine[state] = r.line;
            if (!ReadKeys(value, o.boundKeys[state], o.boundKeyNames[state], why)) {
                // ReadKeys may have stored some keys before it failed; clearing both lists keeps a
                // half-read binding from taking effect.
                o.boundKeys[state].clear();
                o.boundKeyNames[state].clear();
                Complain(r, name, value, why, "the game's own keys are used");
            }
            // Leaves after a failed binding too, so that it is not also reported as an unknown
            // setting.
            return;
        }
        r.warnings.push_back(r.name + ":" + std::to_string(r.line) + ": [" +
                             QuoteForMessage(line.section) + "] " + QuoteForMessage(name) +
                             ": no such setting; it is left out");
    }
}

}  // namespace

// TakeSettings splits the text and hands each setting to Take through the lambda. Refused values
// only add warnings; the result and `error` come from TakeSettings. Options are not reset here, so
// a setting the text lacks keeps the caller's value.
bool ReadSettingsText(const std::string& name, std::string_view text, Options& options,
                      std::vector<std::string>& warnings, std::string& error) {
    return TakeSettings(name, text, warnings, error, [&](const SettingsLine& line) {
        Reading r{name, warnings, line.number};
        Take(r, line, options);
    });
}

// The text is built in memory and written by one call at the end, whose result is returned. The
// defaults are spelled out here and again in Take's messages, so a changed default needs both
// edited.
bool WriteSettingsTemplate(const std::string& path, const std::string (&keyNames)[kInputStateCount],
                           std::string& error) {
    std::ostringstream out;
    out << "# Obrana's settings. Remove the # before a line to change it; the command\n"
           "# line goes over what is set here (see obrana --help and man obrana).\n"
           "\n"
           "[display]\n"
           "# Full screen (yes) or a window (no); Alt+Enter and F11 switch while playing.\n"
           "# fullscreen = yes\n"
           "# The window's size in steps of 640 x 480: auto (the largest that fits) or 1 to 16.\n"
           "# scale = auto\n"
           "# Whole-number steps only (integer), or filling the height with the\n"
           "# fraction smoothed (fit); by default fit in full screen where whole steps\n"
           "# leave over a quarter of the height unused.\n"
           "# scale_mode =\n"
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
           "# Up to three keys a state, comma-separated, named as their labels on your\n"
           "# keyboard read (a letter, a digit, or an SDL key name such as Space, Left,\n"
           "# Return or Keypad 8). Escape, F11, F12 and Alt+Enter are the window's own;\n"
           "# Enter confirms in the menu whatever the bomb's keys are.\n";
    // keyNames is indexed by input state like the table. Each entry should be a list ReadKeys
    // accepts, since removing the # turns it into a real setting.
    for (int state = 0; state < kInputStateCount; ++state)
        out << "# " << kInputStateNames[state].name << " = " << keyNames[state] << "\n";
    // Follows the key lines because it belongs to [controls], the last section opened.
    out << "# How far a stick must be pushed to count, percent of its travel.\n"
           "# gamepad_dead_zone = 50\n";
    return WriteWholeFile(path, out.str(), error);
}

}  // namespace platform
