// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded list of rasteriser calls, drawn frame by frame, with one hash of
// each frame's pixels: the same list drawn by two builds of the rasteriser
// must give the same hashes. Scaled and turned sprites at every angle, with
// and without colour key and blending, unturned blits and text masks, on a
// small surface so that the whole list takes a fraction of a second.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/raster.h"

namespace raster_draws {

constexpr int kFrames = 2000;
constexpr int kDrawsAFrame = 12;

// FNV-1a over the frame's pixels.
inline uint64_t Hash(const platform::Surface565& s) {
    uint64_t h = 14695981039346656037ull;
    for (const uint16_t p : s.pixels) {
        h = (h ^ (p & 255)) * 1099511628211ull;
        h = (h ^ (p >> 8)) * 1099511628211ull;
    }
    return h;
}

inline std::vector<uint64_t> DrawFrames() {
    std::mt19937 random(24);
    std::vector<platform::Surface565> pictures;
    for (int i = 0; i < 6; ++i) {
        platform::Surface565 p;
        const int w = 3 + static_cast<int>(random() % 40);
        p.Resize(w, 3 + static_cast<int>(random() % 40));
        for (auto& q : p.pixels)
            q = random() % 9 == 0 ? 0 : static_cast<uint16_t>(random() | 0x0821);
        pictures.push_back(p);
    }
    uint8_t mask[23 * 17];
    for (auto& m : mask) m = static_cast<uint8_t>(random());
    platform::Surface565 surface;
    surface.Resize(96, 80);
    std::vector<uint64_t> hashes;
    for (int f = 0; f < kFrames; ++f) {
        platform::Fill(surface, static_cast<uint16_t>(random()));
        for (int d = 0; d < kDrawsAFrame; ++d) {
            const platform::Surface565& p = pictures[random() % pictures.size()];
            const int x = static_cast<int>(random() % 120) - 12;
            const int y = static_cast<int>(random() % 100) - 10;
            switch (random() % 8) {
                case 0:
                    platform::Blit(surface, p, x, y, random() % 2 == 0);
                    break;
                case 1:
                    platform::BlendMask(surface, mask, 23, 17, 23, x, y,
                                        static_cast<uint32_t>(random() & 0xFFFFFF));
                    break;
                default: {
                    const int width = 1 + static_cast<int>(random() % 70);
                    const int height = 1 + static_cast<int>(random() % 70);
                    const int angle = static_cast<int>(random() % 512) - 128;
                    const int alpha = random() % 3 == 0 ? 255 : static_cast<int>(random() % 300);
                    const double centreX = (random() % 101) / 100.0;
                    const double centreY = (random() % 101) / 100.0;
                    platform::BlitRotated(surface, p, x, y, width, height, angle, alpha, centreX,
                                          centreY, random() % 2 == 0);
                }
            }
        }
        hashes.push_back(Hash(surface));
    }
    return hashes;
}

}  // namespace raster_draws
