// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/encode.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace ag {

// Values outside 0 to 1 are clamped first, so the cast cannot wrap. Halves round up: 0.5 gives
// 127.5 and so 128.
static uint8_t to8(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.f));
}

Picture toSprite(const Image& img) {
    // The bytes start at zero, so a pixel skipped below stays pure black, the colour key.
    Picture pic{img.w, img.h, std::vector<uint8_t>(size_t(img.w) * img.h * 3), {}};
    // Every drawn channel is raised to at least 16, so a painted black becomes 16, 16, 16 and
    // cannot be mistaken for the key.
    const float floorV = 16.f / 255.f;
    // Partly covered edge pixels are shown against a dark outline tone.
    const Col edge{0.07f, 0.065f, 0.09f};
    for (size_t i = 0; i < img.p.size(); ++i) {
        const Px& q = img.p[i];
        // The key knows no half transparency, so a pixel is drawn from half coverage on and left
        // out below it.
        if (q.a < 0.5f) continue;
        float a = std::min(1.f, q.a);
        // The colours are premultiplied, so only the edge tone is weighted. With red 0.6 at
        // coverage 0.75 the sum is 0.6 + 0.07 * 0.25 = 0.6175, stored as 157.
        float r = q.r + edge.r * (1 - a), g = q.g + edge.g * (1 - a), b = q.b + edge.b * (1 - a);
        pic.rgb[i * 3 + 0] = to8(std::max(r, floorV));
        pic.rgb[i * 3 + 1] = to8(std::max(g, floorV));
        pic.rgb[i * 3 + 2] = to8(std::max(b, floorV));
    }
    return pic;
}

// Unlike toSprite it skips no pixel: what is not covered shows a dark blue ground, so an empty
// pixel comes out as 10, 13, 23. The floor of 10 keeps pure black out of these pictures as well.
Picture toOpaque(const Image& img) {
    Picture pic{img.w, img.h, std::vector<uint8_t>(size_t(img.w) * img.h * 3), {}};
    const float floorV = 10.f / 255.f;
    for (size_t i = 0; i < img.p.size(); ++i) {
        const Px& q = img.p[i];
        float a = std::min(1.f, q.a);
        float r = q.r + 0.04f * (1 - a), g = q.g + 0.05f * (1 - a), b = q.b + 0.09f * (1 - a);
        pic.rgb[i * 3 + 0] = to8(std::max(r, floorV));
        pic.rgb[i * 3 + 1] = to8(std::max(g, floorV));
        pic.rgb[i * 3 + 2] = to8(std::max(b, floorV));
    }
    return pic;
}

// The icon carries real alpha, so its colours are divided back out of the premultiplied form: red
// 0.3 at alpha 0.5 is stored as 0.6, or 153. The filled alpha vector is what makes encodeBmp and
// writePng write transparency.
Picture toIcon(const Image& img) {
    Picture pic{img.w, img.h, std::vector<uint8_t>(size_t(img.w) * img.h * 3),
                std::vector<uint8_t>(size_t(img.w) * img.h)};
    for (size_t i = 0; i < img.p.size(); ++i) {
        const Px& q = img.p[i];
        float a = std::min(1.f, q.a);
        pic.alpha[i] = to8(a);
        // Guards the division; a fully clear pixel keeps colour 0, 0, 0.
        if (a > 0) {
            pic.rgb[i * 3 + 0] = to8(q.r / a);
            pic.rgb[i * 3 + 1] = to8(q.g / a);
            pic.rgb[i * 3 + 2] = to8(q.b / a);
        }
    }
    return pic;
}

// ---------------------------------------------------------------- quantise

namespace {
// A group of distinct colours that will share one palette entry, each with the number of pixels
// that use it.
struct Box {
    std::vector<std::array<int, 4>> cols;  // r, g, b, count
    // Returns the channel with the widest range, 0 for red to 2 for blue, and the range through
    // spread. On a tie the earlier channel wins. It expects at least one colour, as an empty box
    // would give a negative spread.
    int longestAxis(int* spread) const {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (auto& c : cols)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[best] - lo[best]) best = k;
        *spread = hi[best] - lo[best];
        return best;
    }
};
}  // namespace

