// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-hair of mouse steering: over the play area only, never over the
// frame picture around it, and only while the game asks for it.
#include "platform/core/cross_hair.h"

#include <gtest/gtest.h>

using platform::CrossHair;

TEST(CrossHair, ShowsOverThePlayAreaOnly) {
    CrossHair cross;
    cross.SetArea(85, 1, 470, 470);  // a level's play area inside the frame picture
    cross.Want(true);
    struct Case {
        int x, y;
        bool shown;
    };
    const Case cases[] = {
        {300, 200, true},  {85, 1, true},     {554, 470, true},  // inside, both corners
        {84, 200, false},  {555, 200, false}, {300, 0, false},   // the frame picture
        {300, 471, false}, {10, 10, false},   {-5, 200, false},  // and the letterbox
    };
    for (const Case& c : cases) {
        cross.PointerAt(c.x, c.y);
        EXPECT_EQ(cross.Shown(), c.shown) << c.x << "," << c.y;
    }
    cross.PointerAt(300, 200);
    cross.PointerGone();
    EXPECT_FALSE(cross.Shown()) << "the pointer left the window";
}

TEST(CrossHair, FollowsTheGamesRequestAndANewPlayArea) {
    CrossHair cross;
    cross.SetArea(85, 1, 470, 470);
    cross.PointerAt(40, 200);  // over the frame picture
    cross.Want(true);
    EXPECT_FALSE(cross.Shown());
    cross.SetArea(0, 0, 640, 480);  // the menu's full-screen play area under the still pointer
    EXPECT_TRUE(cross.Shown());
    cross.Want(false);
    EXPECT_FALSE(cross.Shown());
}
