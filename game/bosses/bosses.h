// SPDX-License-Identifier: GPL-3.0-or-later
// The bosses of levels 6 and 12: shared state, set-up, shots and both fights.
#pragma once

#include <cstdint>

#include "game/state/fields.h"

// One of the boss's eight shots.
#define OBRANA_BOSS_SHOT(FIELD, ARRAY)                 \
    FIELD(int32_t, x)                                  \
    FIELD(int32_t, y)                                  \
    FIELD(uint8_t, active)        /* the shot flies */ \
    FIELD(uint8_t, launchRequest) /* leave from the boss at the next RunBossShots */

OBRANA_RECORD(TBossShot, OBRANA_BOSS_SHOT)

constexpr int kBossShotCount = 8;

// The boss's state. InitBoss resets all of it at every level start except the
// bomb's position and bossSlide, which carries over from fight to fight.
#define OBRANA_BOSS_UNIT(FIELD, ARRAY)                                                           \
    FIELD(int32_t, bossX) /* centre */                                                           \
    FIELD(int32_t, bossY)                                                                        \
    FIELD(int32_t, bossBombX) /* the bomb the boss drops on the gate */                          \
    FIELD(int32_t, bossBombY)                                                                    \
    FIELD(int32_t, bossWidth) /* drawn size and hit box, from the boss's first picture */        \
    FIELD(int32_t, bossHeight)                                                                   \
    FIELD(int32_t, bossSpeed)  /* descent and dodging per frame; the bomb falls twice as fast */ \
    FIELD(int32_t, bossSlide)  /* sideways push per reaction frame, +10 or -10; never reset */   \
    FIELD(int32_t, bossHealth) /* strength, shown by the boss gauge */                           \
    FIELD(double, bossCenterX) /* turning point of the boss and its beam */                      \
    FIELD(double, bossCenterY)                                                                   \
    FIELD(uint8_t, bossHitFrame) /* 1..20: frame of a hit reaction and of its explosions */      \
    FIELD(uint8_t, bossHitStyle) /* 0, 1 or 2: style of the next reaction */                     \
    FIELD(uint8_t, bossAngle)                                                                    \
    FIELD(uint8_t, bossBombFrame) /* explosion frame of the bomb at the gate */                  \
    FIELD(uint8_t, bossArrived)   /* has come down past its arrival line */                      \
    FIELD(uint8_t, bossReacting)  /* a hit reaction runs; no damage meanwhile */                 \
    FIELD(uint8_t, bossBombReady)                                                                \
    FIELD(uint8_t, bossBombFalling)   /* a bomb is falling or exploding */                       \
    FIELD(uint8_t, bossBombExploding) /* the bomb has reached the gate */                        \
    FIELD(uint8_t, bossFlameUsed)     /* the flame has run in this fight */                      \
    ARRAY(TBossShot, bossShots, kBossShotCount)                                                  \
    FIELD(uint8_t, bossFlamePhase) /* 1..20: flicker phase of the flame */

OBRANA_GLOBALS(VisitBossUnit, OBRANA_BOSS_UNIT)

// Set-up and shots (boss_shots.cpp).
void InitBoss();
void RunBossShots();

// Level 6 (boss1.cpp).
void RunBoss1();
void DrawBoss1();
void RunBoss1Flames();

// Level 12 (boss2.cpp).
void RunBoss2();
void DrawBoss2();
void RunBoss2Flame();
