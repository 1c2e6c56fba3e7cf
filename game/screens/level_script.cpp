// SPDX-License-Identifier: GPL-3.0-or-later
// The level script: turns the level and the countdown into the wave and rock
// switches, the launchers, the banners and the end rule.
#include <span>

#include "game/assets/slots.h"
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"

namespace {

// The switches that a schedule row turns on; every switch not named is off.
enum Switch : unsigned {
    kNone = 0,
    kWave1 = 1u << 0,
    kWave2 = 1u << 1,
    kWave3 = 1u << 2,
    kRocks = 1u << 3,
};

// attackTime from `top` down to `bottom`, both included. The countdown runs
// from the first row down; every boundary is a test of attackTime below a
// threshold T, so each change takes effect at T - 1. Below 300 everything is
// off, so the screen empties before the countdown ends.
struct ScheduleRow {
    i32 top;
    i32 bottom;
    unsigned on;
};

// clang-format off
constexpr ScheduleRow kScheduleA[] = {
    {5000, 4900, kNone},
    {4899, 3000, kWave1},
    {2999, 2000, kRocks},
    {1999, 1000, kWave1},
    { 999,  300, kWave1 | kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleB[] = {
    {5000, 4900, kNone},
    {4899, 3500, kRocks},
    {3499, 2000, kWave2},
    {1999, 1000, kRocks},
    { 999,  300, kWave2 | kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleC[] = {
    {5000, 4900, kNone},
    {4899, 3800, kRocks},
    {3799, 2000, kWave3},
    {1999, 1000, kRocks},
    { 999,  300, kWave3 | kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleD[] = {
    {5000, 4900, kNone},
    {4899, 3000, kRocks},
    {2999, 2000, kWave1 | kRocks},
    {1999, 1000, kWave2 | kRocks},
    { 999,  600, kWave1 | kWave2},
    { 599,  300, kWave1 | kWave2 | kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleE[] = {
    {5000, 4900, kNone},
    {4899, 3000, kRocks},
    {2999, 2000, kWave2 | kRocks},
    {1999, 1000, kWave3},
    { 999,  600, kWave2 | kRocks},
    { 599,  300, kWave2},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleF[] = {
    {5000, 4900, kNone},
    {4899, 3000, kWave1},
    {2999, 2000, kWave1 | kWave2},
    {1999, 1500, kWave1 | kWave3},
    {1499,  600, kWave1 | kWave2},
    { 599,  300, kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleG[] = {
    {5000, 4900, kNone},
    {4899, 4000, kRocks},
    {3999, 3000, kWave2 | kRocks},
    {2999, 1000, kWave3 | kRocks},
    { 999,  600, kWave2 | kWave3},
    { 599,  300, kWave2 | kWave3 | kRocks},
    { 299,    0, kNone},
};
constexpr ScheduleRow kScheduleH[] = {
    {5000, 4900, kNone},
    {4899, 3000, kRocks},
    {2999, 2000, kWave3 | kRocks},
    {1999, 1000, kWave1 | kRocks},
    { 999,  600, kWave1 | kWave2},
    { 599,  300, kWave1 | kWave2 | kRocks},
    { 299,    0, kNone},
};
// clang-format on

// Which launchers a level calls, in this order, while attackTime is below
// 4999: none on level 1, the cannon from level 2, the missiles too from
// level 5.
enum class Launchers { kNone, kCannon, kAll };

struct LevelPlan {
    Launchers launchers;
    // advanceOnTimeout is set on every call with attackTime above 10; on the
    // boss levels only the boss sets it.
    bool advanceOnTimeout;
    std::span<const ScheduleRow> schedule;
    // The "boss" banner fades in at attackTime 200; the fight starts below 100.
    bool bossBanner;
};

constexpr LevelPlan kLevelPlans[12] = {
    {Launchers::kNone, true, kScheduleA, false},    // 1
    {Launchers::kCannon, true, kScheduleB, false},  // 2
    {Launchers::kCannon, true, kScheduleC, false},  // 3
    {Launchers::kCannon, true, kScheduleD, false},  // 4
    {Launchers::kAll, true, kScheduleE, false},     // 5
    {Launchers::kAll, false, kScheduleF, true},     // 6
    {Launchers::kAll, true, kScheduleA, false},     // 7
    {Launchers::kAll, true, kScheduleB, false},     // 8
    {Launchers::kAll, true, kScheduleC, false},     // 9
    {Launchers::kAll, true, kScheduleD, false},     // 10
    {Launchers::kAll, true, kScheduleG, false},     // 11
    {Launchers::kAll, false, kScheduleH, true},     // 12
};

// A centre banner fades in from alpha 10 in steps of 5 (DrawBanner).
void StartBanner(u8 image) {
    game.bannerImage = image;
    game.bannerAlpha = 10;
    game.bannerAlphaStep = 5;
}

// The level's weapons, switch schedule and end rule, for the plan of the
// current level.
void RunLevelPlan(const LevelPlan& plan) {
    if (game.attackTime < 4999) {
        if (plan.launchers != Launchers::kNone) FireCannon();
        if (plan.launchers == Launchers::kAll) {
            FireLeftMissiles();
            FireRightMissiles();
        }
    }
    for (const ScheduleRow& row : plan.schedule) {
        if (game.attackTime <= row.top && game.attackTime >= row.bottom) {
            game.wave1On = (row.on & kWave1) != 0;
            game.wave2On = (row.on & kWave2) != 0;
            game.wave3On = (row.on & kWave3) != 0;
            game.rocksOn = (row.on & kRocks) != 0;
        }
    }
    if (plan.advanceOnTimeout && game.attackTime > 10) game.advanceOnTimeout = true;
    if (plan.bossBanner && game.attackTime == 200) {
        StartBanner(slotBossBanner);
    }
}

}  // namespace

// Holds no state of its own: everything follows from the level and the
// countdown. The switches are read by the waves and rocks in the next frame.
void RunLevelScript() {
    // rocksOn is not cleared here: only the schedule and the level start
    // change it.
    game.wave1On = false;
    game.wave2On = false;
    game.wave3On = false;

    // The start banner in the second frame of a level: "level" from level 2
    // on, "bohuzel" instead after a lost attempt (also on level 1).
    if (game.attackTime == 4998 && !game.levelLost && game.level > 1) {
        StartBanner(slotLevelBanner);
    }
    if (game.attackTime == 4998 && game.levelLost) {
        StartBanner(slotLostBanner);
        game.levelLost = false;
    }

    if (game.level >= 1 && game.level <= 6) RunLevelPlan(kLevelPlans[game.level - 1]);
    // Levels 7 to 12 offer the bomb pickup again on every call while no bombs
    // are left.
    if (game.bombs == 0 && game.level >= 7 && game.level <= 12) game.bombPickupOn = true;
    if (game.level >= 7 && game.level <= 12) RunLevelPlan(kLevelPlans[game.level - 1]);
}