// Median cut: all colours start in one box, boxes are split until 255 exist or none can be split,
// and each box's average becomes a palette entry. Entry 0 is kept for the key, and alpha is
// ignored.
Indexed quantise(const Picture& pic) {
    Indexed ix;
    ix.w = pic.w;
    ix.h = pic.h;
    // Everything starts as the key, so both passes can simply skip black pixels.
    ix.index.assign(size_t(pic.w) * pic.h, 0);
    std::map<uint32_t, int> counts;  // ordered: deterministic
    size_t n = size_t(pic.w) * pic.h;
    for (size_t i = 0; i < n; ++i) {
        uint8_t r = pic.rgb[i * 3], g = pic.rgb[i * 3 + 1], b = pic.rgb[i * 3 + 2];
        if (r == 0 && g == 0 && b == 0) continue;
        counts[(uint32_t(r) << 16) | (uint32_t(g) << 8) | b]++;
    }
    // Must be pushed before any other colour, since index 0 means the key.
    ix.palette.push_back({0, 0, 0});
    std::vector<Box> boxes(1);
    for (auto& [key, cnt] : counts)
        boxes[0].cols.push_back({int(key >> 16), int((key >> 8) & 255), int(key & 255), cnt});
    // A wholly black picture ends here with a palette of one entry, and no empty box reaches the
    // averaging below.
    if (boxes[0].cols.empty()) return ix;
    // 255 boxes and the key make 256 entries, the most that a one-byte index can reach.
    while (boxes.size() < 255) {
        // Split the box with the widest spread weighted by its pixel count.
        int pick = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].cols.size() < 2) continue;
            int spread;
            boxes[i].longestAxis(&spread);
            long total = 0;
            for (auto& c : boxes[i].cols) total += c[3];
            // The square root keeps large flat areas from taking all the splits: spread 100 over
            // 400 pixels scores 2000, spread 50 over 900 pixels only 1500.
            double score = double(spread) * std::sqrt(double(total));
            if (score > bestScore) {
                bestScore = score;
                pick = int(i);
            }
        }
        // Each box is down to a single colour, so the picture has fewer than 255 of them and needs
        // no more splits.
        if (pick < 0) break;
        int spread;
        int axis = boxes[size_t(pick)].longestAxis(&spread);
        // This refers into boxes, so it must not be used after the push_back below, which may move
        // them.
        auto& cols = boxes[size_t(pick)].cols;
        std::stable_sort(cols.begin(), cols.end(),
                         [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
        long total = 0, half = 0;
        for (auto& c : cols) total += c[3];
        // The cut goes where the running pixel count reaches half the total. Counts 5, 1, 1, 1
        // stop at once and split one colour from three.
        size_t cut = 0;
        while (cut < cols.size() - 1 && (half += cols[cut][3]) * 2 < total) ++cut;
        // Keeps at least one colour on each side. Counts 1, 1, 1, 5 run to the last colour, and
        // the limit of 3 leaves it alone in the second box.
        cut = std::max<size_t>(1, std::min(cut + 1, cols.size() - 1));
        Box other;
        other.cols.assign(cols.begin() + long(cut), cols.end());
        cols.resize(cut);
        boxes.push_back(std::move(other));
    }
    for (auto& b : boxes) {
        // Weighted by pixel count, so common colours pull the average towards themselves. t is
        // never 0, because no box is empty and each colour was counted at least once.
        double r = 0, g = 0, bl = 0, t = 0;
        for (auto& c : b.cols) {
            r += c[0] * double(c[3]);
            g += c[1] * double(c[3]);
            bl += c[2] * double(c[3]);
            t += c[3];
        }
        std::array<uint8_t, 3> e = {uint8_t(std::lround(r / t)), uint8_t(std::lround(g / t)),
                                    uint8_t(std::lround(bl / t))};
        // A very dark average that would pass for the key is lifted to 16, 16, 16, so drawn pixels
        // stay visible.
        if (isKeyBlack(e[0], e[1], e[2])) e = {16, 16, 16};
        ix.palette.push_back(e);
    }
    // Remembers the answer for each distinct colour, so the palette is searched once per colour
    // and not once per pixel.
    std::map<uint32_t, uint8_t> lookup;
    for (size_t i = 0; i < n; ++i) {
        uint8_t r = pic.rgb[i * 3], g = pic.rgb[i * 3 + 1], b = pic.rgb[i * 3 + 2];
        if (r == 0 && g == 0 && b == 0) continue;
        uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        auto it = lookup.find(key);
        if (it == lookup.end()) {
            // The search starts at entry 1, so a drawn pixel can never be given the key's index.
            int best = 1, bestD = 1 << 30;
            for (size_t k = 1; k < ix.palette.size(); ++k) {
                int dr = ix.palette[k][0] - r, dg = ix.palette[k][1] - g, db = ix.palette[k][2] - b;
                // Squared distance with green weighted most and blue least: a difference of 10
                // costs 400 in green but 200 in blue. On a tie the lower index stays.
                int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) {
                    bestD = d;
                    best = int(k);
                }
            }
            it = lookup.emplace(key, uint8_t(best)).first;
        }
        ix.index[i] = it->second;
    }
    return ix;
}

