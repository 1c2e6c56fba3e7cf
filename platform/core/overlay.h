// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: what the platform shows over the game's picture and
// never draws into it: a banner while a state lasts (the game paused, time
// running back), a brief note (a file written or not), and a progress line
// (a replay watched). The screen picture stays the game's alone, so
// screenshots, F12, the state dump and the page's pixel comparisons never
// see any of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/raster.h"

namespace platform {

struct Overlay {
    std::string banner;  // shown while not empty
    std::string note;    // shown until noteUntil (MonotonicMs)
    double noteUntil = 0;
    bool noteIsFailure = false;
    double progress = -1;  // 0 to 1 along the bottom edge; below 0: none
    std::string progressLabel;
    Surface565 shown;           // the screen with all this over it, as presented
    bool noteWasShown = false;  // in the picture presented last
};

// The banner across the top of the play area ("" takes it away).
void SetBanner(std::string_view text);
// A note along the bottom for `ms` milliseconds, in red for a failure.
void ShowNote(std::string_view text, bool failure = false, double ms = 3000);
// The progress line at `fraction` (0 to 1) with its label; below 0 takes it away.
void SetProgress(double fraction, std::string_view label = {});

// Whether anything is over the picture now.
bool OverlayShown();
// The picture to present: the screen picture itself when nothing is over
// it, else a copy with the banner, note and progress line drawn on it.
const uint16_t* PictureToShow();
// Shows the screen again with what is over it now, when no frame runs to
// show it (the game paused with the window in the background, a note that
// came or went meanwhile).
void PresentAgain();
// Whether the picture presented last shows a note whose time is up (to be
// presented again where no frame runs).
bool OverlayStale();

}  // namespace platform
