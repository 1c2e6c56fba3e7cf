// SPDX-License-Identifier: GPL-3.0-or-later
// Controls: mouse steering, the bomb request, the pause key with its lock,
// the keyboard/mouse toggle and keyboard movement, and the mouse handlers.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "platform/platform.h"

// The ship closes in on the pointer by 18 across and 17 down per frame. Both
// steps test the new value, so when the gap is smaller than a step the step
// forward and the step back cancel: the ship rests 0 to 17 pixels left of and
// 0 to 16 pixels above the pointer. The bank flags are left alone.
void SteerByMouse() {
    if (game.mouseX > 470) game.mouseX = 470;
    if (game.mouseY > 470) game.mouseY = 470;
    if (game.shipX < game.mouseX) game.shipX += 18;
    if (game.shipX > game.mouseX) game.shipX -= 18;
    if (game.shipY < game.mouseY) game.shipY += 17;
    if (game.shipY > game.mouseY) game.shipY -= 17;
}

namespace {

// A bomb is asked for only while a level is in play, with none in flight and
// one left.
void RequestBomb() {
    if (game.attackTime < 5000 && !game.bombFlying && game.bombs > 0) game.bombRequested = true;
}

}  // namespace

void CheckBombRequest() {
    if (InputOn(inBomb)) RequestBomb();
}

// The pause lock: the key pauses only while pauseFade lies in 0..30 (it
// starts at 10, so the first press pauses at once) and resumes only once the
// paused frames have lifted it above 200. A resume sets -100, from which it
// climbs back by 10 a frame.
bool CheckPauseKey() {
    if (InputOn(inPause) && game.pauseFade >= 0 && game.pauseFade <= 30) {
        game.paused = true;
        game.pauseFade = 40;
        return true;
    }
    if (InputOn(inPause) && game.pauseFade > 200) {
        game.paused = false;
        game.pauseFade = -100;
    }
    if (game.pauseFade < 0) game.pauseFade += 10;
    return false;
}

// Each switch locks the toggle for 10 frames. Switching mouse steering on
// ends the frame before the lock counts down, so a held key flips the mode
// after 11 frames, then after 10.
bool CheckModeToggle() {
    if (!InputOn(inToggle)) return false;
    if (!game.mouseMode && game.modeToggleDelay == 0) {
        game.modeToggleDelay = 10;
        game.mouseMode = true;
        SetCursor(Cursor::Cross);
        return true;
    }
    if (game.modeToggleDelay == 0) {
        game.mouseMode = false;
        SetCursor(Cursor::None);
        game.modeToggleDelay = 10;
    }
    return false;
}

void CountDownToggleLock() {
    if (game.modeToggleDelay > 0) --game.modeToggleDelay;
}

// The pause banner fades in over the last game picture, which is not redrawn
// while paused, from 40 in steps of 10 up to 260 (opaque).
void DrawPausedFrame() {
    DrawSpriteRotated(ImageList2, slotPauseBanner, 210, 150, 200, 50, 0, game.pauseFade);
    FlipFrame();
    if (game.pauseFade < 255) game.pauseFade += 10;
}

// With left and right held together the ship stays put and banks right.
void MoveShipByKeys() {
    if (InputOn(inLeft)) {
        game.shipLevel = false;
        game.shipBankRight = false;
        game.shipBankLeft = true;
        game.shipX -= 12;
    }
    if (InputOn(inRight)) {
        game.shipLevel = false;
        game.shipBankLeft = false;
        game.shipX += 12;
        game.shipBankRight = true;
    }
    if (InputOn(inUp)) game.shipY -= 12;
    if (InputOn(inDown)) game.shipY += 12;
}

void events::move(int x, int y) {
    game.mouseX = x;
    game.mouseY = y;
}

// The left button fires in keyboard mode too; the right one asks for a bomb.
void events::down(MouseButton button, int, int) {
    if (button == MouseButton::Left) game.mouseFire = true;
    if (button == MouseButton::Right) RequestBomb();
}

void events::up(MouseButton, int, int) {
    game.mouseFire = false;
}
