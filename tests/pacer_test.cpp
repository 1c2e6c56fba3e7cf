// SPDX-License-Identifier: GPL-3.0-or-later
// The frame pacer of the desktop and the page: frames at the game's interval
// on the refreshes of a display, one at most per refresh, no burst after a stall.
#include "platform/core/pacer.h"

#include <gtest/gtest.h>

namespace {

// Frames due over `refreshes` refreshes of `period` ms each.
int Frames(platform::FramePacer& clock, int refreshes, double period, double interval) {
    int frames = 0;
    for (int i = 0; i < refreshes; ++i) frames += clock.Refresh(period, interval);
    return frames;
}

TEST(FramePacer, FramesAtTheIntervalOnEveryDisplay) {
    struct Case {
        double hertz, interval, framesPerSecond;
    };
    // The level's 50 ms and the menu's 30 ms on 60, 75 and 144 Hz displays;
    // the intro's 10 ms asks for more frames than a 60 Hz display has, which
    // then shows one at every refresh.
    const Case cases[] = {{60, 50, 20},    {75, 50, 20}, {144, 50, 20}, {60, 30, 33.3},
                          {144, 30, 33.3}, {60, 10, 60}, {144, 10, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz, " << c.interval << " ms");
        platform::FramePacer clock;
        const int refreshes = static_cast<int>(c.hertz) * 10;
        const int frames = Frames(clock, refreshes, 1000.0 / c.hertz, c.interval);
        EXPECT_NEAR(frames, c.framesPerSecond * 10, 1.5);
    }
}

TEST(FramePacer, AStallGivesOneFrameAndTheRhythmGoesOn) {
    platform::FramePacer clock;
    Frames(clock, 60, 1000.0 / 60, 50);
    EXPECT_TRUE(clock.Refresh(2000, 50));  // two seconds hidden: one frame
    EXPECT_EQ(Frames(clock, 2, 1000.0 / 60, 50), 0);
    EXPECT_EQ(Frames(clock, 60, 1000.0 / 60, 50), 20);
}

}  // namespace
