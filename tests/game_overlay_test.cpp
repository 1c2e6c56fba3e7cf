// SPDX-License-Identifier: GPL-3.0-or-later
// What the platform shows over the picture goes only into the picture
// presented: the screen picture (screenshots, F12) keeps the game alone.
#include <algorithm>

#include "game_fixture.h"
#include "platform/core/overlay.h"
#include "platform/core/platform.h"

namespace {

using platform::core;

// Derives straight from the gtest base, so InitGame is not run. The screen is filled with one flat
// value, so a presented pixel that differs from it comes from an overlay. The member game is a
// copy of that picture and hides the global game state inside these tests.
struct OverlayTest : ::testing::Test {
    void SetUp() override {
        Options options;
        options.dataDir = OBRANA_TEST_DATA;
        ASSERT_TRUE(StartPlatformForTests(RegisterAssets, options)) << LastError();
        std::fill(core.run.screen.pixels.begin(), core.run.screen.pixels.end(), 0x4208);
        game = core.run.screen.pixels;
    }
    // The rows of the presented picture that differ from the game's.
    std::vector<int> ChangedRows(const uint16_t* shown) {
        // Rows are gathered from top to bottom, so front() and back() are the outermost changed
        // rows.
        std::vector<int> rows;
        for (int y = 0; y < platform::kScreenHeight; ++y)
            if (!std::equal(shown + y * platform::kScreenWidth,
                            shown + (y + 1) * platform::kScreenWidth,
                            game.begin() + y * platform::kScreenWidth))
                rows.push_back(y);
        return rows;
    }
    std::vector<uint16_t> game;
};

TEST_F(OverlayTest, EachPartShowsInItsBandAndNeverInTheScreenPicture) {
    EXPECT_FALSE(platform::OverlayShown());
    // A pointer comparison: with no overlay shown, the screen's own buffer is presented, not a
    // copy.
    EXPECT_EQ(platform::PictureToShow(), core.run.screen.pixels.data());

    struct Case {
        const char* what;
        void (*show)();
        int firstRow, lastRow;
    } cases[] = {
        {"banner", [] { platform::SetBanner("PAUZA – okno není aktivní"); }, 8, 33},
        {"note", [] { platform::ShowNote("Snímek uložen", false, 60000); }, 456, 479},
        {"progress", [] { platform::SetProgress(0.5, "snímek 120 · úroveň 3"); }, 462, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        ASSERT_TRUE(platform::OverlayShown());
        const std::vector<int> rows = ChangedRows(platform::PictureToShow());
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), c.firstRow);
        EXPECT_LE(rows.back(), c.lastRow);
        // Compared after PictureToShow has run, so an overlay drawn into the screen picture itself
        // would be caught.
        EXPECT_EQ(core.run.screen.pixels, game);
        // Clears all three parts whichever was shown; one left up would add its rows to the next
        // case.
        platform::SetBanner("");
        platform::ShowNote("", false, 0);
        platform::SetProgress(-1);
        EXPECT_FALSE(platform::OverlayShown());
    }
}

TEST_F(OverlayTest, ProgressLineRunsAsFarAsItsFraction) {
    platform::SetProgress(0.25);
    const uint16_t* shown = platform::PictureToShow();
    const uint16_t* bottom = shown + (platform::kScreenHeight - 1) * platform::kScreenWidth;
    // The picture is flat, so game[0] stands for every pixel of the bottom row.
    EXPECT_NE(bottom[0], game[0]);
    EXPECT_NE(bottom[159], game[0]);
    // Compared with column 159, not with game, because the darkened backing differs from the
    // game's picture too. A quarter of 640 columns fills 0 to 159.
    EXPECT_NE(bottom[160], bottom[159]);  // past a quarter: the darkened picture
}

TEST_F(OverlayTest, NoteGoesWhenItsTimeIsUp) {
    // A duration of 0 has already run out at the check, so the test need not wait.
    platform::ShowNote("Uloženo", false, 0);
    EXPECT_FALSE(platform::OverlayShown());
    platform::ShowNote("Uloženo", true, 60000);
    EXPECT_TRUE(platform::OverlayShown());
}

}  // namespace
