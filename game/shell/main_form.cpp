// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, the Escape key, the return to the menu and the
// looping music.
#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"
#include "platform/platform.h"

void FormCreate() {
    // The window is 640 x 480 at the top-left corner of the screen, without a
    // border, and the display surface covers all of it; the platform shows it
    // full screen or scaled in a window.
    SetPlayArea(0, 0, 640, 480);
    SetCursor(Cursor::None);
    LoadSpritePicture(ImageList, slotLogo, kLogoFile);
    InitGame();
    InitWeapons();
    SetTimerInterval(10);
    // The display has not started yet: this first intro frame advances the
    // fade but shows nothing.
    RunIntro();
    SetMusicFileName(kMusicFile);
    OpenMusic();
    PlayMusic();
}

void FormKeyDown(int key) {
    if (key != kKeyEscape || game.menuActive) return;
    // From the end screen the next game starts at level 1; from any other
    // level play restarts that level from its beginning.
    if (game.level == 13) game.level = 1;
    ReturnToMenu();
}

// The music stops (and, by its notification, starts over), the level's
// pictures are due again, and the menu sets itself up and shows its first
// frame at once.
void ReturnToMenu() {
    StopMusic();
    game.levelLoadPending = true;
    game.menuSetupPending = true;
    game.menuActive = true;
    RunMenu();
}

// Every play request that ends, at the end of the tune or cut short by
// StopMusic, starts the next one: the music never stops.
void events::notify() {
    PlayMusic();
}

// What the screen shows, for the platform's rules of the controls (the end
// screen runs as a level does).
ShownScreen ScreenShown() {
    if (game.introActive) return ShownScreen::Other;
    if (game.menuActive) return ShownScreen::Menu;
    return game.paused ? ShownScreen::Paused : ShownScreen::Play;
}

GameHandlers MainWindowHandlers() {
    GameHandlers handlers{};
    handlers.formCreate = FormCreate;
    handlers.frame = DXTimerTimer;
    handlers.keyDown = FormKeyDown;
    handlers.mouseMove = events::move;
    handlers.mouseDown = events::down;
    handlers.mouseUp = events::up;
    handlers.musicNotify = events::notify;
    handlers.screen = ScreenShown;
    return handlers;
}
