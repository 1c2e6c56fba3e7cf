// SPDX-License-Identifier: GPL-3.0-or-later
// The backdrop copies back only what was drawn over the picture laid last;
// the area must come out exactly as a whole copy of the picture would leave
// it, whatever was drawn where, on areas of any size.
#include "platform/core/backdrop.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using platform::Backdrop;
using platform::Surface565;

std::shared_ptr<const Surface565> Noise(int width, int height, unsigned seed) {
    auto s = std::make_shared<Surface565>();
    s->Resize(width, height);
    std::mt19937 random(seed);
    for (uint16_t& p : s->pixels) p = static_cast<uint16_t>(random());
    return s;
}

TEST(Backdrop, LayingThePictureAgainLeavesTheAreaAsAWholeCopyWould) {
    const struct {
        int width, height;       // the area
        int pictureX, pictureY;  // the picture, a little larger, laid up and left of it
    } cases[] = {{640, 480, 0, 0}, {470, 470, -3, -5}, {1100, 37, 0, -1}, {5, 3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto picture = Noise(c.width - c.pictureX + 2, c.height - c.pictureY + 1, 1);
        const auto other = Noise(c.width, c.height, 2);
        Surface565 area, whole;
        area.Resize(c.width, c.height);
        whole.Resize(c.width, c.height);
        platform::Blit(whole, *picture, c.pictureX, c.pictureY, false);
        Backdrop backdrop;
        std::mt19937 random(3);
        for (int frame = 0; frame < 40; ++frame) {
            backdrop.Lay(area, picture, c.pictureX, c.pictureY);
            ASSERT_EQ(area.pixels, whole.pixels) << "frame " << frame;
            // Boxes drawn over it, some reaching out of the area.
            for (int n = 0; n < 30; ++n) {
                const int x = static_cast<int>(random() % (c.width + 40)) - 20,
                          y = static_cast<int>(random() % (c.height + 40)) - 20,
                          w = 1 + static_cast<int>(random() % 60),
                          h = 1 + static_cast<int>(random() % 30);
                platform::FillRect(area, x, y, w, h, static_cast<uint16_t>(random()));
                backdrop.Drawn(x, y, w, h);
            }
            // Now and then the area is changed untold, or another picture laid.
            if (frame % 13 == 5) {
                platform::Fill(area, 0x1234);
                backdrop.Forget();
            }
            if (frame % 17 == 9) backdrop.Lay(area, other, 0, 0);
        }
    }
}

}  // namespace
