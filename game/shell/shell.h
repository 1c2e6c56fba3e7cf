// SPDX-License-Identifier: GPL-3.0-or-later
// The shell: the main window's handlers, the frame procedure and the input
// steps and status drawing that the frame procedure runs.
#pragma once

#include "game/state/fields.h"
#include "platform/platform.h"

// Main window (main_form.cpp).
void FormCreate();          // the start-up sequence, once
void FormKeyDown(int key);  // only Escape acts
void ReturnToMenu();        // Escape, and the end of the game
ShownScreen ScreenShown();  // the intro, the menu, play or the pause

// The main window's handlers as the event loop calls them, the frame
// procedure included; the program entry and the test players start from
// these and put their own frame or dump around them.
GameHandlers MainWindowHandlers();

// Called by the program entry, the test player and the tests for --level N:
// the run's first level start with a load goes to that level (0: as the
// game starts normally) (first_level.cpp).
void SetFirstLevel(int level);

// The shell's variables that live from frame to frame (first_level.cpp).
#define OBRANA_SHELL_UNIT(FIELD, ARRAY)                                                     \
    /* the level that the next level start with a load jumps to (--level); 0 once it has */ \
    FIELD(int, firstLevelJump)

OBRANA_GLOBALS(VisitShellUnit, OBRANA_SHELL_UNIT)

// The frame procedure, called once per timer tick (frame.cpp).
void DXTimerTimer();

// The handlers of the main window's events under the game's own names, kept
// apart from the library's std::move and from the game's variables.
namespace events {
// The display surface's mouse (controls.cpp).
void move(int x, int y);
void down(MouseButton button, int x, int y);
void up(MouseButton button, int x, int y);
// The music's play request ended: play on (main_form.cpp).
void notify();
}  // namespace events

// Input steps of the frame procedure (controls.cpp).
void SteerByMouse();
void CheckBombRequest();
bool CheckPauseKey();    // true: the frame that paused the game ends here
bool CheckModeToggle();  // true: the frame that switched mouse steering on ends here
void CountDownToggleLock();
void DrawPausedFrame();
void MoveShipByKeys();

// Status display (status.cpp).
void DrawBossGauge();
void DrawGauges();
void DrawTexts();

// The contact line of the end screen.
extern const char kContactLine[];
