// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's lines, read whole whatever their length.
#include "platform/formats/settings_text.h"

#include <algorithm>

#include "platform/formats/script_reader.h"

namespace platform {
namespace {

// Cuts a settings text into views, one for each line that sets something or makes no sense.
// SplitSettings first turns away whole texts (a NUL byte, then JSON), then walks line by line,
// stamping the current section on each line it keeps. The views point into the caller's text, so
// that text must outlive them. NotASetting words the warning for a kept line whose setting flag is
// false.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\v\f");
    // An all-blank text must leave here, as substr from npos would throw. For " a b\t" first is 1
    // and the last is 3, so 3 + 1 - 1 characters remain.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\v\f") + 1 - first);
}

// True when the text starts as JSON does: an object, or an array whose first
// line is no section ("[" alone, "[{", "[\"a\"", "[1", "[]"; "[display]" is a
// section).
bool LooksLikeJson(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return false;
    if (text[first] == '{') return true;
    if (text[first] != '[') return false;
    size_t next = first + 1;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r'))
        ++next;
    if (next == text.size() || text[next] == '\n') return true;
    const char c = text[next];
    // A first section whose name starts with a digit or a minus, such as [1080p], counts as JSON
    // too.
    return c == '{' || c == '[' || c == '"' || c == '-' || (c >= '0' && c <= '9') ||
           (c == ']' && next == first + 1);
}

}  // namespace

bool SplitSettings(std::string_view text, std::vector<SettingsLine>& lines, std::string& error) {
    lines.clear();
    const std::string notSettings = "is not a settings file: ";
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const long number = 1 + std::count(text.begin(), text.begin() + nul, '\n');
        error = notSettings + "line " + std::to_string(number) +
                " holds a NUL byte, so it is no text (a picture, a program or an archive)";
        return false;
    }
    // The mark is no blank to Trimmed, so left in place it would hide a '[' or '{' from the checks
    // on the first character.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    if (LooksLikeJson(text)) {
        error = notSettings + "it is JSON, and settings are [section] and name = value lines";
        return false;
    }
    bool sectionSeen = false;
    std::string_view section;
    long number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        SettingsLine got;
        got.number = number;
        got.section = section;
        got.text = line;
        if (line[0] == '[') {
            // For a lone "[" size() - 2 wraps to a huge count; substr cuts that to nothing, and
            // the test below refuses the line.
            const std::string_view inside = Trimmed(line.substr(1, line.size() - 2));
            if (line.back() == ']' && line.size() > 1 && !inside.empty() &&
                inside.find_first_of("[]") == std::string_view::npos) {
                section = inside;
                sectionSeen = true;
                continue;
            }
            // A malformed section line leaves the section before it in force.
            got.setting = false;
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            // The first '=' divides: "a = b = c" has the value "b = c". An empty value passes, an
            // empty name does not.
            got.name = Trimmed(line.substr(0, equals));
            got.value = Trimmed(line.substr(equals + 1));
            got.setting = !got.name.empty();
        } else {
            got.setting = false;
        }
        lines.push_back(got);
    }
    const bool anySetting =
        std::any_of(lines.begin(), lines.end(), [](const SettingsLine& l) { return l.setting; });
    // A text of only blanks and comments, or only sections, is accepted with no lines.
    if (!lines.empty() && !anySetting && !sectionSeen) {
        error = notSettings + "none of its " + std::to_string(lines.size()) +
                " lines is a [section] or a name = value setting";
        return false;
    }
    return true;
}

std::string NotASetting(const std::string& name, const SettingsLine& line) {
    return name + ":" + std::to_string(line.number) + ": \"" + QuoteForMessage(line.text) +
           "\" is not a setting (a line is [section], name = value or a # comment); it is left "
           "out";
}

}  // namespace platform
