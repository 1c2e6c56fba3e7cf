// SPDX-License-Identifier: GPL-3.0-or-later
// Aliens: formations, hit tests, the waves of levels 1 to 6 and 7 to 12, the
// falling rocks and the player's bomb.
#pragma once

#include <cstdint>

#include "game/state/fields.h"

// One attacker or bomb. Rocks, the aliens of the three wave kinds and the
// player's four bombs all use this record, each kind only some fields. An
// object out of play is parked below the play area at y = 500 (any y above
// 475 counts as parked), neither drawn nor moved until it enters again.
#define OBRANA_ALIEN(FIELD, ARRAY)                                                               \
    FIELD(int32_t, x)     /* anchor x */                                                         \
    FIELD(int32_t, y)     /* anchor y; 500 = parked */                                           \
    FIELD(int32_t, shotX) /* the alien's shot */                                                 \
    FIELD(int32_t, shotY)                                                                        \
    FIELD(int32_t, width) /* drawn size, also the size of the hit box */                         \
    FIELD(int32_t, height)                                                                       \
    FIELD(int32_t, speed)    /* pixels descended per frame; the shot falls twice as fast */      \
    FIELD(int32_t, alpha)    /* opacity; only the late kind-1 alien draws with it */             \
    FIELD(int32_t, fullLife) /* life given at every entry */                                     \
    FIELD(int32_t, life)     /* each hit takes hitDamage off */                                  \
    /* Early waves: animation picture 1..4; late kinds 2 and 3: sideways motion per              \
       frame; bombs: vertical motion per frame. */                                               \
    FIELD(int32_t, step)                                                                         \
    FIELD(double, centreX) /* anchor and turning point, as fractions of the size */              \
    FIELD(double, centreY)                                                                       \
    FIELD(uint8_t, explosionFrame) /* explosion frame 1..15 due next while dying */              \
    FIELD(uint8_t, angle)          /* drawing angle; the early kind 1 recoils by it when hit */  \
    FIELD(uint8_t, shotExplosionFrame) /* burst frame 1..15 of the shot at the gate */           \
    FIELD(uint8_t, dying)              /* exploding: not drawn, hits do no damage */             \
    FIELD(uint8_t, hitFlash)           /* hit picture due next frame; on a bomb record: spent */ \
    FIELD(uint8_t, shotReady)          /* the alien may launch its shot */                       \
    FIELD(uint8_t, shotFlying)         /* its shot is in play */                                 \
    FIELD(uint8_t, shotBurst)          /* its shot is bursting at the gate and no longer moves */

OBRANA_RECORD(TAlien, OBRANA_ALIEN)

// A bomb record keeps in hitFlash whether its bomb is spent: thrown and burst,
// no longer shown among the bombs left, until the next supply or level start.
inline bool IsSpent(const TAlien& bomb) {
    return bomb.hitFlash != 0;
}
inline void SetSpent(TAlien& bomb, bool spent) {
    bomb.hitFlash = spent ? 1 : 0;
}

constexpr int kRockCount = 5;
constexpr int kWaveSize = 5;
constexpr int kBombSlotCount = 4;

// The unit's variables. Arrays are numbered from 1 in the game's terms:
// record n is element n - 1, visited and painted in ascending order.
#define OBRANA_ALIEN_UNIT(FIELD, ARRAY)                                             \
    ARRAY(TAlien, rocks, kRockCount)                                                \
    ARRAY(TAlien, wave1Aliens, kWaveSize)                                           \
    ARRAY(TAlien, wave2Aliens, kWaveSize)                                           \
    ARRAY(TAlien, wave3Aliens, kWaveSize)                                           \
    /* The player's bombs; the one in use is record number `bombs`. */              \
    ARRAY(TAlien, bombSlots, kBombSlotCount)                                        \
    /* Damage of the last hit reported by a weapon test; never reset. */            \
    FIELD(uint8_t, hitDamage)                                                       \
    FIELD(uint8_t, wave2Pattern) /* 1..4: the shape of the next kind-2 formation */ \
    FIELD(uint8_t, wave3Side)    /* 1..2: the side the next kind-3 formation enters */

OBRANA_GLOBALS(VisitAlienUnit, OBRANA_ALIEN_UNIT)

// Formations (formations.cpp).
void InitAliens();

// Hit tests (hit_tests.cpp).
bool GunHitTest(int32_t x, int32_t y, int32_t width, int32_t height);
bool ShotHitTest(int32_t x, int32_t y, int32_t width, int32_t height);
bool ShipTouchTest(int32_t x, int32_t y, int32_t width, int32_t height);

// Waves of levels 1 to 6 (early_waves.cpp).
void RunWave1();
void RunWave2();
void RunWave3();
void DrawWave1Alien(uint8_t index);
void DrawWave2Alien(uint8_t index);
void DrawWave3Alien(uint8_t index);

// Waves of levels 7 to 12 (late_waves.cpp).
void RunLateWave1();
void RunLateWave2();
void RunLateWave3();
void DrawLateWave1Alien(uint8_t index);
void DrawLateWave2Alien(uint8_t index);
void DrawLateWave3Alien(uint8_t index);

// Falling rocks (rocks.cpp) and the player's bomb (bomb.cpp).
void RunRocks();
void RunBomb();
