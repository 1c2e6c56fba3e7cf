// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/state/state.h"

#include "game/assets/slots.h"
#include "platform/platform.h"

GameState game;

void InitGame() {
    game.shipBankLeft = false;
    game.shipBankRight = false;
    game.shipLevel = true;
    game.shipX = 200;
    game.shipY = 350;
    game.firing = false;
    game.paused = false;
    game.shipHit = false;
    game.hitFlashSize = 0;
    game.introAlpha = 255;
    game.introAlphaStep = 40;
    game.gateStrength = 255;
    game.pauseFade = 10;
    game.introActive = true;
    game.menuActive = false;
    game.menuSetupPending = false;
    game.menuChoice = slotMenuPlay;
    game.deathCounter = 100;
    game.levelLost = false;
    // The first star field comes from the generator's fixed start seed, before
    // any level start reseeds it, so it is the same on every run.
    for (TStar& star : game.starField) {
        star.x = Random(470);
        star.y = Random(470);
        star.speed = static_cast<u8>(Random(10) + 5);
        star.width = static_cast<u8>(Random(5) + 1);
        star.height = static_cast<u8>(Random(5) + 1);
    }
    game.levelLoadPending = true;
    game.level = 1;
    game.bombRequested = false;
    game.bombFlying = false;
    game.bombs = 4;
    game.bombBlast = 1;
    game.mouseMode = false;
    game.mouseFire = false;
}
