// SPDX-License-Identifier: GPL-3.0-or-later
// Alien records and their formations, laid out at every level start.
#include "game/aliens/aliens.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

OBRANA_DEFINE_GLOBALS(OBRANA_ALIEN_UNIT)

namespace {

// What a wave kind gives each of its aliens at a level start.
struct WaveLayout {
    TAlien* aliens;
    int32_t x[kWaveSize];  // kind 3's are replaced when its formation first enters
    int32_t speed;         // 0: 1 + Random(4), drawn per alien
    ImageSlot sizeSlot;    // the picture whose size every alien of the kind takes
    int32_t life;
    uint8_t angle;
};

void LayOutWave(const WaveLayout& layout) {
    const int32_t width = SpriteWidth(ImageList, layout.sizeSlot);
    const int32_t height = SpriteHeight(ImageList, layout.sizeSlot);
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien& a = layout.aliens[n];
        a.x = layout.x[n];
        a.y = 500;
        a.speed = layout.speed ? layout.speed : 1 + Random(4);
        a.width = width;
        a.height = height;
        a.fullLife = a.life = layout.life;
        a.angle = layout.angle;
        a.centreX = a.centreY = 0.5;
        a.alpha = 255;
        a.explosionFrame = 1;
        a.step = 1;
        a.dying = 0;
        a.hitFlash = 0;
        a.shotReady = 1;
        a.shotFlying = 0;
        a.shotBurst = 0;
        a.shotExplosionFrame = 1;
    }
}

}  // namespace

// Everything starts parked (y = 500); each wave and the rocks enter by their
// own re-entry rules once the level script switches them on. The sizes are
// measured from the pictures just loaded for the level, so the late aliens
// take the size of the late pictures.
void InitAliens() {
    // The only place the generator is seeded: once per level start.
    Randomize();
    // Rocks: four draws each, in this order; width and height independent.
    for (TAlien& rock : rocks) {
        rock.x = 50 + Random(500);
        rock.speed = 1 + Random(3);
        rock.width = 40 + Random(20);
        rock.height = 40 + Random(20);
        rock.y = 500;
        // Turned about a point near the lower right, so a rock tumbles.
        rock.centreX = 0.7;
        rock.centreY = 0.8;
        rock.alpha = 255;
        rock.fullLife = rock.life = 15;
        rock.explosionFrame = 1;
        rock.step = 1;
        rock.dying = 0;
        rock.hitFlash = 0;
    }
    LayOutWave({wave1Aliens, {20, 100, 200, 300, 400}, 0, slotWave1Size, 20, 0});
    wave2Pattern = 1;
    LayOutWave({wave2Aliens, {20, 140, 240, 340, 440}, 5, slotWave2, 30, 1});
    wave3Side = 1;
    LayOutWave({wave3Aliens, {-40, -100, -160, -220, -280}, 10, slotWave3, 15, 1});
    // The bombs in their supply column; a launch moves the one in use.
    for (int n = 0; n < kBombSlotCount; ++n) {
        TAlien& bomb = bombSlots[n];
        bomb.x = 20;
        bomb.y = 100 + 50 * n;
        bomb.width = 26;
        bomb.height = 35;
        bomb.centreX = bomb.centreY = 0.5;
        SetSpent(bomb, false);
    }
}
