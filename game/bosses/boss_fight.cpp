// SPDX-License-Identifier: GPL-3.0-or-later
// The steps both boss fights share: touch, burst, shots, flame, the bomb on
// the gate, the hit reaction, damage, the end rule, descent and dodging. The
// two fights differ only in the rows of the table below.
#include "game/bosses/boss_fight.h"

#include "game/aliens/aliens.h"
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/bosses/bosses.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

// The two fights side by side, one column per rule in the order of BossFight.
// clang-format off
//                               level strength picture    flame due      flame           style-2 lift  flame lift  bomb    hit ceiling arrival
//                                                                                        (arrived?)    (random?)   reacts
const BossFight kLevel6Fight  = {  6,   120,    DrawBoss1, Boss1FlameDue, RunBoss1Flames, 5, false,     4, false,   false,  1,   50,     95};
const BossFight kLevel12Fight = { 12,   250,    DrawBoss2, Boss2FlameDue, RunBoss2Flame,  2, true,      8, true,    true,   2,  100,    125};
// clang-format on

namespace {

// The boss drops a bomb on the gate whenever it is low enough and no
// bomb of its own is under way.
constexpr int32_t kBombDropLine = 150;

// The bomb explodes between these heights, at the gate; the gate
// loses its strength once, at the explosion's fifth frame.
constexpr int32_t kBombBurstTop = 400;
constexpr int32_t kBombBurstBottom = 450;
constexpr uint8_t kBombGateFrame = 5;
constexpr int32_t kBombGateCost = 30;
constexpr int32_t kGateStruckFlash = 800;
constexpr int32_t kBombReach = 25;  // the ship catches the bomb closer than this
constexpr int32_t kBombSize = 30;

// The reaction's side explosions sit this far from the boss.
constexpr int32_t kSideBlast = 60;
constexpr uint8_t kReactionFrames = 20;
constexpr int32_t kSlide = 10;
constexpr int32_t kSlideLeftEdge = 150;
constexpr int32_t kSlideRightEdge = 410;

// The player's bomb hurts the boss only in its late blast phases,
// and only while the boss is low enough.
constexpr uint8_t kBlastHurts = 20;
constexpr int32_t kBlastLine = 100;
constexpr int32_t kBlastCost = 10;

// Below this strength the level is won.
constexpr int32_t kBeaten = 5;

// The boss sinks down to this height.
constexpr int32_t kSettleLine = 200;

// The boss keeps between these columns: it dodges no further, and its
// picture clamps it there.
constexpr int32_t kLeftmost = 140;
constexpr int32_t kRightmost = 420;

void DropBomb() {
    if (bossY > kBombDropLine && bossBombReady) {
        PlaySound(voskary);
        bossBombX = bossX;
        bossBombY = bossY;
        bossBombReady = 0;
        bossBombFalling = 1;
    }
}

// The bomb falls at twice the boss's speed, explodes at the gate, and the
// next may drop once its explosion is over, or at once when the ship caught
// it (it is moved to y = 600 and the gate is spared).
void RunBossBomb() {
    if (!bossBombFalling) return;
    if (!bossBombExploding) {
        bossBombY += 2 * bossSpeed;
        DrawSpriteRotated(ImageList, slotAlienShot, bossBombX, bossBombY, kBombSize, kBombSize,
                          2 * game.spinAngle, 255);
    }
    if (game.shipX - kBombReach < bossBombX && bossBombX < game.shipX + kBombReach &&
        game.shipY - kBombReach < bossBombY && bossBombY < game.shipY + kBombReach) {
        game.shipHit = true;
        bossBombY = 600;
    }
    if (kBombBurstTop < bossBombY && bossBombY < kBombBurstBottom) {
        bossBombExploding = 1;
        DrawExplosion(bossBombFrame, bossBombX, bossBombY);
        ++bossBombFrame;
        if (bossBombFrame == kBombGateFrame) {
            game.gateHitFlash = kGateStruckFlash;
            game.gateStrength -= kBombGateCost;
        }
    }
    if (bossBombFrame > 15 || bossBombY > 500) {
        bossBombExploding = 0;
        bossBombFrame = 1;
        bossBombFalling = 0;
        bossBombReady = 1;
    }
}

// A hit reaction: explosions on and around the boss, a lift, a push away
// from a near edge, and at its end the style of the next reaction. Styles 1
// and 2 count two frames per call and so last 10 frames, style 0 lasts 20.
void RunReaction(const BossFight& fight) {
    if (!bossReacting) return;
    DrawExplosion(bossHitFrame, bossX, bossY);
    if (bossHitStyle == 1) {
        DrawExplosion(bossHitFrame, bossX - kSideBlast, bossY);
        ++bossHitFrame;
        DrawExplosion(bossHitFrame, bossX + kSideBlast, bossY);
        bossY -= 2;
    }
    if (bossHitStyle == 2) {
        DrawExplosion(bossHitFrame, bossX - kSideBlast, bossY);
        ++bossHitFrame;
        DrawExplosion(bossHitFrame, bossX + kSideBlast, bossY);
        DrawExplosion(bossHitFrame, bossX, bossY + kSideBlast);
        if (bossArrived || !fight.style2RecoilOnceArrived) bossY -= fight.style2Recoil;
    }
    ++bossHitFrame;
    if (bossFlameUsed)
        bossY -= fight.flameRecoilRandom ? Random(fight.flameRecoil) : fight.flameRecoil;
    // bossSlide is never reset: once an edge has turned it, it pushes every
    // later reaction the same way, in this fight and the next, until the
    // other edge turns it.
    if (bossX < kSlideLeftEdge) bossSlide = kSlide;
    if (bossX > kSlideRightEdge) bossSlide = -kSlide;
    bossX += bossSlide;
    if (bossHitFrame > kReactionFrames) {
        bossHitFrame = 1;
        bossReacting = 0;
        bossHitStyle = static_cast<uint8_t>(Random(3));
    }
}

// Damage. No hit counts during a reaction, but the shots that reach the boss
// are used up all the same; the weapon's hitDamage plays no part.
void TakeHits(const BossFight& fight) {
    if (game.bombBlast > kBlastHurts && bossY > kBlastLine) {
        bossHealth -= kBlastCost;
        if (fight.blastStartsReaction) bossReacting = 1;
    }
    const bool shot = ShotHitTest(bossX, bossY, bossWidth, bossHeight);
    if (shot && !bossReacting) {
        bossHealth -= fight.hitCost;
        bossReacting = 1;
    }
    const bool gun = GunHitTest(bossX, bossY, bossWidth, bossHeight);
    if (gun && !bossReacting) {
        bossHealth -= fight.hitCost;
        bossReacting = 1;
    }
}

// Descent to its settling line, the ceiling once arrived, and dodging away
// from the ship's column.
void MoveBoss(const BossFight& fight) {
    if (bossY < kSettleLine) bossY += bossSpeed;
    if (bossY < fight.ceiling && bossArrived) bossY = fight.ceiling;
    if (bossY > fight.arrivalLine) bossArrived = 1;
    if (game.shipX >= bossX && bossX > kLeftmost) bossX -= bossSpeed;
    if (game.shipX < bossX && bossX < kRightmost) bossX += bossSpeed;
}

}  // namespace

