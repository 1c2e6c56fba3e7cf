// SPDX-License-Identifier: GPL-3.0-or-later
// The test player's quick way (--steer): it confirms the menu in frame 20,
// then holds fire throughout, sits at the bottom of its range and steers
// under the attacker due at the gate first; on levels 7 to 12 it fetches the
// bomb pickup and drops a bomb when the lower half of the play area is
// crowded.
#include "aim.h"
#include "game/state/state.h"
#include "platform/platform.h"
#include "player.h"

namespace {

// The attackers in the lower half of the play area.
int Crowd() {
    int count = 0;
    ForEachAttacker([&count](const TAlien& a) {
        if (InPlay(a) && a.y > 200 && a.y < 400) ++count;
    });
    return count;
}

}  // namespace

unsigned SteerInput(long frame) {
    if (frame == 20) return inBomb;  // play, in the menu
    if (frame < 21 || game.menuActive || game.attackTime >= 5000) return 0;
    int goalX = ColumnDueFirst(false), goalY = 400;
    const bool late = game.level >= 7 && game.level <= 12;
    if (late && game.bombs == 0 && game.bombPickupOn && game.bombPickupY > 0 &&
        game.bombPickupY < 400) {
        goalX = game.bombPickupX;
        goalY = game.bombPickupY;
    }
    unsigned states = KeysToward(goalX, goalY);
    if (late && game.bombs > 0 && !game.bombFlying && Crowd() >= 3) states |= inBomb;
    return states;
}
