// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the command line's words alone, before any file is
// looked at (the option fuzzer drives this), read through one table of the
// options that also makes the help and finds the settings file.
#pragma once

#include <string>

#include "platform/system.h"

// Parses argv into options. Answers --help and --version itself. Returns -1
// to go on, otherwise the exit status to end with (2 for a refusal).
int ParseArguments(int argc, char** argv, Options& options);

namespace platform {

// The settings file this command line uses: the FILE of --config FILE, none
// with --no-config, --headless, --help or --version, else
// obrana/obrana.ini under ConfigHome(). Empty for none. `named` tells
// whether --config gave it.
std::string SettingsFileFor(int argc, char** argv, bool* named = nullptr);

}  // namespace platform
