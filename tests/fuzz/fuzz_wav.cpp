// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the WAV readers: any bytes get one verdict from the WAV check, from
// SDL's reader and converter behind it and from the portable reader; a sound
// that passes lies within the bytes, and no reader asks for more memory than
// its samples fill at the mix's rate (the fuzzer's malloc limit stops the
// first that tries).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/formats/portable.h"
#include "platform/formats/wav_check.h"
#include "platform/sdl/audio_mix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::WavLayout wav;
    std::string error;
    const bool ok = platform::CheckWav(data, size, wav, error);
    if (!ok && error.empty()) std::abort();
    if (ok) {
        if (wav.channels < 1 || wav.channels > platform::kMostWavChannels) std::abort();
        if (wav.rate < platform::kLowestWavRate || wav.rate > platform::kHighestWavRate)
            std::abort();
        if (wav.frameBytes != static_cast<size_t>(wav.channels * wav.bits / 8)) std::abort();
        if (wav.dataOffset > size || wav.frames > (size - wav.dataOffset) / wav.frameBytes)
            std::abort();
    }

    platform::WavSound sound;
    std::string parsed;
    if (platform::ParseWav(data, size, sound, parsed) != ok) std::abort();
    if (ok &&
        (sound.rate != wav.rate || sound.channels.size() != static_cast<size_t>(wav.channels)))
        std::abort();
    for (const std::vector<float>& channel : sound.channels)
        if (channel.size() != wav.frames) std::abort();

    std::vector<float> stereo;
    std::string decoded;
    if (platform::DecodeWavForMix(data, size, stereo, decoded) != ok) {
        // The finding's two verdicts, for whoever reads the log.
        std::fprintf(stderr, "the WAV check: \"%s\"; SDL: \"%s\"\n", error.c_str(),
                     decoded.c_str());
        std::abort();
    }
    // Two channels at the mix's rate, and a little for the converter's
    // rounding.
    const double most =
        2.0 * (static_cast<double>(wav.frames) * platform::kMixRate / wav.rate + 64);
    if (ok && static_cast<double>(stereo.size()) > most) std::abort();
    return 0;
}
