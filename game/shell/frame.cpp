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
    // 1. The intro runs alone and presents its own frame.
    if (game.introActive) {
        RunIntro();
        return;
    }
    // 2-4. Input, bank flags, mouse steering (also while paused).
    UpdateInput();
    game.shipBankLeft = false;
    game.shipBankRight = false;
    game.shipLevel = true;
    if (game.mouseMode) SteerByMouse();

    // 5. The menu.
    if (game.menuActive) {
        RunMenuFrame();
        return;
    }

    // 6. Level start.
    if (game.attackTime == 5000) {
        StartLevel();
        InitAliens();
        InitBoss();
        RunLevelScript();
    }

    // 7. Nothing more while the display cannot be drawn on.
    if (!CanDraw()) return;

    // 8-13. Bomb request, pause, mode toggle, paused frame, keyboard movement.
    CheckBombRequest();
    if (CheckPauseKey()) return;
    if (CheckModeToggle()) return;
    CountDownToggleLock();
    if (game.paused) {
        DrawPausedFrame();
        return;
    }
    MoveShipByKeys();

    // 14-16. Gun sound, weapon energy and triggers.
    HandleFire();

    // 17. The gate background covers the previous frame; the countdown moves.
    DrawGate();

    // 18.
    if (game.shotSoundDelay < 3) ++game.shotSoundDelay;

    // 19. Boss phase.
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

    // 20. Play: aliens, rocks, stars, repair pickup and the ship.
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

    // 21. The level script also fires the player's launchers.
    RunLevelScript();

    // 22. The ship's explosion.
    if (game.deathCounter < 50) {
        DrawExplosion(game.deathCounter, game.shipX, game.shipY);
        ++game.deathCounter;
    }

    // 23.
    DrawBanner();

    // 24. Level lost: back one level (level 1 starts again). A loss in the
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

    // 25. Level won. Only the step into level 7 changes the picture sets.
    if (game.attackTime == 0 && game.advanceOnTimeout) {
        ++game.level;
        if (game.level == 7) {
            game.levelLoadPending = true;
            StartLevel();
        }
        game.attackTime = 5000;
    }

    // 26. Late pickups.
    if (game.level >= 7 && game.level <= 12 && game.shipLife > 0) {
        RunBombPickup();
        if (game.bombs > 0) RunBomb();
    }

    // 27.
    game.spinAngle = static_cast<u8>(game.spinAngle + 2);

    // 28.
    DrawGauges();

    // 29. The end screen returns to the menu; its first picture is presented
    // here, and the status texts below are drawn over it once more.
    if (game.level == 13 && game.attackTime < 4850) {
        game.level = 1;
        StopMusic();
        game.levelLoadPending = true;
        game.menuSetupPending = true;
        game.menuActive = true;
        RunMenu();
    }

    // 30-31.
    DrawTexts();
    FlipFrame();
}
