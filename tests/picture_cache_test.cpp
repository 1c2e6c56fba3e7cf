// SPDX-License-Identifier: GPL-3.0-or-later
// The cache of decoded pictures: an unchanged file is decoded once and its
// picture shared by every load; a file that changed, in its size or only in
// its time of change, is read again and gives the new picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/formats/pictures.h"

namespace {

// A w x h 24-bit BMP of one colour (0xRRGGBB).
void WriteBmp(const std::string& path, int w, int h, uint32_t rgb) {
    const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<uint8_t> b(54 + row * h, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(54 + y * row + x * 3, rgb, 3);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Gives the file a time of change of its own, whatever the clock's grain.
void SetModified(const std::string& path, long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace

TEST(PictureCache, AChangedFileIsReadAgainAnUnchangedOneIsNot) {
    const std::filesystem::path dir = std::filesystem::path(OBRANA_SCRATCH) / "PictureCache";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "picture.bmp").string();
    std::string error;

    WriteBmp(file, 4, 3, 0xFF0000);
    SetModified(file, 1000);
    platform::Picture red = platform::LoadPictureFile(file, error);
    ASSERT_TRUE(red) << error;
    EXPECT_EQ(red->At(0, 0), platform::To565(0xFF0000));
    EXPECT_EQ(platform::LoadPictureFile(file, error), red);  // the same picture, not decoded again

    // Same size, other colour, another time of change.
    WriteBmp(file, 4, 3, 0x00FF00);
    SetModified(file, 2000);
    platform::Picture green = platform::LoadPictureFile(file, error);
    ASSERT_TRUE(green) << error;
    EXPECT_EQ(green->At(3, 2), platform::To565(0x00FF00));
    EXPECT_EQ(red->At(0, 0), platform::To565(0xFF0000));  // a slot's old picture stays intact

    // Another size at the same time of change.
    WriteBmp(file, 6, 5, 0x0000FF);
    SetModified(file, 2000);
    platform::Picture blue = platform::LoadPictureFile(file, error);
    ASSERT_TRUE(blue) << error;
    EXPECT_EQ(blue->width, 6);
    EXPECT_EQ(blue->height, 5);
    EXPECT_EQ(blue->At(5, 4), platform::To565(0x0000FF));

    // Broken now: refused, and nothing of the old picture is given instead.
    std::ofstream(file) << "not a picture";
    EXPECT_FALSE(platform::LoadPictureFile(file, error));
    EXPECT_NE(error.find("not a readable BMP picture"), std::string::npos) << error;
}
