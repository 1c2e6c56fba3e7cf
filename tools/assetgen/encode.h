// SPDX-License-Identifier: GPL-3.0-or-later
// Turning painted pictures into the files the game reads: colour-keyed
// 8-bit RGB pictures, BMP files of 8, 16, 24 and 32 bits, WAV files, and the
// PNG contact sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/raster.h"

namespace ag {

// An 8-bit RGB picture; alpha is kept only for the window icon.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;    // 3 bytes per pixel, rows top to bottom
    std::vector<uint8_t> alpha;  // empty, or one byte per pixel
};

// True when the colour disappears as the colour key once the display has
// turned it into 16-bit colour.
inline bool isKeyBlack(uint8_t r, uint8_t g, uint8_t b) {
    return r < 8 && g < 4 && b < 8;
}

// A sprite: pixels less than half covered become exactly black (see-through),
// every other pixel keeps at least the darkest outline brightness.
Picture toSprite(const Image& img);
// A picture drawn opaque: composited on a dark ground, never key-black.
Picture toOpaque(const Image& img);
// A picture with its own alpha channel (the window icon).
Picture toIcon(const Image& img);

struct Indexed {
    int w = 0, h = 0;
    std::vector<std::array<uint8_t, 3>> palette;  // entry 0 is black
    std::vector<uint8_t> index;
};
// Median-cut reduction to at most 256 colours; black pixels map to entry 0,
// which no other pixel uses.
Indexed quantise(const Picture& pic);
Picture expand(const Indexed& ix);

// Bottom-up BMP files with a BITMAPINFOHEADER. depth 24, 16 (RGB565 through
// BI_BITFIELDS) or 8 (palettised). depth 32 writes a BITMAPV4HEADER with an
// alpha mask.
std::vector<uint8_t> encodeBmp(const Picture& pic, int depth);
std::vector<uint8_t> encodeBmp8(const Indexed& ix);

// RIFF WAV, 16-bit PCM; samples interleaved by channel.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels, int rate);

// PNG writer (RGB, 8 bits per channel). Returns false with a message on failure.
bool writePng(const std::string& path, const Picture& pic, std::string* err);

}  // namespace ag
