// SPDX-License-Identifier: GPL-3.0-or-later
// The intro fades the logo in and out; the menu shows its background and the
// two entries, the selected one larger.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "platform/platform.h"

// From 255 the alpha climbs by 40 to 455, then falls by 60: thirteen frames
// (255 ... 455 ... 35), the first of them run by start-up before the display
// shows anything.
void RunIntro() {
    FillScreen(0);
    DrawSpriteRotated(ImageList, slotLogo, 320, 240, 640, 480, 0, game.introAlpha);
    game.introAlpha += game.introAlphaStep;
    if (game.introAlpha > 450) game.introAlphaStep = -60;
    if (game.introAlpha < -10) {
        game.menuActive = true;
        game.menuSetupPending = true;
        game.introActive = false;
    }
    FlipFrame();
}

void RunMenu() {
    if (game.menuSetupPending) {
        // Every visit of the menu starts in keyboard steering on the full screen.
        game.mouseMode = false;
        game.mouseFire = false;
        SetCursor(Cursor::None);
        game.modeToggleDelay = 0;
        SetPlayArea(0, 0, 640, 480);
        LoadSpritePicture(ImageList, slotMenuBack, kMenuBackFile);
        SetSpriteTransparent(ImageList, slotMenuBack, false);
        LoadSpritePicture(ImageList, slotMenuPlay, kMenuPlayFile);
        LoadSpritePicture(ImageList, slotMenuQuit, kMenuQuitFile);
        RestoreDisplay();
        SetTimerInterval(30);
        game.menuSetupPending = false;
    }
    DrawSprite(ImageList, slotMenuBack, 0, 0);
    for (int slot = slotMenuPlay; slot <= slotMenuQuit; ++slot) {
        int y = slot == slotMenuPlay ? 200 : 270;
        if (slot == game.menuChoice)
            DrawSpriteRotated(ImageList, slot, 280, y, 250, 50, 0, 255);
        else
            DrawSpriteRotated(ImageList, slot, 280, y, 150, 30, 0, 255);
    }
    FlipFrame();
    // The frame after the confirmation starts a level.
    game.attackTime = 5000;
}
