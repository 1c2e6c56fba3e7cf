// The settings file's lines, read whole whatever their length.
#include "platform/formats/settings_text.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\v\f") + 1 - first);
}

}  // namespace

bool SplitSettings(std::string_view text, std::vector<SettingsLine>& lines, std::string& error) {
    lines.clear();
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const long number = 1 + std::count(text.begin(), text.begin() + nul, '\n');
        error = "line " + std::to_string(number) +
                " holds a NUL byte: it is no text, and no settings file";
        return false;
    }
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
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
            const std::string_view inside = Trimmed(line.substr(1, line.size() - 2));
            if (line.back() == ']' && line.size() > 1 && !inside.empty() &&
                inside.find_first_of("[]") == std::string_view::npos) {
                section = inside;
                continue;
            }
            got.setting = false;
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            got.name = Trimmed(line.substr(0, equals));
            got.value = Trimmed(line.substr(equals + 1));
            got.setting = !got.name.empty();
        } else {
            got.setting = false;
        }
        lines.push_back(got);
    }
    return true;
}

}  // namespace platform
