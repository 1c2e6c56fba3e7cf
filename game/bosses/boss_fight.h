// SPDX-License-Identifier: GPL-3.0-or-later
// The steps both boss fights share, and what sets the two fights apart.
#pragma once

#include <cstdint>

// One boss fight's own rules; every other step is the same in both.
struct BossFight {
    uint8_t level;        // the level that ends with this fight
    int32_t startHealth;  // bossHealth after InitBoss
    void (*draw)();       // the boss picture
    bool (*flameDue)();   // whether the flame runs in this frame...
    void (*flame)();      // ...and the flame itself
    // The extra lift of a style-2 reaction, and whether the boss must have
    // arrived for it.
    int32_t style2Recoil;
    bool style2RecoilOnceArrived;
    // The further lift per reaction frame once the flame was used: this
    // many pixels, or a random 0 to this - 1 when drawn at random.
    int32_t flameRecoil;
    bool flameRecoilRandom;
    bool blastStartsReaction;  // the player's bomb starts a reaction
    int32_t hitCost;           // strength lost per counted hit
    int32_t ceiling;           // never pushed above this once arrived
    int32_t arrivalLine;       // arrived once below this
};

// When each boss's flame runs (boss1.cpp, boss2.cpp).
bool Boss1FlameDue();
bool Boss2FlameDue();

extern const BossFight kLevel6Fight;
extern const BossFight kLevel12Fight;

// One frame of a fight, drawing included.
void RunBossFight(const BossFight& fight);

// The flames flicker: they show in four phases of every twenty. The phase
// moves on by one per flame step.
bool FlamePhaseShows();
void AdvanceFlamePhase();

// The ship is in the boss's column, strictly inside its width.
bool ShipInBossColumn();

// The boss picture for its strength: the first row whose lowest strength it
// has reached, nothing above the top row's highest or below 0.
struct BossStage {
    int32_t lowestHealth;
    int slot;
};
void DrawBossStage(const BossStage (&stages)[4], int32_t highestHealth);
