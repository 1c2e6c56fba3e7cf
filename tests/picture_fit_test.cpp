// SPDX-License-Identifier: GPL-3.0-or-later
// Where the screen is shown and how large, on common displays and windows.
#include "platform/core/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::FitPicture;

TEST(PictureFit, WholeStepsUnlessTheyLeaveAQuarterOfTheHeightUnused) {
    struct Case {
        int width, height;
        ScaleMode mode;
        bool fullScreen;
        int whole, shownWidth, shownHeight, left, top;
    } cases[] = {
        {1366, 768, ScaleMode::Automatic, true, 1, 1024, 768, 171, 0},
        {1366, 768, ScaleMode::Integer, true, 1, 640, 480, 363, 144},
        {1366, 768, ScaleMode::Automatic, false, 1, 640, 480, 363, 144},  // a window
        {1920, 1080, ScaleMode::Automatic, true, 2, 1280, 960, 320, 60},  // 120 rows unused
        {1920, 1080, ScaleMode::Fit, true, 2, 1440, 1080, 240, 0},
        {1280, 1024, ScaleMode::Automatic, true, 2, 1280, 960, 0, 32},
        {1024, 1280, ScaleMode::Fit, true, 1, 1024, 768, 0, 256},  // upright: the width filled
        {640, 480, ScaleMode::Fit, false, 1, 640, 480, 0, 0},
        {600, 400, ScaleMode::Fit, false, 1, 640, 480, -20, -40},  // too small: the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const platform::PictureFit f = FitPicture(c.width, c.height, c.mode, c.fullScreen);
        EXPECT_EQ(f.whole, c.whole);
        EXPECT_EQ(f.width, c.shownWidth);
        EXPECT_EQ(f.height, c.shownHeight);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
        EXPECT_EQ(f.filtered, f.width != 640 * f.whole);
    }
}

// Inside a whole step a shown pixel takes one screen pixel; only where two
// meet is there a mix, so an edge is blurred over at most two shown pixels.
TEST(PictureFit, TapsMixOnlyWhereTwoWidenedPixelsMeet) {
    std::vector<platform::FitTap> taps;
    platform::FitTaps(1440, 640, 2, taps);
    ASSERT_EQ(taps.size(), 1440u);
    int mixed = 0;
    for (size_t i = 0; i < taps.size(); ++i) {
        const platform::FitTap& t = taps[i];
        EXPECT_LE(t.second - t.first, 1);
        if (i) {
            EXPECT_GE(t.first, taps[i - 1].first);
        }
        mixed += t.weight != 0;
    }
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().second, 639);
    // Widened twice and then by 1.125, a meeting of two screen pixels is
    // spread over one or two shown pixels, never more.
    EXPECT_LE(mixed, 2 * 639);
    EXPECT_GE(mixed, 639);
}

}  // namespace
