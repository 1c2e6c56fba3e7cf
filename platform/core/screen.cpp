// The screen picture and the pointer over it: the frame picture around the
// play area, the pictures loaded taken up, the screenshots, the cross-hair.
#include "platform/core/screen.h"

#include "platform/core/output_file.h"
#include "platform/core/shared.h"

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

void PlacePlayArea(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    core.areaLeft = left;
    core.areaTop = top;
    core.crossHair.SetArea(left, top, width, height);
    ApplyCrossHair();
    if (width != core.backBuffer.width || height != core.backBuffer.height) {
        core.backBuffer.Resize(width, height);
        RepaintScreen();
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

void WantCrossHair(bool cross) {
    core.crossHair.Want(cross);
    ApplyCrossHair();
}

// The back-end is told only when the pointer changes between the cross-hair
// and none, as it crosses the play area's edge or the game asks.
void ApplyCrossHair() {
    if (!core.backend) return;
    int x = 0, y = 0;
    if (core.backend->PointerAt(x, y)) {
        core.crossHair.PointerAt(x, y);
    } else {
        core.crossHair.PointerGone();
    }
    const int shown = core.crossHair.Shown() ? 1 : 0;
    if (shown == core.crossHairShown) return;
    core.crossHairShown = shown;
    core.backend->ShowCrossHair(shown != 0);
}

}  // namespace platform
