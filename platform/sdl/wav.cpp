// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in sounds decoded for the game's mix through the WAV check, then
// SDL's WAV reader and converter.
#include <SDL.h>

#include <algorithm>
#include <climits>

#include "platform/formats/wav_check.h"
#include "platform/sdl/audio_mix.h"

namespace platform {

bool DecodeWavForMix(const unsigned char* wav, size_t size, std::vector<float>& out,
                     std::string& error) {
    // The check first: SDL reads and converts only samples the file holds, at
    // a rate that the conversion multiplies a few times at most.
    WavLayout layout;
    if (!CheckWav(wav, size, layout, error)) {
        error = "not a readable WAV sound (" + error + ")";
        return false;
    }
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = size <= INT_MAX ? SDL_RWFromConstMem(wav, static_cast<int>(size)) : nullptr;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        error = std::string("not a WAV sound SDL can read (") + SDL_GetError() + ")";
        return false;
    }
    if (length > layout.frames * layout.frameBytes) {
        error = "not a WAV sound SDL can read (more samples than the file holds)";
        SDL_FreeWAV(data);
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kMixRate) <
        0) {
        error = std::string("a WAV format that cannot be converted (") + SDL_GetError() + ")";
        SDL_FreeWAV(data);
        return false;
    }
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("the sound cannot be converted (") + SDL_GetError() + ")";
        return false;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(float));
    std::copy_n(reinterpret_cast<const float*>(buffer.data()), out.size(), out.data());
    out.resize(out.size() / 2 * 2);
    return true;
}

}  // namespace platform
