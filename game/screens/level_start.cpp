// SPDX-License-Identifier: GPL-3.0-or-later
// Level start: the per-level values at every start and, when a load is due,
// the play area, the level's frame rate and its pictures.
#include <cstdio>

#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// Loads "aliens\" + prefix + n + ".bmp" for n = 1 to 5 into the five slots
// from `first` on.
void LoadFivePictures(const char* prefix, int first) {
    char name[64];
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "aliens\\%s%d.bmp", prefix, n);
        LoadSpritePicture(ImageList, first + n - 1, name);
    }
}

}  // namespace

void (*beforeLevelPictures)() = nullptr;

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
    // So does a bomb asked for when none could fly (the bomb key held while
    // the ship exploded, a right click in the intro): kept, it would drop by
    // itself the moment the next pickup is caught, with no key held.
    game.bombRequested = false;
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
    LoadSpritePicture(ImageList, slotGate, kGateFile);
    LoadSpritePicture(ImageList, slotGateStruck, kGateHitFile);
    // The struck gate's slot is designed transparent, but the struck gate is
    // drawn opaque, black included.
    SetSpriteTransparent(ImageList, slotGateStruck, false);
    LoadSpritePicture(ImageList, slotGateRepaired, kGateRepairFile);
    game.introActive = false;
    if (beforeLevelPictures) beforeLevelPictures();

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

// Five pictures per prefix: the first kind into the five slots of wave 1
// (four pictures and the hit picture), the second into those of wave 2, the
// third into those of wave 3.
void LoadAlienSets(const char* first, const char* second, const char* third) {
    LoadFivePictures(first, slotWave1);
    LoadFivePictures(second, slotWave2);
    LoadFivePictures(third, slotWave3);
}

// The boss: four damage stages and its projectile into the five slots from
// slotBoss on, and its flame beam, "aliens\" + flame + ".bmp", into
// slotBossFlame.
void LoadAlienSet4(const char* prefix, const char* flame) {
    LoadFivePictures(prefix, slotBoss);
    char name[64];
    std::snprintf(name, sizeof name, "aliens\\%s.bmp", flame);
    LoadSpritePicture(ImageList, slotBossFlame, name);
}

// Levels 7 to 12: one picture per alien kind, and the ship's flame in the
// slot of the first kind-1 picture. The other alien slots keep the pictures
// of the last level 1-6 load.
void LoadLateAliens() {
    LoadSpritePicture(ImageList, slotLateWave1, kDataFileTable[fileLateWave1].name);
    LoadSpritePicture(ImageList, slotShipFlame, kShipFlameFile);
    LoadSpritePicture(ImageList, slotLateWave2, kDataFileTable[fileLateWave2].name);
    LoadSpritePicture(ImageList, slotLateWave3, kDataFileTable[fileLateWave3].name);
}
