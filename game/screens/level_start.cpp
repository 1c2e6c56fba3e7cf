// Level start: the per-level values at every start and, when a load is due,
// the play area, the level's frame rate and its pictures.
#include <cstdio>

#include "game/assets/catalogue.h"
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// The level that the run's first level start goes to (--level N); 0 once it
// has been used, or when the run starts at level 1 as usual.
int firstLevel = 0;

}  // namespace

void SetFirstLevel(int level) {
    firstLevel = level;
}

void StartLevel() {
    game.wave1On = false;
    game.wave2On = false;
    game.rocksOn = false;
    game.wave3On = false;
    game.shipLife = 255;
    game.weaponEnergy = 255;
    game.gateStrength = 255;
    game.bannerAlpha = 1;
    game.bannerAlphaStep = 5;
    // A level start that ends a pause (Escape while paused and a new start,
    // or a pause asked for in the level-start frame, which the next frame's
    // level start undoes) puts the pause lock back to its start-up value 10,
    // so that the next press of the pause key pauses at once. Left where the
    // pause put it (40 to 260), the key would do nothing at all from 31 to
    // 200, and above 200 its first press would only set the lock to -100.
    if (game.paused) game.pauseFade = 10;
    game.paused = false;
    game.weaponOverheat = false;
    game.energyRegen = 2;
    game.gateHitFlash = 0;
    game.deathCounter = 100;
    game.advanceOnTimeout = false;
    game.fireCycle = 0;
    game.bombs = 0;
    // A bomb still in flight ends here. Left as it was, it would wait with its
    // phase for the next pickup, and a blast already past 20 would go on
    // destroying every attacker of the new (or restarted) level meanwhile.
    game.bombFlying = false;
    game.bombBlast = 1;
    game.bombPickupOn = true;
    game.bombPickupX = 200;
    game.repairPickupX = Random(400) + 50;
    game.repairPickupY = -100;
    game.gateRepairFlash = 10;
    // Without a pending load the play area, the timer, the countdown and the
    // pictures stay as they are.
    if (!game.levelLoadPending) return;

    SetPlayArea(85, 1, 470, 470);
    game.attackTime = 5000;
    SetTimerInterval(50);
    LoadSpritePicture(ImageList, 0, kGateFile);
    LoadSpritePicture(ImageList, 1, kGateHitFile);
    // Slot 1 is designed transparent, but the struck gate is drawn opaque,
    // black included.
    SetSpriteTransparent(ImageList, 1, false);
    LoadSpritePicture(ImageList, 2, kGateRepairFile);
    game.introActive = false;

    // --level N. A late level is reached only through level 6 in play, and
    // its loads leave most alien slots alone (slot 22 is still drawn by the
    // late waves), so the level 1-6 pictures go in first.
    if (firstLevel != 0) {
        game.level = static_cast<u8>(firstLevel);
        firstLevel = 0;
        if (game.level >= 7) {
            LoadAlienSet4("vr", "ohen");
            LoadAlienSets("vos", "fig", "ta");
        }
    }

    if (game.level >= 1 && game.level <= 6) {
        LoadAlienSet4("vr", "ohen");
        LoadAlienSets("vos", "fig", "ta");
        game.levelLoadPending = false;
    }
    // Level 13, the end screen, takes the late branch too.
    if (game.level >= 7) {
        LoadLateAliens();
        LoadAlienSet4("vr2", "ohen2");
        game.levelLoadPending = false;
    }
    RestoreDisplay();
}

// Five pictures per prefix, "aliens\" + prefix + n + ".bmp" for n = 1 to 5:
// the first kind into slots 13 to 17, the second into 18 to 22, the third
// into 23 to 27.
void LoadAlienSets(const char* first, const char* second, const char* third) {
    char name[64];
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "aliens\\%s%d.bmp", first, n);
        LoadSpritePicture(ImageList, 12 + n, name);
    }
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "aliens\\%s%d.bmp", second, n);
        LoadSpritePicture(ImageList, 17 + n, name);
    }
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "aliens\\%s%d.bmp", third, n);
        LoadSpritePicture(ImageList, 22 + n, name);
    }
}

// The boss: four damage stages and its projectile into slots 28 to 32, and
// its flame beam, "aliens\" + flame + ".bmp", into slot 41.
void LoadAlienSet4(const char* prefix, const char* flame) {
    char name[64];
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "aliens\\%s%d.bmp", prefix, n);
        LoadSpritePicture(ImageList, 27 + n, name);
    }
    std::snprintf(name, sizeof name, "aliens\\%s.bmp", flame);
    LoadSpritePicture(ImageList, 41, name);
}

// Levels 7 to 12: one picture per alien kind, and the ship's flame in slot
// 13. The other alien slots keep the pictures of the last level 1-6 load.
void LoadLateAliens() {
    LoadSpritePicture(ImageList, 16, "aliens\\c1.bmp");
    LoadSpritePicture(ImageList, 13, kShipFlameFile);
    LoadSpritePicture(ImageList, 18, "aliens\\drab1.bmp");
    LoadSpritePicture(ImageList, 23, "aliens\\taa.bmp");
}
