// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: texts laid out over the build's glyph source, for
// the game's DrawText and for what the platform draws over the picture.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"

namespace platform {

// Blends `text` (UTF-8) at (x, y), its top, into `target` in colour `rgb`
// (0xRRGGBB), each pair kerned; nothing when the face cannot be had.
void BlendText(Surface565& target, int x, int y, const char* text, int size, uint32_t rgb);

// The width in pixels of `text` at `size` (the pen's advance over it).
int TextWidth(const char* text, int size);

}  // namespace platform
