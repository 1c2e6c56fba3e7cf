// The browser build's readers of pictures and sounds, which do without SDL,
// against SDL's own on everything the game ships: every picture of the data
// folder and every built-in picture decodes to the same RGB565 pixels, every
// built-in sound to the same samples; broken bytes are refused with a reason.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/assets/builtin.h"
#include "platform/core/devices.h"
#include "platform/formats/portable.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The pictures: the data folder's files and the built-in blobs, by name.
std::vector<std::pair<std::string, std::vector<unsigned char>>> Pictures() {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> all;
    for (const auto& entry : fs::recursive_directory_iterator(OBRANA_TEST_DATA))
        if (entry.path().extension() == ".bmp")
            all.emplace_back(entry.path().string(), Bytes(entry.path()));
    auto blob = [&](const std::string& name, const BuiltinBlob& b) {
        if (b.size) all.emplace_back(name, std::vector<unsigned char>(b.data, b.data + b.size));
    };
    for (int i = 0; i < kImageSlotCount; ++i)
        blob("ImageList " + std::to_string(i), kBuiltinImageList[i]);
    for (int i = 0; i < kImage2SlotCount; ++i)
        blob("ImageList2 " + std::to_string(i), kBuiltinImageList2[i]);
    blob("frame picture", kBuiltinFramePicture);
    blob("icon", kBuiltinIcon);
    return all;
}

TEST(WebFormats, EveryPictureDecodesToTheDesktopsPixels) {
    const auto pictures = Pictures();
    ASSERT_GT(pictures.size(), 40u);
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        platform::Surface565 desktop, web;
        std::string error;
        ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), desktop, error)) << error;
        ASSERT_TRUE(platform::DecodeBmpPortable(bytes.data(), bytes.size(), web, error)) << error;
        ASSERT_EQ(web.width, desktop.width);
        ASSERT_EQ(web.height, desktop.height);
        size_t differing = 0;
        for (size_t i = 0; i < web.pixels.size(); ++i)
            differing += web.pixels[i] != desktop.pixels[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST(WebFormats, EveryBuiltInSoundReadsAsSdlReadsIt) {
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        const BuiltinBlob& b = kBuiltinSounds[slot];
        if (!b.size) continue;
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(b.data, static_cast<int>(b.size)), 1, &spec,
                                   &buffer, &length));
        ASSERT_EQ(spec.format, AUDIO_S16LSB);
        platform::WavSound sound;
        std::string error;
        ASSERT_TRUE(platform::ParseWav(b.data, b.size, sound, error)) << error;
        EXPECT_EQ(sound.rate, spec.freq);
        ASSERT_EQ(sound.channels.size(), spec.channels);
        const size_t frames = length / 2 / spec.channels;
        ASSERT_EQ(sound.channels[0].size(), frames);
        const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
        size_t differing = 0;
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
    floatSamples[20] = 3;  // IEEE float samples, which the reader does not read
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

}  // namespace
