// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/devices.h"

namespace platform {

// Works out the size and place of the screen picture in an area, and the arithmetic that goes with
// it. FitPicture starts from the largest whole step, replaces it by a fitted size where the mode
// asks for one, and centres the result with FromShown. FitTaps gives the filter positions for such
// a fitted side, and FromShown turns shown coordinates into picture coordinates.
PictureFit FitPicture(int areaWidth, int areaHeight, ScaleMode mode, bool fullScreen) {
    PictureFit f;
    f.whole = std::max(1, std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight));
    f.width = kScreenWidth * f.whole;
    f.height = kScreenHeight * f.whole;
    // At 1366 x 768 the step is 1 and 288 rows stay unused, more than 192, so Automatic fits in
    // full screen; at 1920 x 1080 step 2 leaves only 120.
    const bool wasteful = areaHeight - f.height > areaHeight / 4;
    const bool fit =
        mode == ScaleMode::Fit || (mode == ScaleMode::Automatic && fullScreen && wasteful);
    if (fit && areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
        // The height filled, or the width where the area is narrower than 4:3.
        if (static_cast<long>(areaHeight) * kScreenWidth <=
            static_cast<long>(areaWidth) * kScreenHeight) {
            f.height = areaHeight;
            f.width = static_cast<int>(
                std::lround(static_cast<double>(areaHeight) * kScreenWidth / kScreenHeight));
        } else {
            f.width = areaWidth;
            f.height = static_cast<int>(
                std::lround(static_cast<double>(areaWidth) * kScreenHeight / kScreenWidth));
        }
        f.filtered = f.width != kScreenWidth * f.whole || f.height != kScreenHeight * f.whole;
    }
    // Centred; a window smaller than the screen shows its middle part.
    f.left = FromShown(areaWidth - f.width, 2, 1);
    f.top = FromShown(areaHeight - f.height, 2, 1);
    return f;
}

// Both `size` and `whole` must be 1 or more. With size 2, whole 2 and shown 5, pixel 2 lies at
// 1.5, between widened pixels 1 and 2, which gives first 0, second 1, weight 128.
void FitTaps(int shown, int size, int whole, std::vector<FitTap>& taps) {
    taps.resize(static_cast<size_t>(std::max(shown, 0)));
    const int widened = size * whole;
    for (int i = 0; i < shown; ++i) {
        // The shown pixel's centre in the widened picture, between the
        // centres of two of its pixels.
        double at = (i + 0.5) * widened / shown - 0.5;
        at = std::clamp(at, 0.0, static_cast<double>(widened - 1));
        const int below = static_cast<int>(std::floor(at));
        const int above = std::min(below + 1, widened - 1);
        FitTap& t = taps[static_cast<size_t>(i)];
        t.first = below / whole;
        t.second = above / whole;
        t.weight = t.first == t.second ? 0 : static_cast<int>(std::lround((at - below) * 256));
        // A position just short of the next pixel can round up to 256; it becomes that pixel
        // alone, so weights stay at 0 to 255.
        if (t.weight == 256) t = {t.second, t.second, 0};
    }
}

bool ReadScaleMode(std::string_view name, ScaleMode& mode) {
    if (name == "integer")
        mode = ScaleMode::Integer;
    else if (name == "fit")
        mode = ScaleMode::Fit;
    else
        return false;
    return true;
}

// Rounds down on both sides of zero: -1 with shown 1280 and size 640 gives -1, where plain
// division would give column 0.
int FromShown(int at, int shown, int size) {
    const long scaled = static_cast<long>(at) * size;
    return static_cast<int>(scaled >= 0 ? scaled / shown : -((-scaled + shown - 1) / shown));
}

}  // namespace platform