// Turns indexes back into colours, which shows what quantising did to the picture. Every index
// must lie within the palette.
Picture expand(const Indexed& ix) {
    Picture pic{ix.w, ix.h, std::vector<uint8_t>(size_t(ix.w) * ix.h * 3), {}};
    for (size_t i = 0; i < ix.index.size(); ++i)
        for (int k = 0; k < 3; ++k) pic.rgb[i * 3 + size_t(k)] = ix.palette[ix.index[i]][size_t(k)];
    return pic;
}

// ---------------------------------------------------------------- BMP

namespace {
// Low byte first, as BMP and WAV both require: 0x1234 is stored as 34 12. Higher bits are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Writes the file header and the first 40 bytes of the info header, 54 bytes in all. The caller
// must append the rest of a longer header and exactly `extra` bytes of masks or palette before the
// pixels, or the stored offset points to the wrong place.
std::vector<uint8_t> bmpHeader(int w, int h, int bpp, uint32_t compression, uint32_t infoSize,
                               uint32_t extra, uint32_t rowBytes, uint32_t colours) {
    std::vector<uint8_t> b;
    // A 16-bit file has its pixels at 14 + 40 + 12 = 66, an 8-bit one with 256 colours at 14 + 40
    // + 1024 = 1078.
    uint32_t offset = 14 + infoSize + extra;
    uint32_t imageSize = rowBytes * uint32_t(h);
    b.push_back('B');
    b.push_back('M');
    put32(b, offset + imageSize);
    put32(b, 0);
    put32(b, offset);
    put32(b, infoSize);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));  // positive: rows stored bottom-up
    put16(b, 1);
    put16(b, uint32_t(bpp));
    put32(b, compression);
    put32(b, imageSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, colours);
    put32(b, 0);
    return b;
}
}  // namespace

