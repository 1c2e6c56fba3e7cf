// SPDX-License-Identifier: GPL-3.0-or-later
// The platform started again for a test: nothing of the run before it stays.
#include "game_fixture.h"

namespace {

TEST(PlatformStart, ASecondStartBeginsFromNothing) {
    Options options;
    options.trace = true;
    options.dataDir = OBRANA_TEST_DATA;
    ASSERT_TRUE(StartPlatformForTests(RegisterAssets, options)) << LastError();
    SetTimerInterval(50);
    SetPlayArea(85, 5, 470, 470);
    SetInputForTests(inFire | inBomb);
    UpdateInput();
    PlaySound(1);
    ASSERT_TRUE(InputOn(inFire));

    ASSERT_TRUE(StartPlatformForTests(RegisterAssets, options)) << LastError();
    EXPECT_EQ(CurrentTimerInterval(), 1000);
    int left, top, width, height;
    CurrentPlayArea(left, top, width, height);
    EXPECT_EQ(std::vector<int>({left, top, width, height}), std::vector<int>({0, 0, 640, 480}));
    EXPECT_FALSE(InputOn(inFire));
    UpdateInput();
    EXPECT_FALSE(InputOn(inBomb));
    EXPECT_EQ(TakeSounds(), "");
    EXPECT_EQ(TakeTrace().find("\"timer\",50"), std::string::npos);
    // The new platform draws: the built-in pictures are there again.
    EXPECT_GT(SpriteWidth(ImageList, slotShipLevel), 0);
    EXPECT_TRUE(CanDraw());
}

}  // namespace
