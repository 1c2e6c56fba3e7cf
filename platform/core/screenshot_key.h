// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: F12, the screen picture as the game drew it (never
// what is shown over it) written to the player's pictures folder by a thread
// of its own, so that the frame timer never waits for the PNG encoder. What
// came of it is said on standard error and, briefly, on the screen.
#pragma once

namespace platform {

// Takes the picture now; a shot still being written is finished first.
void TakeScreenshotKey();
// Says what came of a shot written since the last look (called by the loop).
void ReportScreenshotKey();
// Waits for a shot being written and says what came of it (at the end).
void FinishScreenshotKey();

}  // namespace platform
