// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/backdrop.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Restores a backdrop under moving drawings at the cost of the touched tiles alone. Drawn sets one
// bit for each tile a box touches; Lay clears those bits as it copies the tiles back. A change of
// picture, place or area size makes Lay copy everything and size the tile grid anew, so whatever
// is painted between two Lay calls has to be reported through Drawn or Forget.
void Backdrop::Lay(Surface565& area, const Picture& picture, int x, int y) {
    if (!picture) return;
    if (picture != laid_ || x != x_ || y != y_ || area.width != width_ || area.height != height_) {
        Blit(area, *picture, x, y, false);
        laid_ = picture;
        x_ = x, y_ = y;
        width_ = area.width, height_ = area.height;
        // Rounded up so that a row never needs more than 64 bits: a width of 640 keeps 16, while
        // 1100 gives 18 and thus 62 columns.
        tileWidth_ = std::max(16, (width_ + 63) / 64);
        drawn_.assign(static_cast<size_t>((height_ + kTileHeight - 1) / kTileHeight), 0);
        return;
    }
    for (size_t r = 0; r < drawn_.size(); ++r) {
        uint64_t bits = drawn_[r];
        if (!bits) continue;
        drawn_[r] = 0;
        // A gap of one tile between drawn ones is copied through: one longer
        // copy costs less than two.
        bits |= (bits >> 1) & (bits << 1);
        // The runs of drawn tiles side by side, then row by row along them,
        // so that the copies go through memory in order.
        int runFrom[32], runTo[32], runs = 0;
        while (bits) {
            const int first = __builtin_ctzll(bits);
            const uint64_t from = bits >> first;
            // Counting the zeros of 0 is undefined, so a word with all 64 bits set is told apart
            // first.
            const int length = ~from == 0 ? 64 - first : __builtin_ctzll(~from);
            bits = first + length >= 64 ? 0 : bits & (~uint64_t{0} << (first + length));
            runFrom[runs] = first * tileWidth_;
            runTo[runs] = std::min(width_, (first + length) * tileWidth_);
            ++runs;
        }
        const int y0 = static_cast<int>(r) * kTileHeight, y1 = std::min(height_, y0 + kTileHeight);
        for (int row = y0; row < y1; ++row) {
            uint16_t* to = &area.pixels[static_cast<size_t>(row) * width_];
            const uint16_t* from =
                &picture->pixels[static_cast<size_t>(row - y) * picture->width - x];
            for (int n = 0; n < runs; ++n)
                std::memcpy(to + runFrom[n], from + runFrom[n],
                            static_cast<size_t>(runTo[n] - runFrom[n]) * sizeof(uint16_t));
        }
    }
}

void Backdrop::Drawn(int x, int y, int width, int height) {
    // With nothing laid, the next Lay copies the whole picture anyway.
    if (!laid_ || width <= 0 || height <= 0) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    const int first = x0 / tileWidth_, last = (x1 - 1) / tileWidth_;
    // Columns 1 to 3 give (1 << 3) - 1 = 7, moved up by 1 to binary 1110; a shift by 64 would be
    // undefined, hence the full mask.
    const uint64_t bits =
        (last - first >= 63 ? ~uint64_t{0} : (uint64_t{1} << (last - first + 1)) - 1) << first;
    for (int r = y0 / kTileHeight; r <= (y1 - 1) / kTileHeight; ++r) drawn_[r] |= bits;
}

}  // namespace platform
