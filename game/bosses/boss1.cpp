// SPDX-License-Identifier: GPL-3.0-or-later
// The boss of level 6: its pictures and its two flames.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/bosses/boss_fight.h"
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// Its picture worsens as its strength of 120 falls.
constexpr BossStage kBoss1Stages[4] = {
    {120, slotBoss}, {100, slotBoss + 1}, {70, slotBoss + 2}, {0, slotBoss + 3}};
constexpr int32_t kBoss1HighestHealth = 150;

// Each flame's top-left corner from the boss's centre, and how far below its
// centre the pair burns.
constexpr int32_t kLeftFlameX = -108;
constexpr int32_t kRightFlameX = 70;
constexpr int32_t kFlameTop = 18;
constexpr int32_t kFlameReach = 286;

}  // namespace

void RunBoss1() {
    RunBossFight(kLevel6Fight);
}

void DrawBoss1() {
    DrawBossStage(kBoss1Stages, kBoss1HighestHealth);
}

// Only once it has come down and been pushed high up again, and while it is
// still strong.
bool Boss1FlameDue() {
    return bossY < 100 && bossArrived && bossHealth > 40;
}

// Two flames beside the boss, burning a band as wide as the boss below it;
// the sound comes with the first phase.
void RunBoss1Flames() {
    if (FlamePhaseShows()) {
        if (bossFlamePhase == 1) PlaySound(vos);
        DrawSprite(ImageList, slotBossFlame, bossX + kLeftFlameX, bossY + kFlameTop);
        DrawSprite(ImageList, slotBossFlame, bossX + kRightFlameX, bossY + kFlameTop);
        if (ShipInBossColumn() && bossY < game.shipY && game.shipY < bossY + kFlameReach)
            game.shipHit = true;
    }
    AdvanceFlamePhase();
}