// Depths 8, 16 and 32 have their own branches; any other value is written as 24 bits.
std::vector<uint8_t> encodeBmp(const Picture& pic, int depth) {
    int w = pic.w, h = pic.h;
    if (depth == 8) return encodeBmp8(quantise(pic));
    if (depth == 16) {
        // BMP rows are padded to a multiple of four bytes: 33 pixels take 66 bytes, rounded up to
        // 68.
        uint32_t row = (uint32_t(w) * 2 + 3) & ~3u;
        // Compression 3 says that channel masks are given. They are the 12 extra bytes after the
        // header, and without them a reader would assume five bits of green.
        auto b = bmpHeader(w, h, 16, 3, 40, 12, row, 0);
        put32(b, 0xF800);
        put32(b, 0x07E0);
        put32(b, 0x001F);
        // The last row goes first, to agree with the positive height in the header.
        for (int y = h - 1; y >= 0; --y) {
            size_t start = b.size();
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &pic.rgb[(size_t(y) * w + x) * 3];
                // Orange 255, 128, 0 becomes 31, 32, 0 and packs to 0xFC00.
                put16(b, (uint32_t(p[0] >> 3) << 11) | (uint32_t(p[1] >> 2) << 5) | (p[2] >> 3));
            }
            while (b.size() - start < row) b.push_back(0);
        }
        return b;
    }
    if (depth == 32) {
        uint32_t row = uint32_t(w) * 4;
        // The 108-byte header holds the masks itself, so extra is 0. The 68 bytes that bmpHeader
        // leaves open are 16 of masks, 4 of colour space and the 48 zeros below.
        auto b = bmpHeader(w, h, 32, 3, 108, 0, row, 0);
        put32(b, 0x00FF0000);
        put32(b, 0x0000FF00);
        put32(b, 0x000000FF);
        put32(b, 0xFF000000);
        put32(b, 0x73524742);                      // 'sRGB'
        for (int i = 0; i < 12; ++i) put32(b, 0);  // endpoints and gamma
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                b.push_back(pic.rgb[i * 3 + 2]);
                b.push_back(pic.rgb[i * 3 + 1]);
                b.push_back(pic.rgb[i * 3 + 0]);
                // A picture without alpha is written as fully opaque.
                b.push_back(pic.alpha.empty() ? 255 : pic.alpha[i]);
            }
        return b;
    }
    uint32_t row = (uint32_t(w) * 3 + 3) & ~3u;
    auto b = bmpHeader(w, h, 24, 0, 40, 0, row, 0);
    for (int y = h - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &pic.rgb[(size_t(y) * w + x) * 3];
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
        }
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> encodeBmp8(const Indexed& ix) {
    uint32_t row = (uint32_t(ix.w) + 3) & ~3u;
    // The palette may be shorter than 256; its true length goes into the header and also moves the
    // pixel offset.
    uint32_t colours = uint32_t(ix.palette.size());
    auto b = bmpHeader(ix.w, ix.h, 8, 0, 40, colours * 4, row, colours);
    // Palette entries are stored blue, green, red and a zero byte.
    for (auto& e : ix.palette) {
        b.push_back(e[2]);
        b.push_back(e[1]);
        b.push_back(e[0]);
        b.push_back(0);
    }
    for (int y = ix.h - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int x = 0; x < ix.w; ++x) b.push_back(ix.index[size_t(y) * ix.w + x]);
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

// ---------------------------------------------------------------- WAV

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> b;
    b.reserve(44 + samples.size() * 2);
    // samples counts the values of all channels together, so two bytes each covers stereo too.
    uint32_t dataBytes = uint32_t(samples.size()) * 2;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
    put32(b, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(b, 16);
    // Format 1 is plain uncompressed PCM.
    put16(b, 1);
    put16(b, uint32_t(channels));
    put32(b, uint32_t(rate));
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    put32(b, uint32_t(rate * channels * 2));
    put16(b, uint32_t(channels * 2));
    put16(b, 16);
    tag("data");
    put32(b, dataBytes);
    // Going through uint16_t keeps the two's complement bits, so -1 is stored as FF FF.
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

// ---------------------------------------------------------------- PNG

bool writePng(const std::string& path, const Picture& pic, std::string* err) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *err = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so a
    // failure in any later png call also ends in this cleanup. The null tests come first because
    // png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        *err = "libpng failed on " + path;
        return false;
    }
    png_init_io(png, f);
    // A picture with its own alpha (the icon) is written as RGBA.
    const bool withAlpha = !pic.alpha.empty();
    png_set_IHDR(png, info, png_uint_32(pic.w), png_uint_32(pic.h), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(pic.w) * 4);
    // PNG stores rows from the top down, so unlike the BMP writers this loop runs forwards.
    for (int y = 0; y < pic.h; ++y) {
        const uint8_t* rgb = &pic.rgb[size_t(y) * pic.w * 3];
        if (!withAlpha) {
            png_write_row(png, const_cast<png_bytep>(rgb));
            continue;
        }
        // Colour and alpha lie in separate vectors and have to be interleaved into four bytes a
        // pixel.
        for (int x = 0; x < pic.w; ++x) {
            for (int c = 0; c < 3; ++c) row[size_t(x) * 4 + c] = rgb[size_t(x) * 3 + c];
            row[size_t(x) * 4 + 3] = pic.alpha[size_t(y) * pic.w + x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace ag
