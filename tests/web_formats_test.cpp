// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's readers of pictures and sounds, which do without SDL,
// against SDL's own on everything the game ships: every picture of the data
// folder and every built-in picture decodes to the same RGB565 pixels, also
// in the 16-bit form the browser build ships them in, every built-in sound
// to the same samples; broken bytes are refused with a reason.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/assets/builtin.h"
#include "platform/core/devices.h"
#include "platform/formats/bmp565.h"
#include "platform/formats/bmp_check.h"
#include "platform/formats/portable.h"
#include "platform/formats/wav_check.h"
#include "platform/sdl/audio_mix.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which the decoders' assertions then report
// under the picture's name.
std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The pictures: the data folder's files and the built-in blobs, by name.
std::vector<std::pair<std::string, std::vector<unsigned char>>> Pictures() {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> all;
    // The extension is compared exactly, so a file ending in .BMP would not be picked up.
    for (const auto& entry : fs::recursive_directory_iterator(OBRANA_TEST_DATA))
        if (entry.path().extension() == ".bmp")
            all.emplace_back(entry.path().string(), Bytes(entry.path()));
    // Slots without a picture have size 0 and are left out, since there is nothing in them to
    // decode. The bytes are copied, so files and blobs go through the same tests.
    auto blob = [&](const std::string& name, const BuiltinBlob& b) {
        if (b.size) all.emplace_back(name, std::vector<unsigned char>(b.data, b.data + b.size));
    };
    for (int i = 0; i < kImageSlotCount; ++i)
        blob("ImageList " + std::to_string(i), kBuiltinImageList[i]);
    for (int i = 0; i < kImage2SlotCount; ++i)
        blob("ImageList2 " + std::to_string(i), kBuiltinImageList2[i]);
    blob("frame picture", kBuiltinFramePicture);
    // The 16-bit test finds this entry by its name, so the two strings must change together.
    blob("icon", kBuiltinIcon);
    return all;
}

TEST(WebFormats, EveryPictureDecodesToTheDesktopsPixels) {
    const auto pictures = Pictures();
    // A wrong or empty data folder would leave the loop with little to compare and the test would
    // pass; this floor makes that a failure.
    ASSERT_GT(pictures.size(), 40u);
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        platform::Surface565 desktop, web;
        std::string error;
        ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), desktop, error)) << error;
        ASSERT_TRUE(platform::DecodeBmpPortable(bytes.data(), bytes.size(), web, error)) << error;
        // The sizes are asserted before the pixels because the loop below runs over one surface's
        // count and indexes both.
        ASSERT_EQ(web.width, desktop.width);
        ASSERT_EQ(web.height, desktop.height);
        // Differences are counted and reported once, so a wrong decoder gives one number per
        // picture instead of a failure for each pixel.
        size_t differing = 0;
        for (size_t i = 0; i < web.pixels.size(); ++i)
            differing += web.pixels[i] != desktop.pixels[i];
        EXPECT_EQ(differing, 0u);
    }
}

// A round trip: the picture is decoded to RGB565, packed as a 16-bit BMP and decoded again by both
// readers. Colour is lost only in the first decoding, so the later ones must return exactly the
// same pixels.
TEST(WebFormats, EveryPictureIn16BitsDecodesToTheSamePixels) {
    for (const auto& [name, bytes] : Pictures()) {
        if (name == "icon") continue;  // the window icon keeps its alpha, in 32 bits
        SCOPED_TRACE(name);
        platform::Surface565 original, desktop, web;
        std::string error;
        ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), original, error)) << error;
        const std::vector<uint8_t> packed = platform::EncodeBmp565(original);
        platform::BmpLayout layout;
        // The packed bytes must also pass the header check on its own, so a fault in the encoder
        // shows here before either decoder is tried.
        ASSERT_TRUE(platform::CheckBmpHeader(packed.data(), packed.size(), layout, error)) << error;
        ASSERT_TRUE(platform::DecodeBmp(packed.data(), packed.size(), desktop, error)) << error;
        ASSERT_TRUE(platform::DecodeBmpPortable(packed.data(), packed.size(), web, error)) << error;
        for (const platform::Surface565* decoded : {&desktop, &web}) {
            ASSERT_EQ(decoded->width, original.width);
            ASSERT_EQ(decoded->height, original.height);
            EXPECT_TRUE(decoded->pixels == original.pixels);
        }
    }
}

