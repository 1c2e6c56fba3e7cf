// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the player's gamepad mappings, gamecontrollerdb.txt
// beside the settings file, one mapping a line in SDL's form
// ("GUID,name,a:b0,...,platform:Linux,"), read by the game itself so that a
// broken file is named once rather than passed over in silence.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// The mappings file beside `settingsFile` (empty when that names no folder).
std::string GamepadMappingsPath(const std::string& settingsFile);

// The most the mappings file may hold, and the longest line taken.
constexpr size_t kMostMappingsBytes = 4 << 20;
constexpr size_t kLongestMappingLine = 4096;

// Reads the mappings file at `path` (a regular file or a pipe, at most
// kMostMappingsBytes) line by line, and hands each mapping to `add`, which
// says whether it took it. Empty lines and `#` comments are skipped, and so
// are the mappings of another platform than `platformName` (a `platform:`
// field). A line that is not in a mapping's form (control characters, no
// 32-digit device id, no name, no "control:source" field) or is longer than
// kLongestMappingLine is refused without being handed on. Returns the one message for the player
// (starting "obrana: "): the file, how many mappings were taken and how many
// lines refused (the first of them by number) when any was refused, or why
// the file cannot be read; empty when there is no file or every mapping was
// taken.
std::string AddGamepadMappings(const std::string& path, const std::string& platformName,
                               const std::function<bool(const std::string& mapping)>& add);

}  // namespace platform
