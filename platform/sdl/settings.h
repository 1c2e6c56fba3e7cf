// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the player's settings file, obrana.ini. Command-line
// options are applied over it, so it is read first (options.h finds it).
#pragma once

#include <string>

#include "platform/system.h"

namespace platform {

// ReadSettingsText (core/devices.h) reads the settings file's text into the
// options; the core reads the file itself (options.cpp) and tells what is
// said. A line that cannot be used is told with the file, the line and the
// value, and that setting keeps its default.

// Writes a new settings file with every setting commented out at its
// default; keyNames are the game's keys of each input state by SDL name,
// comma-separated. False with a reason.
bool WriteSettingsTemplate(const std::string& path, const std::string (&keyNames)[kInputStateCount],
                           std::string& error);

}  // namespace platform
