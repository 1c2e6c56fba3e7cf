// SPDX-License-Identifier: GPL-3.0-or-later
// The player's three launchers and their pools of 15 shots each.
#pragma once

#include <cstdint>

#include "game/state/fields.h"

// One shot of a pool. A free record is parked at x = -100, out of every
// target's box; a shot in flight moves on every call of its pool's move
// procedure.
#define OBRANA_SHOT(FIELD, ARRAY)                                                      \
    FIELD(uint8_t, free) /* 1: available; 0: in flight */                              \
    FIELD(int32_t, x)    /* reference point of the shot */                             \
    FIELD(int32_t, y)                                                                  \
    FIELD(int32_t, sideSpeed) /* missiles: sideways speed of the swerve, +5 a frame */ \
    FIELD(int32_t, angle)     /* missiles: drawing angle, -70 or +70 while swerving, then 0 */

OBRANA_RECORD(TShot, OBRANA_SHOT)

// The records are numbered 1 to 15 in the game's terms: record n is element
// n - 1 here.
constexpr int kShotCount = 15;

// One launcher: its fire request, its pool of shots and its turn-taking.
#define OBRANA_LAUNCHER(FIELD, ARRAY)                                                   \
    /* Fire request of this frame, set by the frame procedure when it accepts fire and  \
       cleared by every call of the launcher's fire procedure. */                       \
    FIELD(uint8_t, trigger)                                                             \
    /* The pool, shared with the hit tests, which move a shot that hit to y = -100; the \
       pool frees it at its next move. */                                               \
    ARRAY(TShot, shots, kShotCount)                                                     \
    FIELD(uint8_t, next)  /* number 1..15 of the record that the next launch uses */    \
    FIELD(uint8_t, phase) /* frame phase 0..2; a launch can happen only in phase 2 */

OBRANA_RECORD(Launcher, OBRANA_LAUNCHER)

// The three launchers. The state dump names their fields cannonTrigger,
// cannonShots, cannonNext, cannonPhase, leftMissileTrigger, leftMissiles, ...
extern Launcher cannon;
extern Launcher leftMissile;
extern Launcher rightMissile;

void InitWeapons();
void FireCannon();
void FireLeftMissiles();
void FireRightMissiles();
void MoveCannonShots();
void MoveLeftMissiles();
void MoveRightMissiles();
