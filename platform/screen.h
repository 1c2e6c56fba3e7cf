// Inside the platform: the upkeep of the 640 x 480 screen picture that the
// event loop asks of the display services.
#pragma once

namespace platform {

// Puts the frame picture back around the play area (after a new placement).
void RepaintScreen();
// Makes every picture loaded since the last call the one drawn (RestoreDisplay,
// and the start of the display).
void TakeUpLoadedPictures();

// Writes the --screenshot pictures due after frame `f` (0: start-up).
void WriteScreenshots(long f);

// Whether the screen picture is still wanted: always with a window, headless
// only while a screenshot is to come.
bool ScreenWanted();

}  // namespace platform
