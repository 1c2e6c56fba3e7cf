// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP header check: every field that decides how much is read or
// allocated is tested against the file's real size before a decoder sees it.
#include "platform/formats/bmp_check.h"

#include <string>

namespace platform {
namespace {

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

std::string Num(uint64_t n) {
    return std::to_string(n);
}

// The info headers a BMP may have: the old 12-byte one with 16-bit sizes and
// 3-byte palette entries, and the 40-byte one with its longer successors
// (colour masks at 52, alpha at 56, colour space at 108, profile at 124).
bool KnownHeaderSize(uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Colour masks a decoder can take apart: each of red, green and blue a run
// of set bits within the pixel, none overlapping another.
bool UsableMasks(const uint32_t masks[3], int bits) {
    const uint64_t inside = (uint64_t{1} << bits) - 1;
    uint32_t seen = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = masks[i];
        if (m == 0 || (m & ~inside) != 0 || (m & seen) != 0) return false;
        const uint32_t low = m & (~m + 1);       // lowest set bit
        if (((m + low) & m) != 0) return false;  // a gap in the run
        seen |= m;
    }
    return true;
}

}  // namespace

bool CheckBmpFileSize(uint64_t size, std::string& problem) {
    if (size <= kMaxBmpFileBytes) return true;
    problem = "the file is " + Num(size) +
              " bytes, more than any picture the game can use (at most " + Num(kMaxBmpFileBytes) +
              ")";
    return false;
}

bool CheckBmpHeader(const uint8_t* bytes, size_t size, BmpLayout& layout, std::string& problem) {
    layout = BmpLayout();
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        problem = "not a readable BMP picture: it does not start with \"BM\"";
        return false;
    }
    if (!CheckBmpFileSize(size, problem)) return false;
    if (size < 18) {
        problem = "truncated: " + Num(size) + " bytes, shorter than a BMP header";
        return false;
    }
    const uint32_t headerSize = Le32(bytes + 14);
    if (!KnownHeaderSize(headerSize)) {
        problem = "its header size " + Num(headerSize) +
                  " is not a BMP header's (12, 40, 52, 56, 108 or 124 bytes)";
        return false;
    }
    const uint64_t headerEnd = 14 + uint64_t{headerSize};
    if (size < headerEnd) {
        problem = "truncated: the file ends at byte " + Num(size) + ", inside its " +
                  Num(headerSize) + "-byte header";
        return false;
    }
    const uint8_t* info = bytes + 14;
    const bool core = headerSize == 12;
    // Signed in the 40-byte header (a negative height stores the top row
    // first), unsigned 16-bit in the 12-byte one.
    const int64_t width =
        core ? int64_t{Le16(info + 4)} : int64_t{static_cast<int32_t>(Le32(info + 4))};
    const int64_t storedHeight =
        core ? int64_t{Le16(info + 6)} : int64_t{static_cast<int32_t>(Le32(info + 8))};
    const uint32_t planes = Le16(info + (core ? 8 : 12));
    const uint32_t bits = Le16(info + (core ? 10 : 14));
    const uint32_t compression = core ? 0 : Le32(info + 16);
    const uint32_t colourCount = core ? 0 : Le32(info + 32);
    const uint32_t pixelOffset = Le32(bytes + 10);
    const int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;

    if (width <= 0 || height == 0) {
        problem = "its header gives a size of " + std::to_string(width) + " x " +
                  std::to_string(storedHeight) + " pixels, which is no picture";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        problem = "its header claims " + Num(width) + " x " + Num(height) +
                  " pixels; the game uses pictures of at most " + Num(kMaxPictureSide) + " x " +
                  Num(kMaxPictureSide);
        return false;
    }
    if (planes != 1) {
        problem = "its header gives " + Num(planes) + " colour planes (a BMP has 1)";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        problem = "unsupported depth of " + Num(bits) +
                  " bits a pixel (the game reads 1, 4, 8, 16, 24 and 32)";
        return false;
    }
    if (compression == 1 || compression == 2) {
        problem = "its pixels are run-length compressed (compression " + Num(compression) +
                  "); save the picture uncompressed";
        return false;
    }
    if (compression != 0 && compression != 3) {
        problem = "unsupported compression " + Num(compression) +
                  " (the game reads uncompressed pictures, and 16- and 32-bit ones with colour "
                  "masks)";
        return false;
    }
    if (compression == 3 && bits != 16 && bits != 32) {
        problem = "colour masks (compression 3) on a " + Num(bits) +
                  "-bit picture; only 16- and 32-bit pictures have them";
        return false;
    }
    if (pixelOffset < headerEnd) {
        problem = "its pixel offset " + Num(pixelOffset) + " points into its header (the pixels " +
                  "start at byte " + Num(headerEnd) + " or later)";
        return false;
    }
    if (pixelOffset > size) {
        problem = "truncated: its pixels should start at byte " + Num(pixelOffset) +
                  ", but the file has only " + Num(size) + " bytes";
        return false;
    }

