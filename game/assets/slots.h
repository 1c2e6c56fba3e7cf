// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite slots of both lists, by name. The game, the asset generator and
// the tests all read this one table: a slot's short name, the size and depth
// of its built-in picture (0 when it has none and is loaded from a file), and
// whether black is see-through. Header only and free of the platform, so the
// generator (a host tool built before the platform library) can include it.
#pragma once

// ImageList. Some slots serve two screens: the menu loads its pictures into
// slots that the level start then fills with the gate and the aliens.
enum ImageSlot : int {
    slotLogo = 0,          // "ob0": the intro logo...
    slotGate = 0,          // ...then the gate background
    slotMenuBack = 1,      // "ob1": the menu background...
    slotGateStruck = 1,    // ...then the gate while it is struck
    slotGateRepaired = 2,  // "ob2": the gate while it is repaired
    slotShipLevel = 3,     // "r1"
    slotShipLeft = 4,      // "r2": banking left
    slotShipRight = 5,     // "r3": banking right
    slotMuzzleFlash = 6,   // "kulomet"
    slotExplosion1 = 7,    // "vy1": its size places every explosion frame
    slotExplosion2 = 8,    // "v2" ... "v6"
    slotExplosion3 = 9,
    slotExplosion4 = 10,
    slotExplosion5 = 11,
    slotExplosion6 = 12,
    slotMenuPlay = 13,   // "a11": the menu's entry for play...
    slotWave1 = 13,      // ...kind-1 alien, first of its four pictures (levels 1 to 6)...
    slotShipFlame = 13,  // ...or the flame above the ship (levels 7 to 12)
    slotMenuQuit = 14,   // "a12": the menu's entry for quit, or kind-1 picture 2
    slotWave1Size = 16,  // "a14": kind-1 picture 4, whose size every kind-1 alien takes...
    slotLateWave1 = 16,  // ...and the kind-1 alien of levels 7 to 12
    slotWave1Hit = 17,   // "a1m"
    slotWave2 = 18,      // "a21": kind 2, first of four; also its size and its late picture
    slotLateWave2 = 18,
    slotWave2Hit = 22,  // "a2m": also the hit picture of late kinds 2 and 3
    slotWave3 = 23,     // "a31": kind 3, first of four; also its size and its late picture
    slotLateWave3 = 23,
    slotWave3Hit = 27,     // "a3m"
    slotBoss = 28,         // "a41" ... "a44": the boss in four stages of damage; 28 gives its size
    slotBossShot = 32,     // "a4m"
    slotRock = 33,         // "kamen1"
    slotRockHit = 34,      // "kamen2"
    slotHitFlash = 35,     // "zasah": the ship's hit flash...
    slotBombBlast = 35,    // ...and the blast of the player's bomb
    slotAlienShot = 36,    // "alnaboj": shots of aliens and bosses
    slotLifeGauge = 37,    // "zivot"
    slotWeaponGauge = 38,  // "zbrane"
    slotGateGauge = 39,    // "brana"
    slotBossGauge = 40,    // "booss"
    slotBossFlame = 41,    // "alzbran1"
    kImageSlotCount = 42,
};

// ImageList2: every slot built in.
enum Image2Slot : int {
    slotCannonShot = 0,    // "nab1"
    slotMissile = 1,       // "nab2"
    slotStar = 2,          // "nab3": star-field particle
    slotBossBanner = 3,    // "boss"
    slotPauseBanner = 4,   // "pause"
    slotLevelBanner = 5,   // "level"
    slotLostBanner = 6,    // "bohuzel"
    slotBomb = 7,          // "bomb": pickup, supply, carried and in flight
    slotRepairPickup = 8,  // "zivot"
    kImage2SlotCount = 9,
};

// One slot's design. width, height and depth (bits per pixel of the stored
// picture) describe the built-in picture; all three are 0 for a slot that has
// none until the game loads a file into it.
struct SlotInfo {
    const char* name;
    int width, height, depth;
    bool transparent;
};

// ImageList: black is see-through in every slot but 0 and 2; slot 1 is
// designed transparent, but the game switches that off after each load.
// clang-format off
inline constexpr SlotInfo kImageListSlotTable[kImageSlotCount] = {
    {"ob0", 0, 0, 0, false},        {"ob1", 0, 0, 0, true},          {"ob2", 0, 0, 0, false},
    {"r1", 70, 60, 24, true},       {"r2", 70, 60, 24, true},        {"r3", 70, 60, 24, true},
    {"kulomet", 11, 31, 24, true},  {"vy1", 125, 105, 16, true},     {"v2", 125, 105, 24, true},
    {"v3", 125, 105, 24, true},     {"v4", 125, 105, 24, true},      {"v5", 125, 105, 24, true},
    {"v6", 125, 105, 24, true},     {"a11", 0, 0, 0, true},          {"a12", 0, 0, 0, true},
    {"a13", 0, 0, 0, true},         {"a14", 84, 69, 24, true},       {"a1m", 0, 0, 0, true},
    {"a21", 0, 0, 0, true},         {"a22", 0, 0, 0, true},          {"a23", 0, 0, 0, true},
    {"a24", 0, 0, 0, true},         {"a2m", 0, 0, 0, true},          {"a31", 0, 0, 0, true},
    {"a32", 0, 0, 0, true},         {"a33", 0, 0, 0, true},          {"a34", 0, 0, 0, true},
    {"a3m", 0, 0, 0, true},         {"a41", 0, 0, 0, true},          {"a42", 0, 0, 0, true},
    {"a43", 0, 0, 0, true},         {"a44", 0, 0, 0, true},          {"a4m", 0, 0, 0, true},
    {"kamen1", 91, 100, 24, true},  {"kamen2", 91, 100, 24, true},   {"zasah", 74, 74, 8, true},
    {"alnaboj", 12, 12, 8, true},   {"zivot", 89, 48, 8, true},      {"zbrane", 82, 44, 8, true},
    {"brana", 175, 48, 8, true},    {"booss", 158, 56, 8, true},     {"alzbran1", 0, 0, 0, true},
};

inline constexpr SlotInfo kImageList2SlotTable[kImage2SlotCount] = {
    {"nab1", 12, 42, 24, true},     {"nab2", 15, 24, 8, true},       {"nab3", 17, 47, 8, true},
    {"boss", 235, 59, 8, true},     {"pause", 98, 46, 8, true},      {"level", 173, 53, 8, true},
    {"bohuzel", 245, 48, 8, true},  {"bomb", 26, 35, 8, true},       {"zivot", 51, 46, 8, true},
};
// clang-format on
