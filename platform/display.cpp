// Display services over the shared back buffer and screen picture.
#include "platform/display.h"

#include <cstdio>

#include "platform/core.h"

namespace platform {

void RepaintScreen() {
    Fill(core.screen, 0);
    Blit(core.screen, core.framePicture, 0, 0, false);
    // The new display surface is black until its first flip.
    Surface565 black;
    black.Resize(core.backBuffer.width, core.backBuffer.height);
    Blit(core.screen, black, core.areaLeft, core.areaTop, false);
}

}  // namespace platform

using platform::core;

void SetPlayArea(int left, int top, int width, int height) {
    if (platform::Tracing()) {
        char b[96];
        std::snprintf(b, sizeof b, "\"playArea\",%d,%d,%d,%d", left, top, width, height);
        platform::TraceAppend(b);
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    core.areaLeft = left;
    core.areaTop = top;
    if (width != core.backBuffer.width || height != core.backBuffer.height) {
        core.backBuffer.Resize(width, height);
        platform::RepaintScreen();
    }
}

bool CanDraw() {
    return core.displayStarted;
}

void FlipFrame() {
    if (platform::Tracing()) platform::TraceAppend("\"flip\"");
    if (!core.displayStarted) return;
    platform::Blit(core.screen, core.backBuffer, core.areaLeft, core.areaTop, false);
    core.backend->Present(core.screen.pixels.data());
}

void FillScreen(Colour colour) {
    if (platform::Tracing()) {
        char b[48];
        std::snprintf(b, sizeof b, "\"fill\",%u", static_cast<unsigned>(colour));
        platform::TraceAppend(b);
    }
    if (!core.displayStarted) return;
    platform::Fill(core.backBuffer, platform::To565(colour));
}

void RestoreDisplay() {
    if (platform::Tracing()) platform::TraceAppend("\"restore\"");
    if (!core.displayStarted) return;
    for (auto& list : core.lists)
        for (auto& slot : list)
            if (slot.hasPending) {
                slot.current = std::move(slot.pending);
                slot.pending = platform::Surface565();
                slot.hasPending = false;
            }
}

void SetCursor(Cursor cursor) {
    bool cross = cursor == Cursor::Cross;
    if (platform::Tracing())
        platform::TraceAppend(cross ? "\"cursor\",\"cross\"" : "\"cursor\",\"none\"");
    core.backend->SetCursor(cross);
}

void SetWindowIcon(const unsigned char* bmp, unsigned long size) {
    if (bmp && size) core.backend->SetIcon(bmp, size);
}
