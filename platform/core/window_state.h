// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the window as the player last left it (full screen
// or not, maximised, its place and size), kept in
// $XDG_STATE_HOME/obrana/window.ini (~/.local/state/obrana/window.ini): the
// game's own state, written whole when the window closes, not a setting.
#pragma once

#include <string>

namespace platform {

struct WindowState {
    bool fullScreen = true;
    bool maximised = false;
    int x = 0, y = 0;           // the window's place on the desktop (not full screen)
    int width = 0, height = 0;  // and its size
};

// The state file, or "" when there is no home to keep it in.
std::string WindowStateFile();

// The state as written last. False when there is none; a file that is not
// one the game wrote is named once on standard error and left to be written
// again.
bool ReadWindowState(const std::string& path, WindowState& state);

// Writes the state whole (its folders made); false with the reason.
bool WriteWindowState(const std::string& path, const WindowState& state, std::string& error);

}  // namespace platform
