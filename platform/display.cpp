// Display services over the shared back buffer and screen picture.
#include "platform/display.h"

#include <cstdio>

#include "platform/core/screen.h"
#include "platform/core/shared.h"
#include "platform/core/trace.h"

using platform::core;

void SetPlayArea(int left, int top, int width, int height) {
    platform::Trace("\"playArea\",%d,%d,%d,%d", left, top, width, height);
    platform::PlacePlayArea(left, top, width, height);
}

bool CanDraw() {
    return core.displayStarted;
}

void FlipFrame() {
    platform::Trace("\"flip\"");
    if (!core.displayStarted || !platform::ScreenWanted()) return;
    platform::Blit(core.screen, core.backBuffer, core.areaLeft, core.areaTop, false);
    core.backend->Present(core.screen.pixels.data());
}

void FillScreen(Colour colour) {
    platform::Trace("\"fill\",%u", static_cast<unsigned>(colour));
    if (!core.displayStarted) return;
    platform::Fill(core.backBuffer, platform::To565(colour));
}

void RestoreDisplay() {
    platform::Trace("\"restore\"");
    if (core.displayStarted) platform::TakeUpLoadedPictures();
}

void SetCursor(Cursor cursor) {
    bool cross = cursor == Cursor::Cross;
    platform::Trace("\"cursor\",\"%s\"", cross ? "cross" : "none");
    platform::WantCrossHair(cross);
}

void SetWindowIcon(const unsigned char* bmp, unsigned long size) {
    if (bmp && size) core.backend->SetIcon(bmp, size);
}

void CurrentPlayArea(int& left, int& top, int& width, int& height) {
    left = core.areaLeft;
    top = core.areaTop;
    width = core.backBuffer.width;
    height = core.backBuffer.height;
}
