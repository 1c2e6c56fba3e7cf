// Display services over the shared back buffer and screen picture.
#include "platform/display.h"

#include <cstdio>

#include "platform/core/output_file.h"
#include "platform/core/shared.h"
#include "platform/core/trace.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace platform {

void RepaintScreen() {
    // The frame picture covers the whole screen; where it is smaller, black.
    if (core.framePicture.width < core.screen.width ||
        core.framePicture.height < core.screen.height)
        Fill(core.screen, 0);
    Blit(core.screen, core.framePicture, 0, 0, false);
    // The new display surface is black until its first flip.
    FillRect(core.screen, core.areaLeft, core.areaTop, core.backBuffer.width,
             core.backBuffer.height, 0);
}

void TakeUpLoadedPictures() {
    for (auto& list : core.lists)
        for (auto& slot : list)
            if (slot.hasPending) {
                slot.current = std::move(slot.pending);
                slot.pending = nullptr;
                slot.hasPending = false;
            }
}

// Headless nothing shows the screen picture, so a flip need not copy the
// back buffer into it unless a screenshot is still to come (after this
// frame or a later one).
bool ScreenWanted() {
    if (!core.backend->RunsFlatOut()) return true;
    for (const auto& shot : core.options.screenshots)
        if (shot.frame >= core.frame) return true;
    return false;
}

// The screen as it would be shown, after the frame-procedure call `f`.
void WriteScreenshots(long f) {
    for (const auto& shot : core.options.screenshots)
        if (shot.frame == f) {
            std::string error;
            if (!WritePng(shot.file, core.screen, error))
                WriteFailed("the screenshot", shot.file, error);
        }
}

}  // namespace platform

using platform::core;

void SetPlayArea(int left, int top, int width, int height) {
    platform::Trace("\"playArea\",%d,%d,%d,%d", left, top, width, height);
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    core.areaLeft = left;
    core.areaTop = top;
    core.backend->SetPlayArea(left, top, width, height);
    if (width != core.backBuffer.width || height != core.backBuffer.height) {
        core.backBuffer.Resize(width, height);
        platform::RepaintScreen();
    }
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
    core.backend->SetCursor(cross);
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
