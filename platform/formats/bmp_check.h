// SPDX-License-Identifier: GPL-3.0-or-later
// The check that BMP bytes are a picture the game can use, made on the header
// before anything is decoded. Plain C++ without SDL, so that any decoder put
// behind it only ever sees pictures it decodes correctly, and never allocates
// more than the file itself could fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The game's largest picture is the 640 x 480 screen: a header that claims
// more than this on a side is broken, whatever the file holds.
constexpr int kMaxPictureSide = 4096;

// The largest file such a picture can be: the longest header, a full palette,
// 32-bit rows at the largest size, and room for a colour profile. A larger
// file is refused before it is read.
constexpr uint64_t kMaxBmpFileBytes =
    14 + 124 + 256 * 4 + uint64_t{kMaxPictureSide} * kMaxPictureSide * 4 + 65536;

// True when a file of `size` bytes may be a picture (not over
// kMaxBmpFileBytes); otherwise false with why in `problem`. CheckBmpHeader
// makes this check too; it is apart so that a file can be refused on its
// size before it is read.
bool CheckBmpFileSize(uint64_t size, std::string& problem);

// Where the parts of a checked BMP lie.
struct BmpLayout {
    int width = 0;
    int height = 0;            // always positive
    bool topDown = false;      // rows stored top row first (a negative height in the file)
    int bitsPerPixel = 0;      // 1, 4, 8, 16, 24 or 32
    uint32_t compression = 0;  // 0: plain pixels, 3: 16 or 32 bits with colour masks
    uint32_t headerSize = 0;   // of the info header after the 14-byte file header
    uint32_t colours = 0;      // palette entries (1, 4 and 8 bits only)
    uint32_t pixelOffset = 0;  // of the first pixel row from the start of the file
    uint64_t rowBytes = 0;     // one stored row, padded to 4 bytes
    uint64_t pixelBytes = 0;   // all rows
};

// True when the `size` bytes are a whole BMP picture the game can show: a
// known header, at most kMaxPictureSide pixels a side, a supported depth and
// compression, a palette where the depth needs one, and exactly the pixel
// rows the header describes (neither cut short nor followed by far more
// bytes than a row). Otherwise false, with what is wrong in `problem`, in
// words that follow the file's name in a message ("truncated: ...").
bool CheckBmpHeader(const uint8_t* bytes, size_t size, BmpLayout& layout, std::string& problem);

}  // namespace platform
