// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the hash of each frame of the seeded draw list (raster_draws.h),
// one a line in hexadecimal, as drawn by the rasteriser this program is
// linked with.
#include <cinttypes>
#include <cstdio>

#include "raster_draws.h"

int main() {
    for (const uint64_t h : raster_draws::DrawFrames()) std::printf("%016" PRIx64 "\n", h);
    return 0;
}
