// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game as one list of named variables, and the game saved as bytes
// and put back from them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/aliens/aliens.h"
#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"

// Every variable of the game that the state dump writes, in its order, each
// handed to visit(name, variable): the game state's fields one by one, the
// three launchers as records, then the alien unit's and the boss unit's
// variables.
template <class Visit>
void VisitDumpedGame(Visit&& visit) {
    VisitFields(game, visit);
    visit("cannon", cannon);
    visit("leftMissile", leftMissile);
    visit("rightMissile", rightMissile);
    VisitAlienUnit(visit);
    VisitBossUnit(visit);
}

// Every variable of the game that lives from one frame to the next: those of
// the dump, then the shell's. (The status texts' font size is set before the
// first text of every frame, so it carries nothing over.)
template <class Visit>
void VisitGame(Visit&& visit) {
    VisitDumpedGame(visit);
    VisitShellUnit(visit);
}

// The image of a saved game: a magic, the version of its layout and a
// fingerprint of the game's field lists, then every variable of VisitGame in
// its order, then what the platform holds for the game: the random
// generator's state (its sequence and the reseed count that --seed counts
// from), the frame timer's interval, the play area and the picture and
// colour key of every sprite slot. Numbers are little-endian, flags one byte.
//
// With the image loaded, the same input states give the same frames, field
// by field, as after the save. The frame counter is not part of it: the run
// numbers its frames, and a replay script or a recording goes on by that
// number.
constexpr char kSaveMagic[4] = {'O', 'B', 'S', 'V'};
constexpr unsigned kSaveVersion = 1;

// Called between two frames. The image of the game as it stands.
std::vector<unsigned char> SaveGame();
// The same image written into `image`, whose memory is reused: with room
// enough, no memory is taken.
void SaveGameInto(std::vector<unsigned char>& image);

// Puts an image back. An image of another version or of other field lists, a
// short one or one with bytes after its end is refused with a message, and
// nothing changes.
bool LoadGame(const unsigned char* bytes, size_t size, std::string& error);
