// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's text split into its lines: plain C++ over bytes, no
// files and no SDL; what a setting means is the window wing's business.
//
// A line is one of
//   [section]          the settings below belong to it
//   name = value       a setting: the value is the rest of the line, whole
//   # comment, ; comment, or nothing
// Blanks (spaces, tabs, a carriage return) around a line, a name and a value
// count for nothing, so an indented line is a line like any other; a # or ;
// inside a value is part of it. Lines are as long as they come.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsLine {
    long number = 0;           // from 1
    bool setting = true;       // false: the line is none of the above
    std::string_view section;  // the last [section] above it; "" before the first
    std::string_view name;     // a setting's
    std::string_view value;
    std::string_view text;  // the line, without its blanks at the ends
};

// The settings and the lines that are none, in file order; comments, blank
// lines and section lines are left out. The views point into `text`. False
// when the text is no settings file at all, with a reason that follows the
// file's name ("is not a settings file: ..."): it holds a NUL byte (it is no
// text, but a picture, a program or an archive), it is JSON, or it has lines
// and not one of them is a section or a setting.
bool SplitSettings(std::string_view text, std::vector<SettingsLine>& lines, std::string& error);

// What is said of a line that is none of the above, in the file `name`.
std::string NotASetting(const std::string& name, const SettingsLine& line);

// The settings of the file `name`, each handed to take(line) in file order;
// each line that is none of the above is warned about (NotASetting). False,
// with the reason, when the text is no settings file at all.
template <class Take>
bool TakeSettings(const std::string& name, std::string_view text,
                  std::vector<std::string>& warnings, std::string& error, Take take) {
    std::vector<SettingsLine> lines;
    if (!SplitSettings(text, lines, error)) return false;
    for (const SettingsLine& line : lines) {
        if (line.setting)
            take(line);
        else
            warnings.push_back(NotASetting(name, line));
    }
    return true;
}

}  // namespace platform