TEST(WebFormats, EveryBuiltInSoundReadsAsSdlReadsIt) {
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        const BuiltinBlob& b = kBuiltinSounds[slot];
        // An empty slot has no sound to compare.
        if (!b.size) continue;
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // The 1 has SDL close the reader it was given, whether or not the load succeeds. The
        // sample buffer belongs to the caller and goes back through SDL_FreeWAV below.
        ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(b.data, static_cast<int>(b.size)), 1, &spec,
                                   &buffer, &length));
        // What follows depends on this format: the byte length is halved to count samples, and the
        // buffer is read as 16-bit integers.
        ASSERT_EQ(spec.format, AUDIO_S16LSB);
        platform::WavSound sound;
        std::string error;
        ASSERT_TRUE(platform::ParseWav(b.data, b.size, sound, error)) << error;
        EXPECT_EQ(sound.rate, spec.freq);
        ASSERT_EQ(sound.channels.size(), spec.channels);
        // SDL gives a length in bytes over all channels: 4000 bytes of stereo are 2000 samples, or
        // 1000 frames.
        const size_t frames = length / 2 / spec.channels;
        ASSERT_EQ(sound.channels[0].size(), frames);
        const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
        size_t differing = 0;
        // SDL interleaves the channels, so channel c of frame f lies at f * channels + c, while
        // the portable reader keeps a vector for each channel. Dividing a 16-bit sample by 32768
        // is exact in a float (16384 gives 0.5, -32768 gives -1), so the values can be compared
        // without a tolerance.
        for (size_t f = 0; f < frames; ++f)
            for (size_t c = 0; c < sound.channels.size(); ++c)
                differing += sound.channels[c][f] != samples[f * spec.channels + c] / 32768.0f;
        EXPECT_EQ(differing, 0u);
        SDL_FreeWAV(buffer);
    }
}

TEST(WebFormats, BrokenBytesAreRefusedWithAReason) {
    const BuiltinBlob& picture = kBuiltinFramePicture;
    const BuiltinBlob& sound = kBuiltinSounds[0];
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Each reader is also handed the other's kind of file, so whole, well-formed bytes of the
    // wrong sort are refused as well as damaged ones.
    const Case pictures[] = {
        {"empty", {}},
        {"a picture cut short", {picture.data, picture.data + 100}},
        {"a sound", {sound.data, sound.data + sound.size}},
    };
    for (const Case& c : pictures) {
        SCOPED_TRACE(c.what);
        platform::Surface565 out;
        std::string error;
        EXPECT_FALSE(platform::DecodeBmpPortable(c.bytes.data(), c.bytes.size(), out, error));
        EXPECT_NE(error.find("not a readable BMP picture"), std::string::npos) << error;
    }
    std::vector<unsigned char> floatSamples(sound.data, sound.data + sound.size);
    // Byte 20 is the low byte of the format tag when the format chunk comes first: 12 bytes of
    // RIFF header, then 8 of chunk name and length.
    floatSamples[20] = 3;  // IEEE float samples, which the reader does not read
    // The third case keeps 12 bytes: the RIFF name, the length and the WAVE name, with no chunk
    // after them.
    const Case sounds[] = {
        {"empty", {}},
        {"a picture", {picture.data, picture.data + picture.size}},
        {"only its header", {sound.data, sound.data + 12}},
        {"samples of another kind", floatSamples},
    };
    for (const Case& c : sounds) {
        SCOPED_TRACE(c.what);
        platform::WavSound out;
        std::string error;
        EXPECT_FALSE(platform::ParseWav(c.bytes.data(), c.bytes.size(), out, error));
        EXPECT_NE(error.find("not a readable WAV sound"), std::string::npos) << error;
    }
}

// A WAV of PCM samples: the format chunk's fields, the data chunk's length
// as claimed and the bytes it really has.
std::vector<unsigned char> Wav(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t claimed,
                               size_t held, bool formatFirst = true, uint32_t block = 0) {
    std::vector<unsigned char> b;
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    // WAV numbers are stored lowest byte first: 22050 is 0x5622, so le(22050, 2) writes 0x22 0x56.
    const auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // The chunk takes 24 bytes, 8 of head and 16 of fields. A block of 0 stands for the size that
    // channels and bits imply, so a case passes another value just to make the two disagree.
    const auto format = [&] {
        tag("fmt ");
        le(16, 4);
        le(1, 2);
        le(channels, 2);
        le(rate, 4);
        le(rate * channels * bits / 8, 4);
        le(block ? block : channels * bits / 8, 2);
        le(bits, 2);
    };
    tag("RIFF");
    // The outer length follows the bytes really held: 4 for the WAVE name, 24 for the format
    // chunk, 8 for the data chunk's head and then the samples. A false claim thus sits in the data
    // chunk alone.
    le(static_cast<uint32_t>(36 + held), 4);
    tag("WAVE");
    if (formatFirst) format();
    tag("data");
    le(claimed, 4);
    for (size_t i = 0; i < held; ++i) b.push_back(static_cast<unsigned char>(i * 7));
    if (!formatFirst) format();
    return b;
}

