// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and stop messages: the display's reason, and the message box's
// text and its reader.
#include "platform/core/startup_messages.h"

#include <cstdlib>

namespace platform {
namespace {

// An unset variable reads as an empty one, so the functions below test only for empty and
// std::string is never built from null.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The number of characters a UTF-8 text shows (continuation bytes are no
// characters of their own).
size_t Characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string NoDisplayReason() {
    const std::string x = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    const std::string driver = Variable("SDL_VIDEODRIVER");
    std::string what;
    // The driver setting comes first: when set, it decides which SDL driver is tried, whatever the
    // display variables hold.
    if (!driver.empty()) {
        what = "SDL_VIDEODRIVER is " + driver;
    } else if (x.empty() && wayland.empty()) {
        what = "DISPLAY is not set";
    } else {
        what = !x.empty() ? "DISPLAY is " + x : "WAYLAND_DISPLAY is " + wayland;
    }
    return "no display could be opened (" + what +
           "; start the game in a desktop session, or use --headless for a run without a "
           "window)";
}

bool SomeoneCanAnswer() {
    // Any non-empty value counts, so CI=false also means that nobody answers.
    return Variable("CI").empty();
}

std::string WrapForBox(const std::string& message, size_t width) {
    std::string out, line;
    size_t begin = 0;
    // The break goes in front of each line but the first, so the result never ends in one.
    auto endLine = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    while (begin < message.size()) {
        size_t end = message.find(' ', begin);
        if (end == std::string::npos) end = message.size();
        std::string word = message.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && Characters(line) + 1 + Characters(word) > width) endLine();
        // The line is empty here, as the check above has ended it for any word this long. At width
        // 60 a path of 130 characters gives two full lines, and its last 10 characters begin the
        // next line.
        while (Characters(word) > width) {
            // Cut at a character boundary.
            size_t cut = 0, shown = 0;
            while (cut < word.size() && shown < width) {
                ++cut;
                // Takes the continuation bytes along with their lead byte, so that no character is
                // split between two lines.
                while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                    ++cut;
                ++shown;
            }
            line = word.substr(0, cut);
            word.erase(0, cut);
            endLine();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) endLine();
    return out;
}

}  // namespace platform
