// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV check: walks the chunks, reads the format and finds the samples,
// each length held to what the file holds.
#include "platform/formats/wav_check.h"

#include <cstdint>
#include <cstring>

#include "platform/formats/little_endian.h"

namespace platform {

// Proves from the chunk headers and the format fields that a WAV's samples lie within the file and
// are of a kind the game takes, and tells where they are. The walk goes from chunk to chunk, takes
// the format from "fmt " and succeeds at the first "data" chunk, so what follows that is not
// looked at. The format has to come first because the frame count is the data length divided by
// the frame size. The layout is reset at the start and is complete only when the result is true.
bool CheckWav(const unsigned char* bytes, size_t size, WavLayout& layout, std::string& error) {
    layout = WavLayout{};
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "no RIFF WAVE header";
        return false;
    }
    // The chunks lie within the RIFF chunk, as SDL reads them; a RIFF chunk
    // of no length says nothing of where they end.
    const uint64_t riff = LittleEndian(bytes + 4, 4);
    // The RIFF length leaves out its own first 8 bytes: 36 in a file of 1000 puts the end at 44. A
    // length past the file's end is cut to the file.
    const size_t end = riff == 0 || riff > size - 8 ? size : static_cast<size_t>(8 + riff);
    bool haveFormat = false;
    for (size_t at = 12; end >= at + 8;) {
        const unsigned char* chunk = bytes + at;
        const uint64_t length = LittleEndian(chunk + 4, 4);
        // Measured to the file's end, not the RIFF chunk's. It cannot wrap, since the loop holds
        // at + 8 within end, and end is at most size.
        const size_t room = size - at - 8;
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat) {
                error = "a second format chunk";
                return false;
            }
            // The fields below take the body's first 16 bytes; a longer chunk is accepted and its
            // rest ignored.
            if (length < 16 || length > room) {
                error = "a format chunk of " + std::to_string(length) + " bytes in " +
                        std::to_string(room) + " bytes left of the file";
                return false;
            }
            const uint32_t format = LittleEndian(body, 2);
            const uint32_t channels = LittleEndian(body + 2, 2);
            const uint32_t rate = LittleEndian(body + 4, 4);
            const uint32_t block = LittleEndian(body + 12, 2);
            const uint32_t bits = LittleEndian(body + 14, 2);
            if (format != 1 || (bits != 8 && bits != 16)) {
                error = "only PCM of 8 or 16 bits is read";
                return false;
            }
            if (channels < 1 || channels > kMostWavChannels) {
                error = std::to_string(channels) + " channels; a sound has 1 to " +
                        std::to_string(kMostWavChannels);
                return false;
            }
            if (rate < kLowestWavRate || rate > kHighestWavRate) {
                error = "a rate of " + std::to_string(rate) + " samples a second; a sound has " +
                        std::to_string(kLowestWavRate) + " to " + std::to_string(kHighestWavRate);
                return false;
            }
            if (block != channels * (bits / 8)) {
                error = "a block of " + std::to_string(block) + " bytes for " +
                        std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
                return false;
            }
            layout.channels = static_cast<int>(channels);
            layout.bits = static_cast<int>(bits);
            layout.rate = static_cast<int>(rate);
            layout.frameBytes = channels * (bits / 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "no format chunk before the samples";
                return false;
            }
            if (length > room) {
                error = "the samples claim " + std::to_string(length) + " bytes; the file holds " +
                        std::to_string(room) + " of them";
                return false;
            }
            layout.dataOffset = at + 8;
            // A part frame at the end is dropped: 10 bytes of 4-byte frames make 2. The divisor is
            // at least 1, as the format has passed by now.
            layout.frames = static_cast<size_t>(length) / layout.frameBytes;
            if (layout.frames == 0) {
                error = "no samples";
                return false;
            }
            return true;
        }
        // A chunk's body is padded to an even length.
        const uint64_t next = 8 + length + (length & 1);
        if (next > end - at) break;
        at += static_cast<size_t>(next);
    }
    error = "no sound data";
    return false;
}

}  // namespace platform
