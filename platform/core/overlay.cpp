// SPDX-License-Identifier: GPL-3.0-or-later
// What the platform shows over the picture: each part on a band that
// darkens the picture under it to half, so the text reads over any scene.
#include "platform/core/overlay.h"

#include <algorithm>

#include "platform/core/platform.h"
#include "platform/core/text_layout.h"

namespace platform {
namespace {

// Keeps the banner, the note and the progress line in core.run.overlay and lays them over a copy
// of the screen picture. The setters only store what to show; it appears when PictureToShow next
// builds the picture, directly or through PresentAgain. PictureToShow also records whether the
// note was in that picture, which lets OverlayStale tell when an expired note still stands on the
// display.
constexpr int kBannerSize = 15, kNoteSize = 12, kLabelSize = 10;
constexpr uint32_t kText = 0xF0F0E8, kFailure = 0xFF8070, kLine = 0xE8C060;

// Without a back-end the time stays at 0, so a note set then does not expire until there is one.
double Now() {
    return core.run.backend ? core.run.backend->MonotonicMs() : 0;
}

// Halves every channel of a band of rows.
void DarkenRows(Surface565& s, int top, int height) {
    top = std::max(top, 0);
    const int bottom = std::min(top + height, s.height);
    for (int y = top; y < bottom; ++y) {
        uint16_t* row = s.pixels.data() + static_cast<size_t>(y) * s.width;
        // The shift drops the lowest bit of red and of green into the channel below, and the mask
        // clears those two bits: white, 0xFFFF, becomes 0x7BEF.
        for (int x = 0; x < s.width; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & 0x7BEF);
    }
}

void CentredLine(Surface565& s, int top, int height, const std::string& text, int size,
                 uint32_t rgb) {
    DarkenRows(s, top, height);
    const int width = TextWidth(text.c_str(), size);
    // A text too wide for the picture starts 4 pixels in instead of off the left edge.
    BlendText(s, std::max(4, (s.width - width) / 2), top + (height - size - 4) / 2, text.c_str(),
              size, rgb);
}

bool NoteShown(double now) {
    return !core.run.overlay.note.empty() && now < core.run.overlay.noteUntil;
}

}  // namespace

void SetBanner(std::string_view text) {
    core.run.overlay.banner.assign(text);
}

void ShowNote(std::string_view text, bool failure, double ms) {
    Overlay& o = core.run.overlay;
    o.note.assign(text);
    o.noteIsFailure = failure;
    o.noteUntil = Now() + ms;
}

void SetProgress(double fraction, std::string_view label) {
    Overlay& o = core.run.overlay;
    o.progress = fraction < 0 ? -1 : std::min(fraction, 1.0);
    o.progressLabel.assign(label);
}

bool OverlayShown() {
    const Overlay& o = core.run.overlay;
    return !o.banner.empty() || o.progress >= 0 || NoteShown(Now());
}

const uint16_t* PictureToShow() {
    Overlay& o = core.run.overlay;
    const Surface565& screen = core.run.screen;
    // Set before the early return, so that one picture presented without the expired note makes
    // OverlayStale false again.
    o.noteWasShown = NoteShown(Now());
    if (!OverlayShown()) return screen.pixels.data();
    if (o.shown.width != screen.width || o.shown.height != screen.height)
        o.shown.Resize(screen.width, screen.height);
    std::copy(screen.pixels.begin(), screen.pixels.end(), o.shown.pixels.begin());
    const int top = std::max(core.run.areaTop, 0) + 8;
    if (!o.banner.empty()) CentredLine(o.shown, top, 26, o.banner, kBannerSize, kText);
    int bottom = o.shown.height;
    if (o.progress >= 0) {
        DarkenRows(o.shown, bottom - 18, 18);
        FillRect(o.shown, 0, bottom - 3, static_cast<int>(o.progress * o.shown.width + 0.5), 3,
                 To565(kLine));
        if (!o.progressLabel.empty())
            BlendText(o.shown, 6, bottom - 17, o.progressLabel.c_str(), kLabelSize, kText);
        // The note goes above the progress band: on 480 rows its top is row 438 with the band, 456
        // without.
        bottom -= 18;
    }
    if (o.noteWasShown)
        CentredLine(o.shown, bottom - 24, 24, o.note, kNoteSize,
                    o.noteIsFailure ? kFailure : kText);
    return o.shown.pixels.data();
}

void PresentAgain() {
    if (core.run.displayStarted && core.run.backend) core.run.backend->Present(PictureToShow());
}

}  // namespace platform

namespace platform {

bool OverlayStale() {
    return core.run.overlay.noteWasShown && !NoteShown(Now());
}

}  // namespace platform
