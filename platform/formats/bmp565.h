// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: a picture written back as a 16-bit BMP of its RGB565
// pixels (colour masks 5-6-5), which every reader of the game's decodes to
// the same pixels. The browser build ships its pictures so: two thirds of
// the bytes, and no low bits that the game drops anyway.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/raster.h"

namespace platform {

std::vector<uint8_t> EncodeBmp565(const Surface565& picture);

}  // namespace platform
