// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the settings file's reader: any bytes as the text of obrana.ini.
// Whatever they are, the options it leaves are within their ranges, every
// message names the file and a line and is short and free of control bytes,
// and the same text with Windows line ends or indented lines reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/devices.h"

namespace {

struct Read {
    bool ok = false;
    Options options;
    std::vector<std::string> warnings;
    std::string error;
};

Read ReadText(std::string_view text) {
    Read r;
    r.ok = platform::ReadSettingsText("fuzz.ini", text, r.options, r.warnings, r.error);
    return r;
}

void CheckMessage(const std::string& message) {
    // A value and a name of 80 characters quoted, each in at most six bytes.
    if (message.size() > 1200) std::abort();
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7F) std::abort();
}

bool SameOptions(const Options& a, const Options& b) {
    return a.window == b.window && a.scale == b.scale && a.noSound == b.noSound &&
           a.noMusic == b.noMusic && a.soundVolume == b.soundVolume &&
           a.musicVolume == b.musicVolume && a.soundfont == b.soundfont &&
           a.boundKeys == b.boundKeys && a.gamepadDeadZone == b.gamepadDeadZone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Read plain = ReadText(text);
    if (!plain.ok) {
        if (plain.error.empty()) std::abort();
        CheckMessage(plain.error);
    }
    for (const std::string& warning : plain.warnings) {
        if (warning.rfind("fuzz.ini:", 0) != 0) std::abort();
        CheckMessage(warning);
    }
    const Options& o = plain.options;
    if (o.scale < 0 || o.scale > 16) std::abort();
    if (o.soundVolume < 0 || o.soundVolume > 100 || o.musicVolume < 0 || o.musicVolume > 100)
        std::abort();
    if (o.gamepadDeadZone < 0 || o.gamepadDeadZone > 100) std::abort();
    for (const std::vector<int>& keys : o.boundKeys)
        if (keys.size() > 3) std::abort();

    // Each line end as \r\n and each line indented: the same settings, the
    // same number of messages.
    // (A byte-order mark stays first.)
    const std::string_view mark = "\xEF\xBB\xBF";
    const bool marked = text.substr(0, mark.size()) == mark;
    std::string other = marked ? std::string(mark) + " " : " ";
    for (char c : text.substr(marked ? mark.size() : 0))
        other += c == '\n' ? std::string("\r\n\t ") : std::string(1, c);
    const Read windows = ReadText(other);
    if (windows.ok != plain.ok || windows.warnings.size() != plain.warnings.size()) std::abort();
    if (plain.ok && !SameOptions(windows.options, plain.options)) std::abort();
    return 0;
}
