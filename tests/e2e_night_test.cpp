// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the play area in the real program: a level-1 frame as the
// player sees it is a night scene, dark and nearly colourless under the
// moon, with warm light only beside the braziers at the gate's foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "run_program.h"

namespace {

// The play area of the 640 x 480 screen: the gate between the walls, above
// the bottom parapet.
constexpr int kPlayLeft = 85, kPlayRight = 555, kPlayBottom = 471;

struct Mean {
    double lightness = 0, saturation = 0;  // HSL, lightness 0..255, saturation 0..1
    double r = 0, g = 0, b = 0;
};

Mean MeanOf(const Rgb& shot, int x0, int y0, int x1, int y1) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = shot.At(x, y);
            double r = ((p >> 16) & 255) / 255.0, g = ((p >> 8) & 255) / 255.0,
                   b = (p & 255) / 255.0;
            double hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2;
            m.lightness += l * 255;
            if (hi > lo) m.saturation += (hi - lo) / (1 - std::abs(2 * l - 1));
            m.r += r * 255;
            m.g += g * 255;
            m.b += b * 255;
            ++n;
        }
    m.lightness /= n;
    m.saturation /= n;
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

}  // namespace

// Frame 60: the level has started (frame 21), the ship stands on the paving
// and the gauges and texts are up, the first wave not yet in.
TEST(Night, ALevelOneFrameIsDarkAndCoolWithWarmLightOnlyByTheBraziers) {
    const std::string png = ScratchPath("night-level-1.png");
    Rgb shot;
    ASSERT_EQ(ScreenAfter("20 hold bomb\n21 hold\n", 60, "--level 1", "night-level-1.png", shot),
              "");

    Mean play = MeanOf(shot, kPlayLeft, 0, kPlayRight, kPlayBottom);
    EXPECT_LE(play.lightness, 45.0) << "see " << png;
    EXPECT_LE(play.saturation, 0.18) << "see " << png;

    // The doors' middle, far from any fire, is lit by the moon alone: no
    // warmer than neutral grey. The stone of the arch is cool.
    Mean doors = MeanOf(shot, 180, 100, 480, 300);
    EXPECT_LE(doors.r, doors.b + 3) << "see " << png;
    Mean arch = MeanOf(shot, 150, 100, 165, 300);
    EXPECT_GT(arch.b, arch.r + 4) << "see " << png;
    // Beside each brazier the stone glows warm.
    for (int x0 : {kPlayLeft, kPlayRight - 75}) {
        Mean fire = MeanOf(shot, x0, 360, x0 + 75, 420);
        EXPECT_GT(fire.r, fire.b + 15) << "by the brazier at x " << x0 << ", see " << png;
    }
}
