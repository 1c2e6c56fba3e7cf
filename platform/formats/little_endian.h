// SPDX-License-Identifier: GPL-3.0-or-later
// The file formats' numbers: unsigned little-endian values of 1 to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline uint32_t LittleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Reads little-endian values of up to 8 bytes, and spans of bytes, off a
// buffer in turn. A read that the rest of the buffer cannot give yields 0
// (or no span), leaves the reader at the end and marks it cut.
struct LittleEndianReader {
    const unsigned char* bytes;
    size_t size;
    size_t at = 0;
    bool cut = false;

    uint64_t Take(size_t count) {
        if (size - at < count) {
            cut = true;
            at = size;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
        at += count;
        return value;
    }
    const unsigned char* Span(size_t count) {
        if (size - at < count) {
            cut = true;
            at = size;
            return nullptr;
        }
        const unsigned char* p = bytes + at;
        at += count;
        return p;
    }
};

}  // namespace platform
