// SPDX-License-Identifier: GPL-3.0-or-later
// The check that WAV bytes are a sound the game can use, made on the chunks
// before any sample is read. Plain C++ without SDL, so that every reader put
// behind it (SDL's and its converter on the desktop, the portable reader in
// the browser) only ever sees sounds whose samples the file itself holds, and
// never asks for more memory than a fixed number of times the file's size.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The sample rates a sound may have: from the telephone's to twice the
// studio's. Converted to the mix's rate, a sound's samples grow at most
// 44100 / 8000 times.
constexpr int kLowestWavRate = 8000;
constexpr int kHighestWavRate = 192000;
// The most channels a sound may have (SDL's converter takes up to eight).
constexpr int kMostWavChannels = 8;

// Where the samples of a checked WAV lie and what they are.
struct WavLayout {
    int channels = 0;       // 1 to kMostWavChannels
    int bits = 0;           // 8 (unsigned) or 16 (signed, little-endian)
    int rate = 0;           // samples a second, kLowestWavRate to kHighestWavRate
    size_t dataOffset = 0;  // of the first sample from the start of the file
    size_t frames = 0;      // samples of each channel
    size_t frameBytes = 0;  // one sample of every channel
};

// True when the bytes are a RIFF WAVE with one "fmt " chunk of PCM (8 or 16
// bits, one to eight channels, a rate within the limits, a block of one
// sample of each channel) and, after it, a
// "data" chunk of one sample or more that lies within the file; other chunks
// are skipped. False
// with the reason (no file name) otherwise.
bool CheckWav(const unsigned char* bytes, size_t size, WavLayout& layout, std::string& error);

}  // namespace platform
