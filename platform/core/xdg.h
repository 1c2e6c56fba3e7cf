// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the player's folders as the desktop names them (the
// XDG base and user directories), for the settings file and screenshots.
#pragma once

#include <string>

namespace platform {

// $XDG_CONFIG_HOME, else ~/.config; empty when neither it nor HOME is set.
std::string ConfigHome();

// $XDG_STATE_HOME, else ~/.local/state; empty when neither it nor HOME is set.
std::string StateHome();

// The folder for pictures: XDG_PICTURES_DIR of the player's user-dirs.dirs
// (what `xdg-user-dir PICTURES` answers), else ~/Pictures, else the current
// folder; only a folder that exists is taken.
std::string PicturesFolder();

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace platform
