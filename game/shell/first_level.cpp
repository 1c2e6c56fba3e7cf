// SPDX-License-Identifier: GPL-3.0-or-later
// The first-level jump of --level N: the run's first level start with a load
// goes to level N instead of the level in play, once.
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/state/state.h"

OBRANA_DEFINE_GLOBALS(OBRANA_SHELL_UNIT)

namespace {

// Runs inside that level start, between the gate pictures and the level's
// own. A late level is reached only through level 6 in play, and its loads
// leave most alien slots alone (the late waves still draw the kind-2 hit
// picture), so the level 1-6 pictures go in first.
void JumpToFirstLevel() {
    if (firstLevelJump == 0) return;
    game.level = static_cast<u8>(firstLevelJump);
    firstLevelJump = 0;
    if (game.level >= 7) {
        LoadAlienSet4("vr", "ohen");
        LoadAlienSets("vos", "fig", "ta");
    }
}

}  // namespace

void SetFirstLevel(int level) {
    firstLevelJump = level;
    beforeLevelPictures = level != 0 ? JumpToFirstLevel : nullptr;
}
