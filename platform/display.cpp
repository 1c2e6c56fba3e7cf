// SPDX-License-Identifier: GPL-3.0-or-later
// Display services over the shared back buffer and screen picture.
#include "platform/display.h"

#include <cstdio>

#include "platform/core/overlay.h"
#include "platform/core/platform.h"
#include "platform/core/screen.h"
#include "platform/core/trace.h"

using platform::core;

// Passes the game's display calls on to the platform's shared `core` state: drawing lands in the
// back buffer, and a flip copies that onto the screen picture and has the backend present it.
// Calls that write a trace line do so before testing whether the display has started, so the trace
// also holds calls that draw nothing.
void SetPlayArea(int left, int top, int width, int height) {
    platform::Trace("\"playArea\",%d,%d,%d,%d", left, top, width, height);
    platform::PlacePlayArea(left, top, width, height);
}

bool CanDraw() {
    return core.run.displayStarted;
}

void FlipFrame() {
    platform::Trace("\"flip\"");
    if (!core.run.displayStarted || !platform::ScreenWanted()) return;
    // The copy is made even in a quiet replay, so the screen picture keeps up with the frames that
    // are not presented.
    platform::Blit(core.run.screen, core.run.backBuffer, core.run.areaLeft, core.run.areaTop,
                   false);
    // A frame a seek or a fast replay runs on the way is not shown.
    if (!core.practice.viewer.quiet) core.run.backend->Present(platform::PictureToShow());
}

void FillScreen(Colour colour) {
    platform::Trace("\"fill\",%u", static_cast<unsigned>(colour));
    if (!core.run.displayStarted) return;
    platform::Fill(core.run.backBuffer, platform::To565(colour));
    core.run.backdrop.Forget();
    core.frame.pictureRedrawn = true;
}

void RestoreDisplay() {
    platform::Trace("\"restore\"");
    if (core.run.displayStarted) platform::TakeUpLoadedPictures();
}

void SetCursor(Cursor cursor) {
    bool cross = cursor == Cursor::Cross;
    platform::Trace("\"cursor\",\"%s\"", cross ? "cross" : "none");
    platform::WantCrossHair(cross);
}

// Needs the backend to be in place already, but not a started display; null or empty bytes are
// ignored.
void SetWindowIcon(const unsigned char* bmp, unsigned long size) {
    if (bmp && size) core.run.backend->SetIcon(bmp, size);
}

// The size is read from the back buffer itself, so it is that of the pixels really there.
void CurrentPlayArea(int& left, int& top, int& width, int& height) {
    left = core.run.areaLeft;
    top = core.run.areaTop;
    width = core.run.backBuffer.width;
    height = core.run.backBuffer.height;
}
