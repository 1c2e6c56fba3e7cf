// SPDX-License-Identifier: GPL-3.0-or-later
// The player's ship: clamped position, bank pictures, muzzle flashes, the
// late-level flame and the hit flash with its loss of life.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// The ship's three pictures and where their two guns flash, tested in this
// order. Exactly one of the flags is set by the movement step.
struct ShipPose {
    bool GameState::*flag;
    int slot;
    int firstFlashDx;
    int secondFlashDx;
    int flashDy;
};

constexpr ShipPose kShipPoses[] = {
    {&GameState::shipLevel, slotShipLevel, -32, 29, -23},      // "r1", flying straight
    {&GameState::shipBankLeft, slotShipLeft, -25, 25, -21},    // "r2", banking left
    {&GameState::shipBankRight, slotShipRight, -25, 20, -21},  // "r3", banking right
};

}  // namespace

void DrawShip() {
    game.flameShown = false;
    // Levels 7 and up (the end screen too): the flame above the ship on fire
    // cycles 2, 5 and 9, so three flames in every seven frames of fire. It is
    // placed by the position before this frame's clamping, and hits through
    // the hit tests that the waves run in the next frame.
    if ((game.fireCycle == 2 || game.fireCycle == 5 || game.fireCycle == 9) && game.level >= 7) {
        DrawSpriteRotated(ImageList, slotShipFlame, game.shipX, game.shipY - 120,
                          SpriteWidth(ImageList, slotShipFlame) - 40,
                          SpriteHeight(ImageList, slotShipFlame), 0, 255);
        ++game.fireCycle;
        game.flameShown = true;
    }
    if (game.shipLife < 255) ++game.shipLife;

    if (game.shipX < 5) game.shipX = 5;
    if (game.shipY < 10) game.shipY = 10;
    if (game.shipX > 460) game.shipX = 460;
    if (game.shipY > 400) game.shipY = 400;

    for (const ShipPose& pose : kShipPoses) {
        if (!(game.*pose.flag)) continue;
        DrawSpriteRotated(ImageList, pose.slot, game.shipX, game.shipY, 70, 60, 0, 255);
        if (game.firing) {
            // Random sizes, drawn in the order width, height of the first
            // flash, then of the second.
            int width = Random(10);
            int height = Random(40);
            DrawSpriteRotated(ImageList, slotMuzzleFlash, game.shipX + pose.firstFlashDx,
                              game.shipY + pose.flashDy, width, height, 0, 255);
            width = Random(10);
            height = Random(40);
            DrawSpriteRotated(ImageList, slotMuzzleFlash, game.shipX + pose.secondFlashDx,
                              game.shipY + pose.flashDy, width, height, 0, 255);
            game.firing = false;
        }
    }

    // The hit flash: seven frames at sizes 0, 15 ... 90, turned by its size
    // and at twice its size as alpha, the sound on the first (invisible)
    // frame and the loss of 30 life at the end of the seventh. Hits that come
    // while it runs only keep shipHit set.
    if (game.shipHit) {
        DrawSpriteRotated(ImageList, slotHitFlash, game.shipX, game.shipY, game.hitFlashSize,
                          game.hitFlashSize, game.hitFlashSize, 2 * game.hitFlashSize);
        game.hitFlashSize += 15;
        if (game.hitFlashSize == 15) PlaySound(vybuch);
        if (game.hitFlashSize > 100) {
            game.shipHit = false;
            game.hitFlashSize = 0;
            if (game.shipLife > 0) game.shipLife -= 30;
            // Life below 10 is death: the frame procedure runs the explosion
            // from deathCounter 1 and loses the level at 49.
            if (game.shipLife < 10) {
                game.shipLife = 0;
                game.deathCounter = 1;
                // The loss of the ship ends a bomb flight. RunBomb is not
                // called while the ship explodes, so a blast past 20 would
                // stand frozen and go on destroying (and hurting a boss)
                // until the next level start.
                game.bombFlying = false;
                game.bombBlast = 1;
            }
        }
    }
}
