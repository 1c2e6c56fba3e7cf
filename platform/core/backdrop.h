// SPDX-License-Identifier: GPL-3.0-or-later
// The play area's backdrop: the opaque picture laid last over the whole
// play area, and the tiles drawn over it since. A frame that lays the same
// picture again (the gate behind every level frame) copies back only those
// tiles instead of the whole picture; every pixel comes out as a whole copy
// would leave it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/raster.h"
#include "platform/formats/pictures.h"

namespace platform {

class Backdrop {
   public:
    // Lays the opaque `picture` with its top-left at (x, y) over `area`,
    // which it covers whole.
    void Lay(Surface565& area, const Picture& picture, int x, int y);
    // Something was drawn into the box (x, y, width, height) of the area;
    // the box may reach beyond it.
    void Drawn(int x, int y, int width, int height);
    // The area changed in a way not told by Drawn (filled, resized, put
    // back from a saved game): the next Lay copies the whole picture.
    void Forget() { laid_.reset(); }

   private:
    // The area in tiles of kTileHeight rows and tileWidth_ columns, at most
    // 64 across: one bit a tile, one word a row of tiles.
    static constexpr int kTileHeight = 8;
    Picture laid_;  // held, so that its pixels cannot change under it
    int x_ = 0, y_ = 0;
    int width_ = 0, height_ = 0;  // of the area it was laid over
    int tileWidth_ = 16;
    std::vector<uint64_t> drawn_;  // a row of tiles each, bit n the tile n across
};

}  // namespace platform
