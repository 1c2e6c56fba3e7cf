// SPDX-License-Identifier: GPL-3.0-or-later
// The screen picture and the pointer over it: the frame picture around the
// play area, the pictures loaded taken up, the screenshots, the cross-hair.
#include "platform/core/screen.h"

#include "platform/core/output_file.h"
#include "platform/core/platform.h"

namespace platform {

void RepaintScreen() {
    // The frame picture covers the whole screen; where it is smaller, black.
    if (core.run.framePicture.width < core.run.screen.width ||
        core.run.framePicture.height < core.run.screen.height)
        Fill(core.run.screen, 0);
    Blit(core.run.screen, core.run.framePicture, 0, 0, false);
    // The new display surface is black until its first flip.
    FillRect(core.run.screen, core.run.areaLeft, core.run.areaTop, core.run.backBuffer.width,
             core.run.backBuffer.height, 0);
}

void TakeUpLoadedPictures() {
    for (auto& list : core.run.lists)
        for (auto& slot : list)
            if (slot.hasPending) {
                slot.current = std::move(slot.pending);
                slot.file = std::move(slot.pendingFile);
                slot.pending = nullptr;
                slot.hasPending = false;
            }
}

void PlacePlayArea(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    core.run.areaLeft = left;
    core.run.areaTop = top;
    core.run.crossHair.SetArea(left, top, width, height);
    ApplyCrossHair();
    if (width != core.run.backBuffer.width || height != core.run.backBuffer.height) {
        core.run.backBuffer.Resize(width, height);
        core.run.backdrop.Forget();
        core.frame.pictureRedrawn = true;
        RepaintScreen();
    }
}

// Headless nothing shows the screen picture, so a flip need not copy the
// back buffer into it unless a screenshot is still to come (after this
// frame or a later one).
bool ScreenWanted() {
    if (!core.run.backend->RunsFlatOut()) return true;
    for (const auto& shot : core.run.options.screenshots)
        if (shot.frame >= core.run.framesRun) return true;
    return false;
}

// The screen as it would be shown, after the frame-procedure call `f`: whole
// or not at all, as it is written beside its place and renamed into it.
void WriteScreenshots(long f) {
    for (const auto& shot : core.run.options.screenshots)
        if (shot.frame == f) {
            std::string error;
            const std::string temporary = TemporaryBeside(shot.file);
            const bool written = WritePng(temporary, core.run.screen, error);
            if (!PutInPlace(temporary, shot.file, written, error))
                WriteFailed("the screenshot", shot.file,
                            error + (temporary == shot.file ? "" : "; nothing is left of it"));
        }
}

void WantCrossHair(bool cross) {
    core.run.crossHair.Want(cross);
    ApplyCrossHair();
}

// The back-end is told only when the pointer changes between the cross-hair
// and none, as it crosses the play area's edge or the game asks.
void ApplyCrossHair() {
    if (!core.run.backend) return;
    int x = 0, y = 0;
    if (core.run.backend->PointerAt(x, y)) {
        core.run.crossHair.PointerAt(x, y);
    } else {
        core.run.crossHair.PointerGone();
    }
    const int shown = core.run.crossHair.Shown() ? 1 : 0;
    if (shown == core.run.crossHairShown) return;
    core.run.crossHairShown = shown;
    core.run.backend->ShowCrossHair(shown != 0);
}

}  // namespace platform