// Every reader of sounds, SDL's behind the check and the portable one, gives
// one verdict on a header's claims, and none asks for more memory than the
// file's samples fill at the mix's rate (a 200 KB sound claiming 1 Hz would
// make SDL's converter ask for 141 GB).
TEST(WebFormats, EveryWavReaderRefusesWhatTheFileCannotHold) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* words;  // empty: read
        size_t frames;
    };
    // Frames are whole blocks: 401 bytes of 16-bit mono hold 200 and the odd byte is dropped,
    // while 2 bytes of 16-bit stereo, whose block is 4, hold none and are refused. The rates 8000
    // and 192000 are accepted, and 7999 is refused.
    const Case cases[] = {
        {"1000 samples at 22050 Hz", Wav(1, 22050, 16, 2000, 2000), "", 1000},
        {"stereo bytes at the lowest rate", Wav(2, 8000, 8, 600, 600), "", 300},
        {"the highest rate", Wav(1, 192000, 16, 400, 400), "", 200},
        {"a half sample at the end", Wav(1, 44100, 16, 401, 401), "", 200},
        {"200 KB claiming 1 Hz", Wav(1, 1, 8, 200000, 200000), "a rate of 1 samples a second", 0},
        {"just under the lowest rate", Wav(1, 7999, 16, 400, 400), "a rate of 7999", 0},
        {"the largest rate", Wav(1, 0xFFFFFFFF, 16, 400, 400), "a rate of 4294967295", 0},
        {"4 GB claimed in 1000 bytes", Wav(1, 22050, 16, 0xFFFFFFF0, 1000),
         "the samples claim 4294967280 bytes", 0},
        {"one byte more than the file", Wav(1, 22050, 16, 1001, 1000),
         "the samples claim 1001 bytes; the file holds 1000 of them", 0},
        {"no samples", Wav(1, 22050, 16, 0, 0), "no samples", 0},
        {"half a sample", Wav(2, 22050, 16, 2, 2), "no samples", 0},
        {"no channels", Wav(0, 22050, 16, 400, 400), "0 channels", 0},
        {"nine channels", Wav(9, 22050, 16, 900, 900), "9 channels", 0},
        {"a block of three bytes", Wav(1, 22050, 16, 300, 300, true, 3),
         "a block of 3 bytes for 1 channels of 16 bits", 0},
        {"24 bits", Wav(1, 22050, 24, 300, 300), "only PCM of 8 or 16 bits", 0},
        {"the format after the samples", Wav(1, 22050, 16, 400, 400, false),
         "no format chunk before the samples", 0},
        {"two formats",
         [] {
             // The second says another rate: which would a reader take?
             std::vector<unsigned char> b = Wav(1, 22050, 16, 400, 400);
             // The chunk is copied out first because a vector cannot insert a range of its own
             // elements. Bytes 12 to 35 are the whole format chunk, right after the RIFF header.
             std::vector<unsigned char> format(b.begin() + 12, b.begin() + 36);
             // Byte 12 of the chunk is the low byte of the rate, after the head, the tag and the
             // channel count: 0x5622 becomes 0x5640, or 22080 Hz.
             format[12] = 0x40;
             b.insert(b.begin() + 36, format.begin(), format.end());
             return b;
         }(),
         "a second format chunk", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WavLayout layout;
        // Each reader writes to a string of its own, so that every message can be compared and
        // none stands in for another.
        std::string checked, parsed, decoded, sdl;
        const bool check = platform::CheckWav(c.bytes.data(), c.bytes.size(), layout, checked);
        platform::WavSound sound;
        const bool parse = platform::ParseWav(c.bytes.data(), c.bytes.size(), sound, parsed);
        std::vector<float> stereo;
        const bool decode =
            platform::DecodeWavForMix(c.bytes.data(), c.bytes.size(), stereo, decoded);
        const bool sdlCheck = platform::CheckWavBytes(c.bytes.data(), c.bytes.size(), sdl);
        if (*c.words == 0) {
            // This one is an assertion because the layout it fills is used below, the rate as a
            // divisor.
            ASSERT_TRUE(check) << checked;
            EXPECT_TRUE(parse) << parsed;
            EXPECT_TRUE(decode) << decoded;
            EXPECT_TRUE(sdlCheck) << sdl;
            EXPECT_EQ(layout.frames, c.frames);
            ASSERT_EQ(sound.channels.size(), static_cast<size_t>(layout.channels));
            EXPECT_EQ(sound.channels[0].size(), c.frames);
            // Two channels at the mix's rate, give or take the converter's
            // filter at the ends.
            const double expected = 2.0 * c.frames * platform::kMixRate / layout.rate;
            // The mix's samples are stereo floats, hence the 2: 1000 frames at half the mix's rate
            // become about 4000 values. The margin is 5 percent plus 64, the fixed part being
            // there for short sounds, where a few samples at the ends weigh more.
            EXPECT_NEAR(static_cast<double>(stereo.size()), expected, expected * 0.05 + 64);
        } else {
            EXPECT_FALSE(check);
            // The check gives the bare reason; the other three put the same reason in brackets
            // after their own opening words, which is what the loop looks for.
            EXPECT_NE(checked.find(c.words), std::string::npos) << checked;
            for (const std::string* error : {&parsed, &decoded, &sdl})
                EXPECT_NE(error->find(std::string("not a readable WAV sound (") + c.words),
                          std::string::npos)
                    << *error;
            // One failure covers the three, as a single reader that accepts the bytes already
            // breaks the rule of one verdict.
            EXPECT_FALSE(parse || decode || sdlCheck);
        }
    }
}

}  // namespace
