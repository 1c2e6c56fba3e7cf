// SPDX-License-Identifier: GPL-3.0-or-later
// The game state: the one set of variables that the whole game shares, alive
// for the whole run. Created zeroed at program start; InitGame gives the
// start values; StartLevel resets the per-level ones (marked "level start").
// The weapon, alien and boss pools live in their own units.
#pragma once

#include <cstdint>

#include "game/state/fields.h"

using u8 = uint8_t;
using i32 = int32_t;

// One of the thirty falling star-field particles.
#define OBRANA_STAR(FIELD, ARRAY)        \
    FIELD(i32, x)     /* centre x */     \
    FIELD(i32, y)     /* centre y */     \
    FIELD(u8, width)  /* drawn width */  \
    FIELD(u8, height) /* drawn height */ \
    FIELD(u8, speed)  /* pixels per frame downwards */

OBRANA_RECORD(TStar, OBRANA_STAR)

constexpr int kStarCount = 30;

// The game state's fields in declaration order.
#define OBRANA_GAME_STATE(FIELD, ARRAY)                                                 \
    /* Ship and input. */                                                               \
    /* drawn banking left; cleared at the top of every game frame */                    \
    FIELD(bool, shipBankLeft)                                                           \
    FIELD(bool, shipBankRight) /* drawn banking right */                                \
    FIELD(bool, shipLevel)     /* drawn level */                                        \
    /* fire held this frame; DrawShip clears it after the muzzle flashes */             \
    FIELD(bool, firing)                                                                 \
    FIELD(bool, shipHit) /* the hit flash runs; survives a level start */               \
    /* level start: false. Energy ran out; fire refused until above 380 */              \
    FIELD(bool, weaponOverheat)                                                         \
    /* level start: false. The level is won when the countdown hits 0 */                \
    FIELD(bool, advanceOnTimeout)                                                       \
    FIELD(i32, shipX)  /* ship centre, clamped to 5..460 by DrawShip */                 \
    FIELD(i32, shipY)  /* clamped to 10..400 */                                         \
    FIELD(i32, mouseX) /* last pointer position over the display surface */             \
    FIELD(i32, mouseY)                                                                  \
    FIELD(i32, hitFlashSize) /* 0, 15 ... 90 while the hit flash is drawn */            \
    FIELD(i32, shipLife)     /* level start: 255 */                                     \
    FIELD(i32, weaponEnergy) /* level start: 255; can stand at up to 404 */             \
    FIELD(i32, gateHitFlash) /* level start: 0; struck-gate picture while above 0 */    \
                                                                                        \
    /* Intro, countdown and banners. */                                                 \
    FIELD(i32, introAlpha)                                                              \
    FIELD(i32, introAlphaStep)                                                          \
    FIELD(i32, gateStrength) /* level start: 255; below 5 the level is lost */          \
    /* level start (with a load): 5000; the attack countdown */                         \
    FIELD(i32, attackTime)                                                              \
    FIELD(i32, pauseFade)       /* pause banner alpha and pause-key lock */             \
    FIELD(i32, bannerAlpha)     /* level start: 1 (hidden) */                           \
    FIELD(i32, bannerAlphaStep) /* level start: 5 */                                    \
                                                                                        \
    /* Pickups. */                                                                      \
    FIELD(i32, bombPickupX)   /* level start: 200 */                                    \
    FIELD(i32, bombPickupY)   /* never reset at level start */                          \
    FIELD(i32, repairPickupX) /* level start: Random(400) + 50 */                       \
    FIELD(i32, repairPickupY) /* level start: -100 */                                   \
                                                                                        \
    /* Counters and small values. */                                                    \
    FIELD(u8, spinAngle)       /* common rotation angle, +2 per completed game frame */ \
    FIELD(u8, level)           /* 1..12; 13 is the end screen */                        \
    FIELD(u8, energyRegen)     /* level start: 2 */                                     \
    FIELD(u8, menuChoice)      /* slotMenuPlay or slotMenuQuit: the selected entry */   \
    FIELD(u8, deathCounter)    /* level start: 100 (alive); 1..48 exploding; 49 lost */ \
    FIELD(u8, bannerImage)     /* ImageList2 slot of the centre banner */               \
    FIELD(u8, fireCycle)       /* level start: 0 */                                     \
    FIELD(u8, bombs)           /* level start: 0 */                                     \
    FIELD(u8, bombBlast)       /* phase of the player's bomb blast */                   \
    FIELD(u8, shotSoundDelay)  /* frames since the last shot sound, up to 3 */          \
    FIELD(u8, gateRepairFlash) /* level start: 10 (no flash) */                         \
    FIELD(u8, modeToggleDelay) /* keyboard/mouse toggle lock */                         \
                                                                                        \
    /* Star field. */                                                                   \
    ARRAY(TStar, starField, kStarCount)                                                 \
                                                                                        \
    /* Waves and screen flow. */                                                        \
    FIELD(bool, wave1On) /* level start: false (all four switches) */                   \
    FIELD(bool, wave2On)                                                                \
    FIELD(bool, wave3On)                                                                \
    FIELD(bool, rocksOn)                                                                \
    FIELD(bool, introActive) /* level start (with a load): false */                     \
    FIELD(bool, menuActive)                                                             \
    FIELD(bool, menuSetupPending)                                                       \
    FIELD(bool, paused) /* level start: false */                                        \
    FIELD(bool, levelLost)                                                              \
    FIELD(bool, levelLoadPending) /* level start: false after loading */                \
    FIELD(bool, flameShown)                                                             \
    FIELD(bool, bombRequested)                                                          \
    FIELD(bool, bombFlying)                                                             \
    FIELD(bool, bombPickupOn) /* level start: true */                                   \
    FIELD(bool, repairPickupOn)                                                         \
    FIELD(bool, mouseMode)                                                              \
    FIELD(bool, mouseFire)

OBRANA_RECORD(GameState, OBRANA_GAME_STATE)

extern GameState game;

// Sets the program-start values, in their order. Called once, by FormCreate.
void InitGame();
