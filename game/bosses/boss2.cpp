// SPDX-License-Identifier: GPL-3.0-or-later
// The boss of level 12: its pictures and its flame beam.
#include "game/assets/slots.h"
#include "game/bosses/boss_fight.h"
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// Its picture worsens as its strength of 250 falls.
constexpr BossStage kBoss2Stages[4] = {
    {201, slotBoss}, {101, slotBoss + 1}, {51, slotBoss + 2}, {0, slotBoss + 3}};
constexpr int32_t kBoss2HighestHealth = 250;

// The beam is triggered by a ship less than this far below the boss's centre.
constexpr int32_t kBeamTrigger = 386;
// The beam picture is this much taller than the boss.
constexpr int32_t kBeamExtra = 100;

}  // namespace

void RunBoss2() {
    RunBossFight(kLevel12Fight);
}

void DrawBoss2() {
    DrawBossStage(kBoss2Stages, kBoss2HighestHealth);
}

// Whenever the ship is in the band below it, however weak the boss is.
bool Boss2FlameDue() {
    return ShipInBossColumn() && bossY < game.shipY && game.shipY < bossY + kBeamTrigger;
}

// An upright beam as wide as the boss, from 50 above its centre down; it
// shows and burns in four phases of every twenty, and the phase moves only
// while the ship is in the band. No sound.
void RunBoss2Flame() {
    if (FlamePhaseShows()) {
        DrawSpriteRotated(ImageList, slotBossFlame, bossX, bossY + bossHeight / 2, bossWidth,
                          bossHeight + kBeamExtra, bossAngle, 255, bossCenterX, bossCenterY);
        // A showing beam burns anywhere below the boss's centre in its column.
        if (ShipInBossColumn() && game.shipY > bossY) game.shipHit = true;
    }
    AdvanceFlamePhase();
}
