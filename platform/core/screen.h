// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the upkeep of the 640 x 480 screen picture and of the
// pointer over it, which the event loop and the display services ask of the
// core.
#pragma once

namespace platform {

// Puts the frame picture back around the play area (after a new placement).
void RepaintScreen();
// Makes every picture loaded since the last call the one drawn (RestoreDisplay,
// and the start of the display).
void TakeUpLoadedPictures();

// Places the play area (the back buffer) on the screen; a new size clears it.
void PlacePlayArea(int left, int top, int width, int height);

// Writes the --screenshot pictures due after frame `f` (0: start-up).
void WriteScreenshots(long f);

// Whether the screen picture is still wanted: always with a window, headless
// only while a screenshot is to come.
bool ScreenWanted();

// The cross-hair that the game asks for (or none), shown by the back-end
// while the pointer is over the play area; ApplyCrossHair looks at the
// pointer again (after every look at the devices).
void WantCrossHair(bool cross);
void ApplyCrossHair();

}  // namespace platform
