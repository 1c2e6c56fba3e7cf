// SPDX-License-Identifier: GPL-3.0-or-later
// The file formats' numbers: unsigned little-endian values of 1 to 4 bytes.
#pragma once

#include <cstdint>

namespace platform {

inline uint32_t LittleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace platform
