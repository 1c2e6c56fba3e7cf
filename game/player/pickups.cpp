// SPDX-License-Identifier: GPL-3.0-or-later
// The two falling pickups: gate repair, and bombs on levels 7 to 12.
#include "game/aliens/aliens.h"
#include "game/assets/slots.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// A pickup is caught when it lies less than 30 pixels from the ship's centre
// across and down.
bool CaughtByShip(i32 x, i32 y) {
    return game.shipX - 30 < x && x < game.shipX + 30 && game.shipY - 30 < y && y < game.shipY + 30;
}

// The repair pickup starts again above the play area at a new place.
void RespawnRepairPickup() {
    game.repairPickupY = -100;
    game.repairPickupX = Random(400) + 50;
}

}  // namespace

// The repair pickup falls while the gate is weak: it comes on below 100, goes
// off above 200 and keeps its state in between. It moves, is caught, and is
// drawn at its new place. A catch with the gate at 220 or more gives nothing
// but still flashes the repaired gate.
void RunRepairPickup() {
    if (game.gateStrength < 100) game.repairPickupOn = true;
    if (game.gateStrength > 200) game.repairPickupOn = false;
    if (!game.repairPickupOn) return;
    game.repairPickupY += 2;
    if (CaughtByShip(game.repairPickupX, game.repairPickupY)) {
        if (game.gateStrength < 220) game.gateStrength += 15;
        game.gateRepairFlash = 1;
        RespawnRepairPickup();
    }
    DrawSpriteRotated(ImageList2, slotRepairPickup, game.repairPickupX, game.repairPickupY, 51, 46,
                      2 * game.spinAngle, 255);
    if (game.repairPickupY > 460) RespawnRepairPickup();
}

// Four overlapping bombs in a row, drawn before they fall and caught after.
// A caught pickup waits at y = 600 until it is switched on again (a level
// start, or the level script once no bombs are left), then wraps to -500
// first: 250 frames until it shows at the top.
void RunBombPickup() {
    if (!game.bombPickupOn) return;
    for (int dx = 0; dx <= 15; dx += 5)
        DrawSpriteRotated(ImageList2, slotBomb, game.bombPickupX + dx, game.bombPickupY, 26, 35,
                          game.spinAngle, 255);
    game.bombPickupY += 2;
    if (game.bombPickupY > 500) {
        game.bombPickupY = -500;
        game.bombPickupX = Random(350) + 50;
    }
    if (CaughtByShip(game.bombPickupX, game.bombPickupY)) {
        game.bombPickupY = 600;
        game.bombPickupOn = false;
        game.bombs = 4;
        // All four bombs are back, whatever was spent.
        for (TAlien& b : bombSlots) SetSpent(b, false);
    }
}