    uint32_t colours = 0;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (colourCount > most) {
            problem = "its header claims " + Num(colourCount) + " palette colours; a " + Num(bits) +
                      "-bit picture has at most " + Num(most);
            return false;
        }
        colours = colourCount ? colourCount : most;
        const uint64_t paletteBytes = uint64_t{colours} * (core ? 3 : 4);
        if (headerEnd + paletteBytes > pixelOffset) {
            problem = "its " + Num(bits) + "-bit pixels need a palette of " + Num(colours) +
                      " colours (" + Num(paletteBytes) + " bytes) before the pixels at byte " +
                      Num(pixelOffset) + ", but there are only " + Num(pixelOffset - headerEnd) +
                      ": the palette is missing";
            return false;
        }
    } else if (colourCount != 0) {
        // A table of colours in a picture without a palette only suggests
        // colours to an indexed display; it still has to be where it says.
        if (colourCount > 256 || headerEnd + uint64_t{colourCount} * 4 > pixelOffset) {
            problem = "its header claims a table of " + Num(colourCount) +
                      " colours that is not in the file";
            return false;
        }
    }

    if (compression == 3) {
        // The masks are in a header of 52 bytes or more, else right after it.
        const uint64_t at = headerSize >= 52 ? 14 + 40 : headerEnd;
        if (at + 12 > pixelOffset) {
            problem = "its colour masks are missing (they belong before the pixels at byte " +
                      Num(pixelOffset) + ")";
            return false;
        }
        const uint32_t masks[3] = {Le32(bytes + at), Le32(bytes + at + 4), Le32(bytes + at + 8)};
        if (!UsableMasks(masks, static_cast<int>(bits))) {
            problem =
                "its colour masks (red, green, blue) are not separate runs of bits "
                "within its " +
                Num(bits) + "-bit pixels";
            return false;
        }
    }

    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height);
    const uint64_t available = size - pixelOffset;
    if (pixelBytes > available) {
        problem = "truncated: its " + Num(width) + " x " + Num(height) + " pixels of " + Num(bits) +
                  " bits take " + Num(pixelBytes) + " bytes from byte " + Num(pixelOffset) +
                  ", but the file holds only " + Num(available);
        return false;
    }
    // A colour profile may follow the pixels (headers of 124 bytes); beyond
    // it, a few bytes of padding are common, a row's worth or more is not.
    uint64_t end = pixelOffset + pixelBytes;
    if (headerSize == 124) {
        const uint64_t profileAt = 14 + uint64_t{Le32(info + 112)};
        const uint64_t profileSize = Le32(info + 116);
        if (profileSize && profileAt >= end && profileAt + profileSize <= size)
            end = profileAt + profileSize;
    }
    const uint64_t slack = rowBytes > 16 ? rowBytes : 16;
    if (size - end >= slack) {
        problem = "its header gives " + Num(width) + " x " + Num(height) + " pixels of " +
                  Num(bits) + " bits (" + Num(pixelBytes) + " bytes), but the file holds " +
                  Num(available) + " bytes of pixels: the header does not match the file";
        return false;
    }

    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = storedHeight < 0;
    layout.bitsPerPixel = static_cast<int>(bits);
    layout.compression = compression;
    layout.headerSize = headerSize;
    layout.colours = colours;
    layout.pixelOffset = pixelOffset;
    layout.rowBytes = rowBytes;
    layout.pixelBytes = pixelBytes;
    return true;
}

}  // namespace platform
