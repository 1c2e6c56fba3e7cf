// SPDX-License-Identifier: GPL-3.0-or-later
// Explosions: six pictures over fifteen frames, and the test that an
// explosion at the ship hits it.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// ImageList slot of each explosion frame ("vy1", "v2" ... "v6"): the six
// pictures last 2, 2, 2, 3, 3 and 3 frames. Frame 0 and frames from 16 on
// draw nothing.
constexpr int kNoPicture = -1;
// clang-format off
constexpr int kExplosionSlots[16] = {
    kNoPicture,  // frame 0
    slotExplosion1, slotExplosion1,                  // frames 1 and 2
    slotExplosion2, slotExplosion2,                  // 3, 4
    slotExplosion3, slotExplosion3,                  // 5, 6
    slotExplosion4, slotExplosion4, slotExplosion4,  // 7 to 9
    slotExplosion5, slotExplosion5, slotExplosion5,  // 10 to 12
    slotExplosion6, slotExplosion6, slotExplosion6,  // 13 to 15
};
// clang-format on

}  // namespace

void DrawExplosion(uint8_t kind, int32_t x, int32_t y) {
    // The first picture's size places every frame and sizes the hit box.
    const int halfWidth = SpriteWidth(ImageList, slotExplosion1) / 2;
    const int halfHeight = SpriteHeight(ImageList, slotExplosion1) / 2;
    const int slot = kind < 16 ? kExplosionSlots[kind] : kNoPicture;
    if (slot != kNoPicture) DrawSprite(ImageList, slot, x - halfWidth, y - halfHeight);
    if (kind == 1) PlaySound(vybuch);
    // Made on every call, whatever the frame, with strict edges: the ship's
    // own explosion (frames 1 to 48 at its position) hits it on every call.
    if (x - halfWidth < game.shipX && game.shipX < x + halfWidth && y - halfHeight < game.shipY &&
        game.shipY < y + halfHeight)
        game.shipHit = true;
}
