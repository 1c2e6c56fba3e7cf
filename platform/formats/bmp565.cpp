// SPDX-License-Identifier: GPL-3.0-or-later
// A 16-bit BMP with colour masks: the file header, the 40-byte info header
// with compression 3 (bit fields), the three masks, then the rows bottom up,
// each padded to four bytes.
#include "platform/formats/bmp565.h"

namespace platform {
namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeBmp565(const Surface565& picture) {
    constexpr uint32_t kHeaders = 14 + 40 + 12;
    const uint32_t row = (static_cast<uint32_t>(picture.width) * 2 + 3) / 4 * 4;
    const uint32_t pixels = row * static_cast<uint32_t>(picture.height);
    std::vector<uint8_t> out;
    out.reserve(kHeaders + pixels);
    out.push_back('B');
    out.push_back('M');
    Put(out, kHeaders + pixels, 4);
    Put(out, 0, 4);
    Put(out, kHeaders, 4);
    Put(out, 40, 4);
    Put(out, static_cast<uint32_t>(picture.width), 4);
    Put(out, static_cast<uint32_t>(picture.height), 4);
    Put(out, 1, 2);   // planes
    Put(out, 16, 2);  // bits a pixel
    Put(out, 3, 4);   // bit fields
    Put(out, pixels, 4);
    Put(out, 2835, 4);  // 72 dots an inch, as the generator writes
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    Put(out, 0xF800, 4);
    Put(out, 0x07E0, 4);
    Put(out, 0x001F, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) Put(out, picture.At(x, y), 2);
        for (uint32_t pad = static_cast<uint32_t>(picture.width) * 2; pad < row; ++pad)
            out.push_back(0);
    }
    return out;
}

}  // namespace platform
