// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser: draws pictures into 16-bit RGB565 surfaces. It knows
// nothing of windows or devices, so the window, the headless harness and the
// tests all see the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A picture or a drawing surface, RGB565, rows top to bottom.
struct Surface565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 0xRRGGBB to RGB565 by dropping the low bits, so a colour whose red and
// blue are below 8 and green below 4 becomes 0: the colour-key black.
constexpr uint16_t To565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) |
                                 ((rgb >> 3) & 0x1F));
}
// RGB565 back to 0xRRGGBB, low bits filled from the high ones.
constexpr uint32_t From565(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Fills the whole surface with one colour.
void Fill(Surface565& dst, uint16_t colour);

// Fills a rectangle, clipped.
void FillRect(Surface565& dst, int x, int y, int width, int height, uint16_t colour);

// Copies src with its top-left at (x, y), clipped; with colourKey set,
// pixels of value 0 are skipped.
void Blit(Surface565& dst, const Surface565& src, int x, int y, bool colourKey);

// Draws src scaled to width x height and turned clockwise by angle units
// (256 to a turn) about its point at fractions (centreX, centreY) of the
// drawn size, which lands on (x, y) (the middle of surface pixel x, y; see
// raster.cpp for the pixel convention). Nearest-neighbour sampling at pixel
// centres. alpha <= 0 draws nothing, >= 255 is opaque, otherwise each 565
// channel becomes (sprite * alpha + screen * (255 - alpha)) / 255. A width or
// height of 0 or less draws nothing. Returns the box of the surface that
// it may have changed (empty when it draws nothing).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};
Box BlitRotated(Surface565& dst, const Surface565& src, int x, int y, int width, int height,
                int angle, int alpha, double centreX, double centreY, bool colourKey);

// Blends a coverage mask (0..255 per pixel, width x height, rows top to
// bottom) in one colour onto dst with its top-left at (x, y), clipped.
void BlendMask(Surface565& dst, const uint8_t* mask, int width, int height, int pitch, int x, int y,
               uint32_t rgb);

// The most masks BlendMasks takes at once.
constexpr int kMaxMasks = 8;

// Blends count (at most kMaxMasks) coverage masks of the same box, one after
// another, in one pass over the surface: mask k starts at masks + k * plane
// and is blended in colours[k], each pixel exactly as BlendMask would blend
// the masks one by one.
void BlendMasks(Surface565& dst, const uint8_t* masks, int count, size_t plane, int width,
                int height, int pitch, int x, int y, const uint32_t* colours);

// The part [from, to) of a row of a BlendLayers layer outside which the
// layer has no coverage.
struct Span {
    int16_t from = 0, to = 0;
};

// Blends count coverage masks of the same box (width x height, rows top to
// bottom, mask k at layers + k * plane) in one colour onto dst with its
// top-left at (x, y), clipped, as BlendMasks would, visiting only the part
// spans[k * height + row] of each row of mask k. Up to 15 bytes past the end
// of a row are read (and not used): the buffer goes on for 15 bytes past the
// last mask.
void BlendLayers(Surface565& dst, const uint8_t* layers, int count, size_t plane, int width,
                 int height, int x, int y, const Span* spans, uint32_t rgb);

}  // namespace platform
