// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/window_state.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/core/input_file.h"
#include "platform/core/output_file.h"
#include "platform/core/xdg.h"
#include "platform/formats/script_reader.h"
#include "platform/formats/settings_text.h"

namespace platform {
namespace {

// Turns the window's state into a short settings text and back. Reading gathers the values in a
// scratch copy and hands them over only when each line is usable and all six settings are present;
// otherwise the caller's state stays untouched. The names and the yes/no words written must stay
// the ones the reader looks for, or the next read refuses the file.
constexpr size_t kMostStateBytes = 4096;
// Places and sizes far beyond any desktop are no state the game wrote.
constexpr long long kFarthest = 1 << 16;

}  // namespace

std::string WindowStateFile() {
    const std::string home = StateHome();
    return home.empty() ? "" : home + "/obrana/window.ini";
}

bool ReadWindowState(const std::string& path, WindowState& state) {
    std::string text, error;
    const InputRead read = ReadInputFile(path, "the window state", kMostStateBytes, text, error);
    // A missing file ends quietly; other read failures leave `lines` empty, skip the loop and
    // reach the message below.
    if (read == InputRead::Missing) return false;
    std::vector<SettingsLine> lines;
    WindowState s;
    int seen = 0;  // one bit a setting
    bool good = read == InputRead::Read && SplitSettings(text, lines, error);
    for (const SettingsLine& line : lines) {
        if (!good) break;
        long long n = 0;
        struct Number {
            const char* name;
            int* value;
            long long low;
        } numbers[] = {{"x", &s.x, -kFarthest},
                       {"y", &s.y, -kFarthest},
                       {"width", &s.width, 1},
                       {"height", &s.height, 1}};
        // Stays false for an entry that is no setting, is in another section or has an unknown
        // name, so one such entry refuses the whole file.
        bool known = false;
        for (size_t i = 0; i < 4 && line.setting && line.section == "window"; ++i)
            if (line.name == numbers[i].name) {
                known = ParseInteger(line.value, numbers[i].low, kFarthest, n);
                *numbers[i].value = static_cast<int>(n);
                seen |= 1 << i;
            }
        if (line.setting && line.section == "window" &&
            (line.name == "fullscreen" || line.name == "maximised")) {
            const bool yes = line.value == "yes";
            known = yes || line.value == "no";
            (line.name == "fullscreen" ? s.fullScreen : s.maximised) = yes;
            seen |= line.name == "fullscreen" ? 16 : 32;
        }
        good = known;
    }
    // 63 is 1 + 2 + 4 + 8 for x, y, width and height, plus 16 and 32 for the two switches. A
    // repeated setting sets its bit again and the last value counts; an absent one leaves a gap.
    if (!good || seen != 63) {
        std::fprintf(stderr,
                     "obrana: %s is not a window state the game wrote (%s); the window opens "
                     "as it does at the first start, and the file is written again\n",
                     path.c_str(), !error.empty() ? error.c_str() : "a line cannot be used");
        return false;
    }
    state = s;
    return true;
}

// Ranges are not checked here: the next read takes only sizes from 1 to 65536 and places within
// 65536 either way.
bool WriteWindowState(const std::string& path, const WindowState& state, std::string& error) {
    std::ostringstream text;
    text << "# The window as it was left; Obrana writes this file itself.\n"
            "[window]\n"
         << "fullscreen = " << (state.fullScreen ? "yes" : "no") << "\n"
         << "maximised = " << (state.maximised ? "yes" : "no") << "\n"
         << "x = " << state.x << "\ny = " << state.y << "\nwidth = " << state.width
         << "\nheight = " << state.height << "\n";
    return WriteWholeFile(path, text.str(), error);
}

}  // namespace platform
