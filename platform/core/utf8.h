// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the UTF-8 reader that both text renderers (the
// desktop's and the browser's) walk the game's texts with.
#pragma once

#include <cstdint>

namespace platform {

// Next code point of a UTF-8 text; malformed bytes read as themselves.
inline uint32_t NextCodePoint(const unsigned char*& p) {
    uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3F);
    return c;
}

}  // namespace platform