void RunBossFight(const BossFight& fight) {
    fight.draw();
    // A touch starts a reaction but costs the boss nothing.
    if (ShipTouchTest(bossX, bossY, bossWidth, bossHeight) && !bossReacting) {
        bossReacting = 1;
        game.shipHit = true;
    }
    // The burst leaves in the reaction frame whose counter is 5.
    if (bossHitFrame == 5)
        for (TBossShot& shot : bossShots)
            if (!shot.active) shot.launchRequest = 1;
    // A weak boss stops shooting: its shots in flight stand still, undrawn
    // and harmless, until the next level start.
    if (bossHealth > 30) RunBossShots();
    if (fight.flameDue()) {
        bossFlameUsed = 1;
        fight.flame();
    }
    DropBomb();
    RunBossBomb();
    RunReaction(fight);
    TakeHits(fight);
    if (bossHealth < kBeaten) game.advanceOnTimeout = true;
    MoveBoss(fight);
}

void DrawBossStage(const BossStage (&stages)[4], int32_t highestHealth) {
    if (bossX < kLeftmost) bossX = kLeftmost;
    if (bossX > kRightmost) bossX = kRightmost;
    if (bossHealth > highestHealth || bossHealth < 0) return;
    for (const BossStage& stage : stages) {
        if (bossHealth < stage.lowestHealth) continue;
        DrawSpriteRotated(ImageList, stage.slot, bossX, bossY, bossWidth, bossHeight, bossAngle,
                          255, bossCenterX, bossCenterY);
        return;
    }
}

bool FlamePhaseShows() {
    return bossFlamePhase == 1 || bossFlamePhase == 4 || bossFlamePhase == 8 ||
           bossFlamePhase == 10;
}

void AdvanceFlamePhase() {
    ++bossFlamePhase;
    if (bossFlamePhase > 20) bossFlamePhase = 1;
}

bool ShipInBossColumn() {
    return bossX - bossWidth / 2 < game.shipX && game.shipX < bossX + bossWidth / 2;
}
