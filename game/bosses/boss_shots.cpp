// SPDX-License-Identifier: GPL-3.0-or-later
// The boss state shared by both fights, its set-up and the eight-shot volley.
#include "game/assets/slots.h"
#include "game/bosses/boss_fight.h"
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

OBRANA_DEFINE_GLOBALS(OBRANA_BOSS_UNIT)

namespace {

// Each shot flies in its own fixed direction, 10 pixels per frame on each
// axis it moves along, and has its own drawn size. Shot n is row n - 1.
struct BossShotDesign {
    int32_t dx, dy;
    int32_t width, height;
};

// clang-format off
constexpr BossShotDesign kBossShotDesigns[kBossShotCount] = {
    {-10,   0, 35, 40},  // 1: left
    {  0, -10, 25, 35},  // 2: up
    { 10,   0, 10, 30},  // 3: right
    {  0,  10, 40, 50},  // 4: down
    {-10, -10, 20, 10},  // 5: up and left
    { 10, -10, 15, 25},  // 6: up and right
    { 10,  10, 20, 10},  // 7: down and right
    {-10,  10,  5, 10},  // 8: down and left
};
// clang-format on

// A shot stops once it is past the edge it heads for. The game's rule: the
// left edge is x = 85, well inside the play area, not its border at 0.
constexpr int32_t kShotLeftLimit = 85;
constexpr int32_t kShotRightLimit = 470;
constexpr int32_t kShotTopLimit = 0;
constexpr int32_t kShotBottomLimit = 470;

bool PastLimit(const TBossShot& shot, const BossShotDesign& design) {
    return (design.dx < 0 && shot.x < kShotLeftLimit) ||
           (design.dx > 0 && shot.x > kShotRightLimit) ||
           (design.dy < 0 && shot.y < kShotTopLimit) ||
           (design.dy > 0 && shot.y > kShotBottomLimit);
}

// A shot hits the ship when it is less than this far from it on both axes.
constexpr int32_t kShotReach = 25;

}  // namespace

void InitBoss() {
    bossX = 250;
    bossFlamePhase = 1;
    bossFlameUsed = 0;
    bossY = -100;
    bossSpeed = 3;
    bossBombReady = 1;
    bossBombFalling = 0;
    // The level's first boss picture gives the size of the picture and of
    // the hit box; the level start has already loaded it.
    bossWidth = SpriteWidth(ImageList, slotBoss);
    bossHeight = SpriteHeight(ImageList, slotBoss);
    bossCenterX = 0.5;
    bossCenterY = 0.5;
    bossAngle = 0;
    bossBombExploding = 0;
    bossBombFrame = 1;
    bossHitStyle = 1;
    bossReacting = 0;
    bossHitFrame = 1;
    // Every level sets a strength; only levels 6 and 12 show and use it.
    bossHealth =
        game.level == kLevel12Fight.level ? kLevel12Fight.startHealth : kLevel6Fight.startHealth;
    bossArrived = 0;
    for (TBossShot& shot : bossShots) {
        shot.x = -100;
        shot.y = -100;
        shot.active = 0;
        shot.launchRequest = 0;
    }
}

void RunBossShots() {
    // Every requested shot leaves the boss's centre at once: a burst in up to
    // eight directions. A shot still in flight was not requested.
    for (TBossShot& shot : bossShots) {
        if (!shot.launchRequest) continue;
        shot.x = bossX;
        shot.y = bossY;
        shot.active = 1;
        shot.launchRequest = 0;
    }
    for (int i = 0; i < kBossShotCount; ++i) {
        TBossShot& shot = bossShots[i];
        const BossShotDesign& design = kBossShotDesigns[i];
        if (!shot.active) continue;
        shot.x += design.dx;
        shot.y += design.dy;
        // Past its limit it is still drawn and still hits in this frame.
        if (PastLimit(shot, design)) shot.active = 0;
        DrawSpriteRotated(ImageList, slotBossShot, shot.x, shot.y, design.width, design.height,
                          4 * game.spinAngle, 255);
        // A shot that hit is parked at x = -100; it keeps its y.
        if (game.shipX - kShotReach < shot.x && shot.x < game.shipX + kShotReach &&
            game.shipY - kShotReach < shot.y && shot.y < game.shipY + kShotReach) {
            game.shipHit = true;
            shot.x = -100;
            shot.active = 0;
        }
    }
}
