// SPDX-License-Identifier: GPL-3.0-or-later
// BMP pictures decoded by stb_image (Debian's libstb-dev) and WAV sounds
// read by hand, for the browser build.
#include "platform/formats/portable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/formats/wav_check.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include "platform/formats/little_endian.h"

namespace platform {

namespace {

// stb_image reads past the end of a picture cut short as black: the rows of
// an uncompressed picture must all be there.
bool RowsAreThere(const unsigned char* bytes, size_t size) {
    if (size < 34 || bytes[0] != 'B' || bytes[1] != 'M') return true;  // stb_image says why
    // The fields read here end at byte 34, which is why the test above asks for that many.
    const uint64_t offset = LittleEndian(bytes + 10, 4);
    const uint64_t width = LittleEndian(bytes + 18, 4);
    const int32_t height = static_cast<int32_t>(LittleEndian(bytes + 22, 4));
    const uint64_t bits = LittleEndian(bytes + 28, 2);
    const uint32_t compression = LittleEndian(bytes + 30, 4);
    if (compression != 0 && compression != 3) return true;  // run-length coded
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives
    // 12 bytes.
    const uint64_t row = (width * bits + 31) / 32 * 4;
    // A negative height means rows stored from the top down. It is widened before the sign is
    // turned, as the lowest int32_t has no positive counterpart.
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    return offset + row * rows <= size;
}

// A 16-bit picture with the 5-6-5 colour masks holds the RGB565 pixels
// themselves (the browser build's pictures): its rows are copied as they
// are. False for any other picture.
bool Copy565(const unsigned char* bytes, size_t size, Surface565& out) {
    // The three colour masks lie at bytes 54 to 65, behind a 14-byte file header and the first 40
    // bytes of the info header.
    if (size < 66 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t info = LittleEndian(bytes + 14, 4);
    if (info < 40 || LittleEndian(bytes + 28, 2) != 16 || LittleEndian(bytes + 30, 4) != 3 ||
        LittleEndian(bytes + 54, 4) != 0xF800 || LittleEndian(bytes + 58, 4) != 0x07E0 ||
        LittleEndian(bytes + 62, 4) != 0x001F)
        return false;
    const uint64_t offset = LittleEndian(bytes + 10, 4);
    const int32_t width = static_cast<int32_t>(LittleEndian(bytes + 18, 4));
    const int32_t height = static_cast<int32_t>(LittleEndian(bytes + 22, 4));
    // These limits keep -height from overflowing and row * rows within 2^33.
    if (width <= 0 || height == 0 || width > (1 << 16) || height > (1 << 16) || height < -(1 << 16))
        return false;
    const int rows = height < 0 ? -height : height;
    // Three pixels take 6 bytes, padded to 8.
    const uint64_t row = (static_cast<uint64_t>(width) * 2 + 3) / 4 * 4;
    if (offset + row * rows > size) return false;
    out.Resize(width, rows);
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row comes first: of three rows, y = 0 is read from
        // stored row 2.
        const unsigned char* from = bytes + offset + row * (height < 0 ? y : rows - 1 - y);
        uint16_t* to = out.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            to[x] = static_cast<uint16_t>(from[2 * x] | from[2 * x + 1] << 8);
    }
    return true;
}

}  // namespace

// The row check must come before stb_image, which would not report missing rows. False from
// Copy565 is no error, only a picture for the general path.
bool DecodeBmpPortable(const unsigned char* bytes, size_t size, Surface565& out,
                       std::string& error) {
    if (!RowsAreThere(bytes, size)) {
        error = "not a readable BMP picture (the file ends before its last row)";
        return false;
    }
    if (Copy565(bytes, size, out)) return true;
    int width = 0, height = 0, channels = 0;
    // stb_image takes the length as an int, so larger input never reaches it. The 3 asks for red,
    // green and blue whatever the file holds, so an alpha channel is dropped.
    unsigned char* rgb = size <= INT_MAX ? stbi_load_from_memory(bytes, static_cast<int>(size),
                                                                 &width, &height, &channels, 3)
                                         : nullptr;
    if (!rgb) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable BMP picture (") + (why ? why : "too large") + ")";
        return false;
    }
    out.Resize(width, height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgb + i * 3;
        out.pixels[i] =
            To565((static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2]);
    }
    // The pixels are stb_image's own allocation and must go back through its function.
    stbi_image_free(rgb);
    return true;
}

// CheckWav fills the layout, and the loops below rely on it alone: they test no bounds themselves.
bool ParseWav(const unsigned char* bytes, size_t size, WavSound& out, std::string& error) {
    WavLayout wav;
    if (!CheckWav(bytes, size, wav, error)) {
        error = "not a readable WAV sound (" + error + ")";
        return false;
    }
    out.rate = wav.rate;
    // The file keeps the channels' samples side by side in each frame; here each channel gets its
    // own vector.
    out.channels.assign(wav.channels, std::vector<float>(wav.frames));
    const size_t sampleBytes = wav.bits / 8;
    for (size_t f = 0; f < wav.frames; ++f)
        for (int c = 0; c < wav.channels; ++c) {
            const unsigned char* s = bytes + wav.dataOffset + f * wav.frameBytes + c * sampleBytes;
            // 8-bit samples are unsigned around 128, so 0 gives -1 and 192 gives 0.5. 16-bit
            // samples are signed: 0x8000 gives -1, and the highest, 32767, stays just below 1.
            out.channels[c][f] = wav.bits == 8
                                     ? (static_cast<int>(*s) - 128) / 128.0f
                                     : static_cast<int16_t>(LittleEndian(s, 2)) / 32768.0f;
        }
    error.clear();
    return true;
}

}  // namespace platform
