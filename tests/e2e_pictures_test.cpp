// SPDX-License-Identifier: GPL-3.0-or-later
// The real program over broken pictures: each case copies the game's data
// folder, spoils one picture and plays to the first level start. A picture
// the game cannot use stops it with exit 1 and a message that names the file
// and what is wrong; a picture that is merely stored another way plays on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

uint32_t Get32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The game's pictures are 24-bit with a 40-byte header: the file header's
// pixel offset at 10, then width 18, height 22, depth 28, compression 30,
// colour count 46; the pixels from 54.
void Size(Bytes& b, uint32_t w, uint32_t h) {
    Put32(b, 18, w);
    Put32(b, 22, h);
}

// The same picture as 32-bit pixels with colour masks after the header.
Bytes As32Bit(const Bytes& b) {
    const int w = static_cast<int>(Get32(b, 18)), h = static_cast<int>(Get32(b, 22));
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    Bytes out(b.begin(), b.begin() + 54);
    Put32(out, 10, 54 + 12);
    Put16(out, 28, 32);
    Put32(out, 30, 3);
    for (uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu})
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(mask >> (8 * k)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &b[54 + y * row + x * 3];
            out.insert(out.end(), {p[0], p[1], p[2], 0});
        }
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

// The same picture stored top row first.
Bytes TopDown(const Bytes& b) {
    const int h = static_cast<int>(Get32(b, 22));
    const size_t row = (b.size() - 54) / h;
    Bytes out(b.begin(), b.begin() + 54);
    Put32(out, 22, static_cast<uint32_t>(-h));
    for (int y = h - 1; y >= 0; --y)
        out.insert(out.end(), b.begin() + 54 + y * row, b.begin() + 54 + (y + 1) * row);
    return out;
}

Bytes Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Case {
    const char* what;
    const char* file;  // as the game names it; "\\" becomes "/" in the folder
    std::function<void(Bytes&)> spoil;
    int status;
    std::vector<std::string> words;  // in the message, besides the file's name
};

}  // namespace

TEST(Pictures, BrokenPicturesAreRefusedNamingTheFileAndWhatIsWrong) {
    const Bytes menuPlay = Read(fs::path(OBRANA_TEST_DATA) / "back" / "hra.bmp");
    const Case cases[] = {
        // Headers that claim more than the game could ever use or the file holds.
        {"huge",
         "back\\hra.bmp",
         [](Bytes& b) { Size(b, 30000, 30000); },
         1,
         {"30000 x 30000", "at most 4096 x 4096"}},
        {"wider than a 16-bit size",
         "aliens\\vos1.bmp",
         [](Bytes& b) { Size(b, 65536, 65536); },
         1,
         {"65536 x 65536", "at most 4096"}},
        {"75 bytes claiming 4000 x 4000",
         "aliens\\vos1.bmp",
         [](Bytes& b) {
             b.resize(75);
             Size(b, 4000, 4000);
         },
         1,
         {"truncated", "48000000 bytes", "only 21"}},
        {"larger than any picture",
         "aliens\\vr4.bmp",
         [](Bytes& b) { b.resize(70000000); },
         1,
         {"70000000 bytes", "more than any picture"}},
        {"cut in half",
         "back\\vrata2.bmp",
         [](Bytes& b) { b.resize(b.size() / 2); },
         1,
         {"truncated"}},
        {"cut inside the header",
         "aliens\\fig1.bmp",
         [](Bytes& b) { b.resize(30); },
         1,
         {"truncated", "inside its 40-byte header"}},
        {"1 x 1 on the whole file",
         "aliens\\vos1.bmp",
         [](Bytes& b) { Size(b, 1, 1); },
         1,
         {"1 x 1", "does not match the file"}},
        // Depths, palettes and compressions that do not fit the bytes.
        {"1-bit",
         "aliens\\ta1.bmp",
         [](Bytes& b) { Put16(b, 28, 1); },
         1,
         {"1-bit", "palette is missing"}},
        {"16-bit",
         "aliens\\ta1.bmp",
         [](Bytes& b) { Put16(b, 28, 16); },
         1,
         {"16 bits", "does not match the file"}},
        {"8-bit without a palette",
         "aliens\\vos3.bmp",
         [](Bytes& b) { Put16(b, 28, 8); },
         1,
         {"8-bit", "palette is missing"}},
        {"unsupported depth",
         "aliens\\fig3.bmp",
         [](Bytes& b) { Put16(b, 28, 7); },
         1,
         {"unsupported depth of 7 bits"}},
        {"absurd colour count",
         "aliens\\ta3.bmp",
         [](Bytes& b) { Put32(b, 46, 0x7FFFFFFF); },
         1,
         {"2147483647 colours"}},
        {"compression 4",
         "aliens\\vr2.bmp",
         [](Bytes& b) { Put32(b, 30, 4); },
         1,
         {"unsupported compression 4"}},
        {"run-length compression",
         "aliens\\vr3.bmp",
         [](Bytes& b) { Put32(b, 30, 1); },
         1,
         {"run-length", "uncompressed"}},
        {"header size 0xFFFFFFF0",
         "aliens\\vr1.bmp",
         [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0); },
         1,
         {"header size 4294967280"}},
        {"pixel offset 0",
         "aliens\\vr1.bmp",
         [](Bytes& b) { Put32(b, 10, 0); },
         1,
         {"pixel offset 0", "into its header"}},
        {"not a picture",
         "aliens\\ohen.bmp",
         [](Bytes& b) { b.assign(100, 'x'); },
         1,
         {"not a readable BMP picture"}},
        // A background that must cover the play area, in another size.
        {"gate of the wrong size",
         "back\\vrata1.bmp",
         [&](Bytes& b) { b = menuPlay; },
         1,
         {"250 x 50", "470 x 470", "exactly that size"}},
        // The same pictures stored in other ways the game reads.
        {"top row first", "back\\vrata3.bmp", [](Bytes& b) { b = TopDown(b); }, 0, {}},
        {"32-bit with colour masks", "aliens\\vos2.bmp", [](Bytes& b) { b = As32Bit(b); }, 0, {}},
        {"two bytes of padding at the end",
         "aliens\\fig2.bmp",
         [](Bytes& b) {
             b.insert(b.end(), {0, 0});
         },
         0,
         {}},
    };
    const fs::path data = ScratchPath("data");
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::copy(OBRANA_TEST_DATA, data, fs::copy_options::recursive);
        std::string relative = c.file;
        for (char& ch : relative)
            if (ch == '\\') ch = '/';
        Bytes bytes = Read(data / relative);
        c.spoil(bytes);
        std::ofstream(data / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Frame 20 confirms play; frame 21 is the first level start.
        ProgramRun run = RunBinary("20 hold bomb\n21 hold\n", 24, "--data " + data.string());
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors;
        if (c.status == 0) {
            EXPECT_EQ(run.frames.size(), 25u) << c.what;
            continue;
        }
        EXPECT_EQ(run.errors.rfind("obrana: ", 0), 0u) << c.what << ": " << run.errors;
        // Named as the game's folders hold it.
        EXPECT_NE(run.errors.find("\"" + relative + "\""), std::string::npos)
            << c.what << ": " << run.errors;
        for (const std::string& word : c.words)
            EXPECT_NE(run.errors.find(word), std::string::npos)
                << c.what << ": no \"" << word << "\" in " << run.errors;
    }
}
