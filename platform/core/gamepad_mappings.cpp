// SPDX-License-Identifier: GPL-3.0-or-later
// The player's gamepad mappings file, read and counted line by line.

#include "platform/core/gamepad_mappings.h"

#include <string_view>

#include "platform/core/input_file.h"
#include "platform/formats/script_reader.h"

namespace platform {

// Finds the player's mappings file beside the settings file and feeds its lines to a callback,
// boiling the outcome down to one message. A line has to pass the form check and then the platform
// filter before the callback sees it. An empty path, which comes from a settings name without a
// slash, ends the reading before it starts.
std::string GamepadMappingsPath(const std::string& settingsFile) {
    const size_t slash = settingsFile.rfind('/');
    if (slash == std::string::npos) return {};
    return settingsFile.substr(0, slash + 1) + "gamecontrollerdb.txt";
}

namespace {

// The value of the mapping's platform field, empty when it has none.
std::string_view PlatformOf(std::string_view line) {
    constexpr std::string_view field = "platform:";
    for (size_t at = line.find(field); at != std::string_view::npos;
         at = line.find(field, at + 1)) {
        // Counts only at the start of a field, so a name that merely ends in the same word is
        // passed over.
        if (at != 0 && line[at - 1] != ',') continue;
        const size_t start = at + field.size();
        const size_t end = line.find(',', start);
        return line.substr(start, end == std::string_view::npos ? end : end - start);
    }
    return {};
}

// A line in a mapping's form: printable, a device id of 32 hexadecimal
// digits (or SDL's "xinput"), a name, and at least one "control:source"
// field. SDL itself takes nearly any line with two commas.
bool LooksLikeMapping(std::string_view line) {
    // The cast keeps the bytes of UTF-8 names, negative where char is signed, from passing for
    // control characters.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    const size_t idEnd = line.find(',');
    if (idEnd == std::string_view::npos) return false;
    const std::string_view id = line.substr(0, idEnd);
    bool hex = id.size() == 32;
    for (const char c : id)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!hex && id != "xinput") return false;
    const size_t nameEnd = line.find(',', idEnd + 1);
    if (nameEnd == std::string_view::npos || nameEnd == idEnd + 1) return false;
    const std::string_view fields = line.substr(nameEnd + 1);
    const size_t colon = fields.find(':');
    // The first field after the name must itself hold the colon: "a:b0," passes with colon 1
    // before comma 4, ",a:b0" does not. A lone field with no comma passes too, as npos is greater
    // than any position.
    return colon != std::string_view::npos && colon > 0 && fields.find(',') > colon;
}

}  // namespace

std::string AddGamepadMappings(const std::string& path, const std::string& platformName,
                               const std::function<bool(const std::string& mapping)>& add) {
    if (path.empty()) return {};
    std::string text, error;
    switch (ReadInputFile(path, "the gamepad mappings file", kMostMappingsBytes, text, error)) {
        case InputRead::Missing:
            return {};
        case InputRead::Failed:
            return "obrana: " + error + "; the gamepads keep SDL's own mappings";
        case InputRead::Read:
            break;
    }
    long taken = 0, refused = 0, firstRefused = 0, number = 0;
    std::string mapping;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // At a last line without a newline this goes past the size and ends the loop.
        start = end + 1;
        // Blank and comment lines are numbered too, so the message gives the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        bool took = false;
        // A line that is too long or malformed leaves took false and is counted as refused below.
        if (line.size() <= kLongestMappingLine && LooksLikeMapping(line)) {
            const std::string_view platform = PlatformOf(line);
            // Another platform's mapping counts as neither taken nor refused; one without the
            // field is offered whatever the platform.
            if (!platform.empty() && platform != platformName) continue;
            mapping.assign(line);
            took = add(mapping);
        }
        if (took) {
            // The old value of refused is 0 just once, which keeps the number of the first refused
            // line.
            ++taken;
        } else if (refused++ == 0) {
            firstRefused = number;
        }
    }
    if (refused == 0) return {};
    return "obrana: the gamepad mappings file " + QuoteForMessage(path, path.size()) + ": " +
           std::to_string(taken) + (taken == 1 ? " mapping" : " mappings") + " taken, " +
           std::to_string(refused) + (refused == 1 ? " line" : " lines") +
           " refused (the first at line " + std::to_string(firstRefused) +
           "); the gamepads keep SDL's own mappings for the rest";
}

}  // namespace platform
