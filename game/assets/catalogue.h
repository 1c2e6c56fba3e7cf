// SPDX-License-Identifier: GPL-3.0-or-later
// The asset catalogue: the sounds, the files and the key bindings of the
// game, and the start-up step that hands the built-in assets to the platform.
// The sprite slots are named in slots.h, the sounds in sounds.h, the data
// files in data_files.h.
#pragma once

#include "game/assets/data_files.h"
#include "game/assets/slots.h"
#include "game/assets/sounds.h"
#include "platform/platform.h"

// Files read at run time, named as the game names them (data_files.h).
inline constexpr const char* kLogoFile = kDataFileTable[fileLogo].name;
inline constexpr const char* kMenuBackFile = kDataFileTable[fileMenuBack].name;
inline constexpr const char* kMenuPlayFile = kDataFileTable[fileMenuPlay].name;
inline constexpr const char* kMenuQuitFile = kDataFileTable[fileMenuQuit].name;
inline constexpr const char* kGateFile = kDataFileTable[fileGate].name;
inline constexpr const char* kGateHitFile = kDataFileTable[fileGateStruck].name;
inline constexpr const char* kGateRepairFile = kDataFileTable[fileGateRepaired].name;
inline constexpr const char* kShipFlameFile = kDataFileTable[fileShipFlame].name;
inline constexpr const char* kMusicFile = kMusicFileName;

// Key table: up to three Windows virtual-key codes per input state (0 ends).
struct KeyBinding {
    InputState state;
    int keys[3];
};
extern const KeyBinding kKeyTable[kInputStateCount];

// Gives the platform every built-in picture, sound and key binding. Called by
// the program entry before the main window is created.
bool RegisterAssets();
