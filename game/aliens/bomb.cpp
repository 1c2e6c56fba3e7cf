// SPDX-License-Identifier: GPL-3.0-or-later
// The player's bomb of levels 7 to 12.
#include "game/aliens/aliens.h"
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// ImageList2 "bomb" at its own size.
constexpr int kBombWidth = 26;
constexpr int kBombHeight = 35;

}  // namespace

// The bomb in use is record number `bombs`, so records are used 4 down to 1.
// A bomb flies straight down when dropped above y = 250, up otherwise, for
// 14 frames: bombBlast climbs by 2 from 1 to 29 while the bomb swells for
// four frames and shrinks for five, and from the tenth frame a blast disc
// grows around it. The aliens and rocks, run before this in the frame, see
// 21, 23, 25 and 27 and destroy themselves on those four frames; 29 ends the
// flight in the call that reaches it. Each flight leaves its record 5 smaller
// each way, until the next level start lays the records out again.
void RunBomb() {
    bool anyLeft = false;
    for (int n = 0; n < kBombSlotCount; ++n) {
        if (IsSpent(bombSlots[n])) continue;
        anyLeft = true;
        DrawSpriteRotated(ImageList2, slotBomb, 10, 100 + 50 * n, kBombWidth, kBombHeight, 0, 255);
    }
    // The bomb carried under the ship.
    if (anyLeft)
        DrawSpriteRotated(ImageList2, slotBomb, game.shipX - 3, game.shipY + 5, kBombWidth,
                          kBombHeight, 0, 255);
    TAlien& b = bombSlots[game.bombs - 1];
    if (game.bombRequested) {
        b.x = game.shipX;
        b.y = game.shipY;
        PlaySound(voskary);
        b.step = game.shipY < 250 ? 10 : -10;
        game.bombFlying = true;
        game.bombRequested = false;
    }
    if (!game.bombFlying) return;
    // Drawn before it moves: first seen at the ship.
    DrawSpriteRotated(ImageList2, slotBomb, b.x, b.y, b.width, b.height, game.spinAngle, 255,
                      b.centreX, b.centreY);
    game.bombBlast = static_cast<u8>(game.bombBlast + 2);
    b.y += b.step;
    if (game.bombBlast >= 1 && game.bombBlast <= 10) {
        b.width += 5;
        b.height += 5;
    }
    if (game.bombBlast >= 11 && game.bombBlast <= 20) {
        b.width -= 5;
        b.height -= 5;
    }
    if (game.bombBlast >= 20 && game.bombBlast <= 30)
        DrawSpriteRotated(ImageList, slotBombBlast, b.x, b.y, 10 * game.bombBlast,
                          10 * game.bombBlast, 0, 60);
    if (game.bombBlast > 28) {
        --game.bombs;
        game.bombFlying = false;
        game.bombBlast = 1;
        SetSpent(b, true);
    }
}
