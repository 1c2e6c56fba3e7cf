// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: where and how large the 640 x 480 screen is shown in
// a window or on a display, the rule the desktop's window and the page
// share. Whole-number steps keep every pixel square and sharp; the fit
// fills the height (or the width) with the shape kept, widening each pixel
// by the largest whole number first and only the remaining fraction with
// linear filtering, so that edges stay crisp and no run of pixels is wider
// than its neighbours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace platform {

struct PictureFit {
    int whole = 1;              // the whole-number step, 1 or more
    int width = 0, height = 0;  // the picture as shown
    int left = 0, top = 0;      // its top-left corner in the area (may be negative)
    bool filtered = false;      // the fraction is filtered (width != 640 * whole)
};

// The picture in an area of `areaWidth` x `areaHeight`. ScaleMode::Automatic
// fits in full screen when whole numbers would leave more than a quarter of
// the height unused, and keeps whole numbers otherwise.
PictureFit FitPicture(int areaWidth, int areaHeight, ScaleMode mode, bool fullScreen);

// One shown pixel's column (or row) in the picture widened `whole` times:
// the two picture pixels it lies between and the weight of the second, in
// 256ths.
struct FitTap {
    int first = 0, second = 0;
    int weight = 0;
};

// The taps of each of the `shown` pixels along a picture side of `size`
// pixels widened `whole` times, pixel centres matched.
void FitTaps(int shown, int size, int whole, std::vector<FitTap>& taps);

// "integer" or "fit", as the command line and the settings file name the
// modes; false for anything else.
bool ReadScaleMode(std::string_view name, ScaleMode& mode);

// The shown coordinate `at` (from the picture's corner) as a picture coordinate.
int FromShown(int at, int shown, int size);

}  // namespace platform
