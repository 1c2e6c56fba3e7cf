// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: BMP pictures and WAV sounds read without SDL, for the
// browser build, which has no SDL. The desktop's unit tests hold them to what
// SDL's loaders give.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/raster.h"

namespace platform {

// Decodes BMP bytes (8-bit with a palette, 16-bit with bit fields, 24 and
// 32-bit) into RGB565, each channel cut to its top bits as SDL's conversion
// does. Returns false with a reason.
bool DecodeBmpPortable(const unsigned char* bytes, size_t size, Surface565& out,
                       std::string& error);

// The samples of a WAV sound (PCM, 8 or 16 bits, one or more channels),
// -1 to 1, one vector per channel.
struct WavSound {
    int rate = 0;
    std::vector<std::vector<float>> channels;
};
// Reads WAV bytes through the WAV check (wav_check.h). Returns false with a
// reason.
bool ParseWav(const unsigned char* bytes, size_t size, WavSound& out, std::string& error);

}  // namespace platform
