// SPDX-License-Identifier: GPL-3.0-or-later
// Hit tests of the player's gun, shots and flame, and of the ship itself,
// against a target box centred on (x, y). Every box test is strict: a point
// exactly on an edge is outside. Half sizes truncate towards zero.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"

namespace {

// Damage of a hit by each launcher's shots.
struct PoolDamage {
    TShot* pool;
    uint8_t damage;
};

constexpr uint8_t kGunDamage = 2;
constexpr uint8_t kFlameDamage = 20;

}  // namespace

// The gun is an instant beam straight up from the ship, 200 pixels long: it
// hits a target whose centre lies less than 200 above the ship and whose box
// spans the ship's column, in every frame in which fire is held. The
// target's height plays no part.
bool GunHitTest(int32_t x, int32_t y, int32_t width, int32_t) {
    if (!game.firing) return false;
    if (game.shipY - 200 < y && y < game.shipY && x - width / 2 < game.shipX &&
        game.shipX < x + width / 2) {
        hitDamage = kGunDamage;
        return true;
    }
    return false;
}

// Every record of the three pools is tested by position alone, in flight or
// not (a free record is parked at x = -100, out of every box). Each shot
// inside the box is consumed, moved to y = -100 so that its pool frees it at
// its next move, and the hit's damage is that of the last shot found, or the
// flame's when the flame reaches the target's centre: a column 60 wide and
// 320 tall above the ship. The flame consumes nothing, and since the ship
// draws it after the attackers have run, it hits in the frame after.
bool ShotHitTest(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = x - width / 2, right = x + width / 2;
    const int32_t top = y - height / 2, bottom = y + height / 2;
    const PoolDamage pools[] = {
        {cannon.shots, 15}, {leftMissile.shots, 15}, {rightMissile.shots, 10}};
    bool hit = false;
    for (const PoolDamage& p : pools) {
        for (int i = 0; i < kShotCount; ++i) {
            TShot& shot = p.pool[i];
            if (left < shot.x && shot.x < right && top < shot.y && shot.y < bottom) {
                shot.y = -100;
                hitDamage = p.damage;
                hit = true;
            }
        }
    }
    if (game.flameShown && game.shipX - 30 < x && x < game.shipX + 30 && game.shipY - 320 < y &&
        y < game.shipY) {
        hitDamage = kFlameDamage;
        return true;
    }
    return hit;
}

// The ship's centre inside the box; no side effects.
bool ShipTouchTest(int32_t x, int32_t y, int32_t width, int32_t height) {
    return x - width / 2 < game.shipX && game.shipX < x + width / 2 &&
           y - height / 2 < game.shipY && game.shipY < y + height / 2;
}
