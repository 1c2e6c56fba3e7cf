// SPDX-License-Identifier: GPL-3.0-or-later
// obrana-tune-wav: writes the browser build's tune as the desktop plays it
// when it loops: the MIDI file rendered by the desktop's renderer with the
// soundfont, as long as the tune check says the tune is, with what still
// rings after its end laid over its start, at the level the desktop's mix
// gives the tune (before the player's music volume). The result is a 16-bit
// stereo WAV file at the mix's rate, which the page plays on a loop (after
// oggenc).
//
//   obrana-tune-wav TUNE.mid SOUNDFONT.sf2 OUT.wav
//   obrana-tune-wav --frames TUNE.mid      prints the tune's length in frames
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/formats/tune_check.h"
#include "platform/sdl/audio_mix.h"
#include "platform/sdl/tune_render.h"

namespace {

bool ReadTune(const char* path, std::vector<unsigned char>& bytes, platform::TuneFacts& facts) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "obrana-tune-wav: %s cannot be read\n", path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::string error;
    if (!platform::CheckTune(bytes.data(), bytes.size(), facts, error)) {
        std::fprintf(stderr, "obrana-tune-wav: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

// The frames the tune lasts at the mix's rate: its rendering's body.
size_t TuneFrames(const platform::TuneFacts& facts) {
    return static_cast<size_t>(std::llround(facts.seconds * platform::kMixRate));
}

void Put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> Wav(const std::vector<int16_t>& stereo) {
    const uint32_t data = static_cast<uint32_t>(stereo.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + data);
    for (char c : std::string("RIFF")) out.push_back(c);
    Put(out, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 2, 2);  // stereo
    Put(out, platform::kMixRate, 4);
    Put(out, platform::kMixRate * 4, 4);  // bytes a second
    Put(out, 4, 2);                       // bytes a frame
    Put(out, 16, 2);
    for (char c : std::string("data")) out.push_back(c);
    Put(out, data, 4);
    for (int16_t s : stereo) Put(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        std::vector<unsigned char> bytes;
        platform::TuneFacts facts;
        if (!ReadTune(argv[2], bytes, facts)) return 1;
        std::printf("%zu\n", TuneFrames(facts));
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr,
                     "obrana-tune-wav: usage: obrana-tune-wav TUNE.mid SOUNDFONT.sf2 OUT.wav\n"
                     "                        obrana-tune-wav --frames TUNE.mid\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    platform::TuneFacts facts;
    if (!ReadTune(argv[1], bytes, facts)) return 1;
    platform::RenderedTune tune;
    std::string error;
    if (!platform::RenderTune(bytes, facts.seconds, argv[2], platform::kMixRate, tune, error)) {
        std::fprintf(stderr, "obrana-tune-wav: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // As the mix plays the tune after its first round: the body, and over
    // its start as much of the tail as the body is long.
    const size_t frames = tune.body.size() / 2;
    if (frames != TuneFrames(facts)) {
        std::fprintf(stderr, "obrana-tune-wav: %s: rendered %zu frames of %zu\n", argv[1], frames,
                     TuneFrames(facts));
        return 1;
    }
    const size_t overlaid = std::min(frames, tune.tail.size() / 2) * 2;
    std::vector<int16_t> stereo(frames * 2);
    for (size_t i = 0; i < stereo.size(); ++i) {
        const float sample =
            (tune.body[i] + (i < overlaid ? tune.tail[i] : 0.0f)) * platform::kTuneGain;
        stereo[i] = static_cast<int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    }
    const std::vector<unsigned char> wav = Wav(stereo);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "obrana-tune-wav: %s cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
