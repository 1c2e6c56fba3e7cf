// SPDX-License-Identifier: GPL-3.0-or-later
// The gate background with its flash pictures and the countdown, the star
// field and the centre banner.
#include "game/assets/slots.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

// Exactly one opaque gate picture covers the previous frame: the struck gate
// while gateHitFlash is above 0, else the repaired gate for the three frames
// after a repair (gateRepairFlash 1 to 3), else the normal gate. The repair
// frames count down even while the struck gate hides them.
void DrawGate() {
    if (game.gateHitFlash == 0 && game.gateRepairFlash > 3) DrawSprite(ImageList, slotGate, 0, 0);
    if (game.gateRepairFlash >= 1 && game.gateRepairFlash <= 3 && game.gateHitFlash == 0)
        DrawSprite(ImageList, slotGateRepaired, 0, 0);
    if (game.gateRepairFlash < 4) ++game.gateRepairFlash;
    if (game.gateHitFlash > 0) {
        DrawSprite(ImageList, slotGateStruck, 0, 0);
        game.gateHitFlash -= 100;
        if (game.gateHitFlash < 0) game.gateHitFlash = 0;
    }
    // The only place where the attack countdown moves.
    if (game.attackTime > 0) --game.attackTime;
}

// Each particle is drawn, then falls; one that has passed y = 480 comes back
// at the top with a new place, speed and size (drawn in this order). One that
// lands exactly on 480 is drawn once more first.
void DrawStarField() {
    for (TStar& star : game.starField) {
        DrawSpriteRotated(ImageList2, slotStar, star.x, star.y, star.width, star.height,
                          2 * game.spinAngle, 255);
        star.y += star.speed;
        if (star.y > 480) {
            star.x = Random(470);
            star.y = -50;
            star.speed = static_cast<u8>(Random(10) + 2);
            star.width = static_cast<u8>(Random(7) + 1);
            star.height = static_cast<u8>(Random(7) + 1);
        }
    }
}

// Started by the level script at alpha 10, step 5: it fades in to 260
// (opaque), out again to 0 and then stops, 102 frames in all, the last one
// invisible. A level start sets the alpha to 1, which hides it.
void DrawBanner() {
    if (game.bannerAlpha < 5 || game.level == 13) return;
    game.bannerAlpha += game.bannerAlphaStep;
    if (game.bannerAlpha > 255) game.bannerAlphaStep = -5;
    DrawSpriteRotated(ImageList2, game.bannerImage, 210, 150, 200, 50, 0, game.bannerAlpha);
}
