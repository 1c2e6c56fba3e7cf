// SPDX-License-Identifier: GPL-3.0-or-later
// The launchers: the twin cannon and the left and right missiles, each with
// a pool of 15 shot records reused in rotation.
//
// The frame procedure only sets the triggers; the level script calls the
// fire procedures on the levels that have each weapon, so a pool moves and is
// drawn only in frames in which its fire procedure runs. Each fire procedure
// counts its phase on every call, so a launch can only fall on every third
// call; a request in another call is dropped, and a request whose record is
// still in flight uses up that record's turn without a launch.
#include "game/weapons/weapons.h"

#include <initializer_list>

#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

Launcher cannon;
Launcher leftMissile;
Launcher rightMissile;

// Called once at program start, never at a level start: the pools and their
// counters carry over from level to level.
void InitWeapons() {
    // Every record starts free and parked at x = -100, like a retired shot.
    // The hit tests look at every record by position alone, so a record left
    // at (0, 0) until its pool first moves would hit any target over that
    // corner (on level 1 the pools never move at all).
    for (Launcher* launcher : {&cannon, &leftMissile, &rightMissile}) {
        launcher->trigger = 0;
        launcher->next = 1;
        launcher->phase = 0;
        for (TShot& shot : launcher->shots) {
            shot.free = 1;
            shot.sideSpeed = 1;
            shot.x = -100;
        }
    }
}

namespace {

// A launch asked for in phase 2 takes the record whose turn it is and moves
// the turn on, also when that record is still in flight: a busy record uses
// up its turn. `place` puts the new shot at its starting point.
template <class Place>
void LaunchInTurn(Launcher& launcher, Place place) {
    if (launcher.trigger == 1 && launcher.phase > 1) {
        TShot& shot = launcher.shots[launcher.next - 1];
        if (shot.free == 1) {
            place(shot);
            shot.free = 0;
        }
        ++launcher.next;
    }
    ++launcher.phase;
}

// After the pool has moved: the request is used up and both counters wrap.
void EndTurn(Launcher& launcher) {
    launcher.trigger = 0;
    if (launcher.next > kShotCount) launcher.next = 1;
    if (launcher.phase > 2) launcher.phase = 0;
}

// A shot whose y is below 30, whether it climbed there or a hit test moved
// it to y = -100, is freed and parked at x = -100 (this also runs on records
// that are already free). True when the shot is still in flight.
bool StillFlying(TShot& shot) {
    if (shot.y < 30) {
        shot.free = 1;
        shot.x = -100;
    }
    return shot.free == 0;
}

// A missile swerves sideways for six frames by 5, 10 ... 30 pixels (105 in
// all), drawn turned by 70 towards its side, then climbs straight up at 18 a
// frame. `side` is -1 for the left launcher and 1 for the right one; the
// missile ready under the ship is drawn at readyX.
void MoveMissiles(TShot* pool, int side, int readyX) {
    if (game.shipLife > 10 && game.level > 2)
        DrawSpriteRotated(ImageList2, slotMissile, readyX, game.shipY + 10, 15, 24, 0, 255);
    for (int i = 0; i < kShotCount; ++i) {
        TShot& shot = pool[i];
        if (!StillFlying(shot)) continue;
        if (shot.sideSpeed < 30) {
            shot.sideSpeed += 5;
            shot.x += side * shot.sideSpeed;
            shot.angle = side * 70;
        } else {
            shot.angle = 0;
            shot.y -= 18;
        }
        DrawSpriteRotated(ImageList2, slotMissile, shot.x, shot.y, 15, 24, shot.angle, 255);
    }
}

}  // namespace

// The cannon's launch sound is heard on levels 1 to 4 only; the level script
// calls the cannon from level 2 on. A new shot makes its first step and is
// drawn in the frame of its launch.
void FireCannon() {
    LaunchInTurn(cannon, [](TShot& shot) {
        if (game.level >= 1 && game.level <= 4) PlaySound(cerv);
        shot.x = game.shipX;
        shot.y = game.shipY;
    });
    MoveCannonShots();
    EndTurn(cannon);
}

// The left missiles launch without a sound.
void FireLeftMissiles() {
    LaunchInTurn(leftMissile, [](TShot& shot) {
        shot.x = game.shipX - 15;
        shot.y = game.shipY + 10;
        shot.sideSpeed = 0;
    });
    MoveLeftMissiles();
    EndTurn(leftMissile);
}

// Every right-missile launch plays its sound.
void FireRightMissiles() {
    LaunchInTurn(rightMissile, [](TShot& shot) {
        PlaySound(vos);
        shot.x = game.shipX + 15;
        shot.y = game.shipY + 10;
        shot.sideSpeed = 0;
    });
    MoveRightMissiles();
    EndTurn(rightMissile);
}

// A shot in flight climbs 18 a frame as two bolts, 10 to either side of it
// and 20 above it.
void MoveCannonShots() {
    for (TShot& shot : cannon.shots) {
        if (!StillFlying(shot)) continue;
        shot.y -= 18;
        DrawSpriteRotated(ImageList2, slotCannonShot, shot.x - 10, shot.y - 20, 4, 20, 0, 255);
        DrawSpriteRotated(ImageList2, slotCannonShot, shot.x + 10, shot.y - 20, 4, 20, 0, 255);
    }
}

// The missile ready under the ship is drawn at shipX - 18, three pixels
// further out than the launch point at shipX - 15: the game's rule, so the
// left missile starts its flight three pixels nearer the ship than it waited.
void MoveLeftMissiles() {
    MoveMissiles(leftMissile.shots, -1, game.shipX - 18);
}

// The right missile is the left one mirrored, its ready missile at
// shipX + 15.
void MoveRightMissiles() {
    MoveMissiles(rightMissile.shots, 1, game.shipX + 15);
}
