// SPDX-License-Identifier: GPL-3.0-or-later
// The frame procedure: one complete frame of whatever screen is active. There
// is no separate drawing pass, so the order of the steps is also the painting
// order, back to front. "End the frame" means return without presenting.
#include "game/aliens/aliens.h"
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/bosses/bosses.h"
#include "game/player/player.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"
#include "platform/platform.h"

namespace {

bool FireHeld() {
    return game.mouseFire || InputOn(inFire);
}

// The menu's own frame; the frame procedure always ends after it.
void RunMenuFrame() {
    if (InputOn(inUp)) game.menuChoice = slotMenuPlay;
    if (InputOn(inDown)) game.menuChoice = slotMenuQuit;  // with both held, quit wins
    if (InputOn(inBomb)) {
        // Confirming draws nothing; the level starts in the next frame.
        game.menuActive = false;
        game.levelLost = false;
        game.bannerAlpha = 1;
        if (game.menuChoice == slotMenuQuit) CloseMainWindow();
        return;
    }
    RunMenu();
}

// Machine-gun sound and weapon energy. Fire always sets `firing` (muzzle
// flashes and the fire-column hit test), on every level and while
// overheated. The sound waits for a fresh threshold of 2, 3 or 4 frames;
// the counter stops at 3, so a threshold of 4 never plays.
void HandleFire() {
    if (FireHeld()) {
        game.firing = true;
        int threshold = Random(3) + 2;
        if (game.shotSoundDelay >= threshold) {
            PlaySound(kul);
            game.shotSoundDelay = 0;
        }
    }
    // Level 1 has no weapons besides the gun: no drain, no triggers.
    if (FireHeld() && !game.weaponOverheat && game.level > 1) {
        game.weaponEnergy -= 3;
        game.energyRegen = 1;
        if (game.weaponEnergy < 0) {
            game.weaponEnergy = 0;
            game.weaponOverheat = true;
            game.energyRegen = 5;
        }
        cannon.trigger = 1;
        leftMissile.trigger = 1;
        rightMissile.trigger = 1;
        game.fireCycle = static_cast<u8>(game.fireCycle + 1);
        if (game.fireCycle > 9) game.fireCycle = 1;
    }
    // The regain is added only below 400, so the energy tops out at 400..404.
    if (game.weaponEnergy < 400) game.weaponEnergy += game.energyRegen;
    if (game.weaponEnergy > 380) game.weaponOverheat = false;
}

}  // namespace

void DXTimerTimer() {
    // The intro runs alone and presents its own frame.
    if (game.introActive) {
        RunIntro();
        return;
    }
    // Input, the bank flags back to level flight, and mouse steering (also
    // while paused).
    UpdateInput();
    game.shipBankLeft = false;
    game.shipBankRight = false;
    game.shipLevel = true;
    if (game.mouseMode) SteerByMouse();

    // The menu runs alone.
    if (game.menuActive) {
        RunMenuFrame();
        return;
    }

    // The level start, in the first frame of a level.
    if (game.attackTime == 5000) {
        StartLevel();
        InitAliens();
        InitBoss();
        RunLevelScript();
    }

    // Nothing more while the display cannot be drawn on.
    if (!CanDraw()) return;

    // Bomb request, pause key, mode toggle, the paused frame and keyboard
    // movement.
    CheckBombRequest();
    if (CheckPauseKey()) return;
    if (CheckModeToggle()) return;
    CountDownToggleLock();
    if (game.paused) {
        DrawPausedFrame();
        return;
    }
    MoveShipByKeys();

    // Gun sound, weapon energy and the launchers' triggers.
    HandleFire();

    // The gate background covers the previous frame; the countdown moves.
    DrawGate();

    // The frames since the last gun sound, counted up to 3.
    if (game.shotSoundDelay < 3) ++game.shotSoundDelay;

    // The boss fight in the last 100 frames of levels 6 and 12.
    if (game.attackTime < 100) {
        if (game.level == 6) {
            RunBoss1();
            DrawBossGauge();
        }
        if (game.level == 12) {
            RunBoss2();
            DrawBossGauge();
        }
    }

    // Play: aliens, rocks, stars, repair pickup and the ship.
    if (game.attackTime < 5000) {
        if (game.level < 7) {
            RunWave1();
            RunWave2();
            RunWave3();
        } else {
            RunLateWave1();
            RunLateWave2();
            RunLateWave3();
        }
        RunRocks();
        DrawStarField();
        RunRepairPickup();
        if (game.deathCounter > 80) DrawShip();
    }

    // The level script also fires the player's launchers.
    RunLevelScript();

    // The ship's explosion.
    if (game.deathCounter < 50) {
        DrawExplosion(game.deathCounter, game.shipX, game.shipY);
        ++game.deathCounter;
    }

    // The centre banner.
    DrawBanner();

    // Level lost: back one level (level 1 starts again). A loss in the
    // same frame as a win counts, since the countdown is no longer 0 below.
    if (game.deathCounter == 49 || game.gateStrength < 5) {
        game.levelLost = true;
        game.attackTime = 5000;
        if (game.level > 1) {
            --game.level;
            game.levelLoadPending = true;
            StartLevel();
        }
    }

    // Level won. Only the step into level 7 changes the picture sets.
    if (game.attackTime == 0 && game.advanceOnTimeout) {
        ++game.level;
        if (game.level == 7) {
            game.levelLoadPending = true;
            StartLevel();
        }
        game.attackTime = 5000;
    }

    // The bomb pickup and the bomb, levels 7 to 12.
    if (game.level >= 7 && game.level <= 12 && game.shipLife > 0) {
        RunBombPickup();
        if (game.bombs > 0) RunBomb();
    }

    // The turn of the spinning pictures (stars and pickups).
    game.spinAngle = static_cast<u8>(game.spinAngle + 2);

    // The life, weapon and gate gauges.
    DrawGauges();

    // The end screen returns to the menu; its first picture is presented
    // here, and the status texts below are drawn over it once more.
    if (game.level == 13 && game.attackTime < 4850) {
        game.level = 1;
        ReturnToMenu();
    }

    // The texts over everything, then the frame is presented.
    DrawTexts();
    FlipFrame();
}
