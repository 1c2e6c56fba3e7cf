// SPDX-License-Identifier: GPL-3.0-or-later
// The generated assets against the catalogue: sizes, colour depths, sound
// formats and lengths, visibility under the colour key, opaque pictures
// without holes, the music file, and byte-identical output on every run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/assets/builtin.h"
#include "game/assets/data_files.h"
#include "game/assets/slots.h"
#include "platform/core/voices.h"
#include "platform/formats/midi_walk.h"
#include "tools/assetgen/catalogue.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint32_t le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

struct Decoded {
    int w = 0, h = 0, bpp = 0;
    int keyBlack = 0, visible = 0;
};

// Decodes with SDL, as the game does, and counts the pixels that the
// 16-bit colour key would drop.
Decoded decode(const uint8_t* data, size_t size) {
    Decoded d;
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return d;
    // Bottom-up rows: a positive height in the info header.
    EXPECT_GT(int32_t(le32(data + 22)), 0);
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(data, int(size)), 1);
    if (!s) {
        ADD_FAILURE() << SDL_GetError();
        return d;
    }
    d.w = s->w;
    d.h = s->h;
    d.bpp = le16(data + 28);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x) {
            uint32_t px = static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x];
            int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            if (r < 8 && g < 4 && b < 8)
                ++d.keyBlack;
            else
                ++d.visible;
        }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    return d;
}

// The picture as 8-bit RGB, rows top to bottom (empty when it does not load).
std::vector<uint8_t> rgbPixels(const std::vector<uint8_t>& bytes, int* w, int* h) {
    std::vector<uint8_t> out;
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!s) return out;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    *w = rgb->w;
    *h = rgb->h;
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x) {
            uint32_t px = static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x];
            out.push_back(uint8_t(px >> 16));
            out.push_back(uint8_t(px >> 8));
            out.push_back(uint8_t(px));
        }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    return out;
}

// Every slot of a list against the slot table: a slot with a built-in size
// has a picture of that size and depth, the others have none.
void checkList(const BuiltinBlob* blobs, const SlotInfo* table, int count, const char* list) {
    for (int s = 0; s < count; ++s) {
        SCOPED_TRACE(std::string(list) + " slot " + std::to_string(s) + " " + table[s].name);
        if (table[s].width == 0) {
            EXPECT_EQ(blobs[s].data, nullptr);
            EXPECT_EQ(blobs[s].size, 0u);
            continue;
        }
        ASSERT_NE(blobs[s].data, nullptr);
        Decoded d = decode(blobs[s].data, blobs[s].size);
        EXPECT_EQ(d.w, table[s].width);
        EXPECT_EQ(d.h, table[s].height);
        EXPECT_EQ(d.bpp, table[s].depth);
        // Every built-in sprite shows something, and keeps a see-through ground.
        EXPECT_GT(d.visible, d.w * d.h / 20);
        EXPECT_GT(d.keyBlack, 0);
    }
}

}  // namespace

TEST(BuiltinAssets, SpriteSlotsHaveTheirSizesDepthsAndVisiblePixels) {
    checkList(kBuiltinImageList, kImageListSlotTable, kImageSlotCount, "ImageList");
    checkList(kBuiltinImageList2, kImageList2SlotTable, kImage2SlotCount, "ImageList2");
}

TEST(BuiltinAssets, FramePictureIsOpaqueAndTheIconHasAlpha) {
    Decoded frame = decode(kBuiltinFramePicture.data, kBuiltinFramePicture.size);
    EXPECT_EQ(frame.w, 640);
    EXPECT_EQ(frame.h, 482);
    EXPECT_EQ(frame.bpp, 24);
    EXPECT_EQ(frame.keyBlack, 0);

    SDL_Surface* icon =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(kBuiltinIcon.data, int(kBuiltinIcon.size)), 1);
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    EXPECT_NE(icon->format->Amask, 0u);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ARGB8888, 0);
    int clear = 0, solid = 0;
    for (int i = 0; i < 32 * 32; ++i) {
        uint32_t a = static_cast<const uint32_t*>(argb->pixels)[i] >> 24;
        clear += a == 0;
        solid += a == 255;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 300);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(icon);
}

// The six explosion pictures, drawn with the colour key, as the player sees
// them: each reaches further out from the centre than the one before; the
// first ones are solid fire, the last ones break up into drifting puffs; and
// no picture has a see-through hole inside it larger than a dithered pixel
// or a few (smoke with black holes punched through reads as torn paper).
TEST(BuiltinAssets, ExplosionGrowsThenBreaksUpWithoutHoles) {
    struct Expect {
        int slot;
        double minCover, maxCover;
    };
    const Expect frames[] = {
        {slotExplosion1, 0.9, 1.0},   {slotExplosion2, 0.9, 1.0}, {slotExplosion3, 0.9, 1.0},
        {slotExplosion4, 0.85, 0.97}, {slotExplosion5, 0.4, 0.8}, {slotExplosion6, 0.15, 0.45},
    };
    double lastReach = 0, lastCover = 1;
    for (const Expect& e : frames) {
        SCOPED_TRACE(kImageListSlotTable[e.slot].name);
        const BuiltinBlob& blob = kBuiltinImageList[e.slot];
        int w = 0, h = 0;
        std::vector<uint8_t> px = rgbPixels({blob.data, blob.data + blob.size}, &w, &h);
        ASSERT_EQ(px.size(), size_t(w) * h * 3);
        auto shown = [&](int x, int y) {
            const uint8_t* p = &px[(size_t(y) * w + x) * 3];
            return !(p[0] < 8 && p[1] < 4 && p[2] < 8);
        };
        // Distance from the centre as a fraction of the ellipse touching the edges.
        auto rho = [&](int x, int y) {
            return std::hypot((x + 0.5 - w / 2.0) / (w / 2.0), (y + 0.5 - h / 2.0) / (h / 2.0));
        };
        // Reach: the distance within which 95% of the shown pixels lie.
        std::vector<double> dist;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (shown(x, y)) dist.push_back(rho(x, y));
        ASSERT_GT(dist.size(), 200u);
        std::sort(dist.begin(), dist.end());
        double reach = dist[dist.size() * 95 / 100];
        // Coverage: how much of the disc of that reach is filled.
        int inside = 0, filled = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rho(x, y) < reach) {
                    ++inside;
                    filled += shown(x, y);
                }
        double cover = double(filled) / inside;
        EXPECT_GT(reach, lastReach + 0.04);
        EXPECT_GE(cover, e.minCover) << "reach " << reach;
        EXPECT_LE(cover, e.maxCover) << "reach " << reach;
        if (e.slot > slotExplosion3) {
            EXPECT_LT(cover, lastCover);
        }
        lastReach = reach;
        lastCover = cover;
        // Holes: see-through pixels that the outside cannot reach, grouped.
        std::vector<int> seen(size_t(w) * h, 0);
        std::vector<std::pair<int, int>> todo;
        auto flood = [&](int x0, int y0, int mark) {
            int n = 0;
            todo.assign(1, {x0, y0});
            seen[size_t(y0) * w + x0] = mark;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                ++n;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    size_t i = size_t(ny) * w + nx;
                    if (seen[i] || shown(nx, ny)) continue;
                    seen[i] = mark;
                    todo.push_back({nx, ny});
                }
            }
            return n;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && !shown(x, y) &&
                    !seen[size_t(y) * w + x])
                    flood(x, y, 1);
        int largestHole = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!shown(x, y) && !seen[size_t(y) * w + x])
                    largestHole = std::max(largestHole, flood(x, y, 2));
        EXPECT_LE(largestHole, 6);
    }
}

// At the rate the game mixes at, so that the mix plays them as they are.
TEST(BuiltinAssets, SoundsArePcm16AtTheMixRateWithTheirChannelsAndLengths) {
    struct Want {
        int channels, ms;
    };
    const Want want[5] = {{2, 2009}, {1, 440}, {1, 459}, {1, 1100}, {1, 1145}};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE("sound " + std::to_string(s));
        const uint8_t* p = kBuiltinSounds[s].data;
        ASSERT_NE(p, nullptr);
        ASSERT_GE(kBuiltinSounds[s].size, 44u);
        EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(p + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(le16(p + 20), 1);  // PCM
        int channels = le16(p + 22);
        EXPECT_EQ(channels, want[s].channels);
        EXPECT_EQ(le32(p + 24), uint32_t(platform::kVoiceRate));
        EXPECT_EQ(le16(p + 34), 16);
        EXPECT_EQ(std::memcmp(p + 36, "data", 4), 0);
        uint32_t bytes = le32(p + 40);
        ASSERT_EQ(bytes + 44, kBuiltinSounds[s].size);
        uint32_t frames = bytes / 2 / uint32_t(channels);
        EXPECT_EQ(std::lround(frames * 1000.0 / platform::kVoiceRate), want[s].ms);
        // Loud but never clipped, silent at both ends.
        int peak = 0;
        const int16_t* smp = reinterpret_cast<const int16_t*>(p + 44);
        size_t n = bytes / 2;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(smp[i])));
        EXPECT_LT(peak, 32767);
        EXPECT_GT(peak, 20000);
        for (int c = 0; c < channels; ++c) {
            EXPECT_LT(std::abs(int(smp[c])), 200);
            EXPECT_LT(std::abs(int(smp[n - size_t(channels) + size_t(c)])), 200);
        }
    }
}

// The level of a built-in sound, in dB under full scale, over the 50 ms
// from `ms` (all its channels).
double LevelAt(int slot, int ms) {
    const uint8_t* p = kBuiltinSounds[slot].data;
    const int channels = le16(p + 22);
    const size_t frames = le32(p + 40) / 2 / size_t(channels);
    const int16_t* smp = reinterpret_cast<const int16_t*>(p + 44);
    const size_t from = size_t(ms) * platform::kVoiceRate / 1000;
    const size_t to = std::min(frames, from + platform::kVoiceRate / 20);
    double sum = 0;
    for (size_t i = from * channels; i < to * channels; ++i) sum += double(smp[i]) * smp[i];
    return 10 * std::log10(sum / double(std::max<size_t>((to - from) * channels, 1)) / 32768.0 /
                               32768.0 +
                           1e-12);
}

// The explosion is loudest in its first 150 ms and has died away by 40 dB
// a second in, so that the blasts of a fight do not pile up into one roar;
// the missile launch is loudest at its start and has fallen by 0.6 s, where
// the next launch may cut it.
TEST(BuiltinAssets, TheExplosionDiesAwayAndTheLaunchIsLoudestAtItsStart) {
    double blast = -200, launch = -200;
    int loudestLaunch = 0;
    for (int ms = 0; ms < 150; ms += 50) blast = std::max(blast, LevelAt(vybuch, ms));
    for (int ms = 0; ms < 1050; ms += 50)
        if (LevelAt(vos, ms) > launch) {
            launch = LevelAt(vos, ms);
            loudestLaunch = ms;
        }
    for (int ms = 150; ms < 2000; ms += 50) EXPECT_LT(LevelAt(vybuch, ms), blast) << ms << " ms";
    EXPECT_LT(LevelAt(vybuch, 1000), blast - 40);
    EXPECT_GT(LevelAt(vybuch, 300), blast - 20) << "still a blast after 300 ms";
    EXPECT_LT(loudestLaunch, 300);
    EXPECT_LT(LevelAt(vos, 600), launch - 12);
}

TEST(DataFolder, EveryFileLoadsWithItsSizeAndShowsUnderTheColourKey) {
    const fs::path dir = OBRANA_TEST_DATA_DIR;
    std::map<std::string, Decoded> seen;
    for (const DataFileInfo& f : kDataFileTable) {
        const std::string path = ag::dataPath(f.name);
        SCOPED_TRACE(path);
        auto bytes = readAll(dir / path);
        ASSERT_FALSE(bytes.empty());
        Decoded d = decode(bytes.data(), bytes.size());
        ASSERT_GT(d.w, 0);
        EXPECT_EQ(d.w, f.width);
        EXPECT_EQ(d.h, f.height);
        if (f.opaque) {
            EXPECT_EQ(d.keyBlack, 0);
        } else {
            EXPECT_GT(d.visible, d.w * d.h / 20);
            EXPECT_GT(d.keyBlack, 0);
        }
        seen[path] = d;
    }
    // The frames of one creature share one size; so do the four stages of a boss.
    const std::pair<std::string, int> sets[] = {{"aliens/vos", 5},
                                                {"aliens/fig", 5},
                                                {"aliens/ta", 5},
                                                {"aliens/vr", 4},
                                                {"aliens/vr2", 4}};
    for (const auto& [prefix, count] : sets)
        for (int n = 2; n <= count; ++n) {
            SCOPED_TRACE(prefix + std::to_string(n));
            const Decoded& a = seen[prefix + "1.bmp"];
            const Decoded& b = seen[prefix + std::to_string(n) + ".bmp"];
            EXPECT_EQ(a.w, b.w);
            EXPECT_EQ(a.h, b.h);
        }
    // Menu entries are drawn at 250 x 50 and 150 x 30: five to one.
    for (const char* entry : {"back/hra.bmp", "back/konec.bmp"})
        EXPECT_EQ(seen[entry].w, 5 * seen[entry].h) << entry;
    // The ship's flame is drawn 40 pixels narrower than it is.
    EXPECT_GT(seen["back/ohen.bmp"].w, 40);
}

// Each early alien's four pictures must move from one to the next (and
// from the last back to the first), and its hit picture must flash red.
TEST(DataFolder, AlienLoopsMoveAndHitPicturesFlashRed) {
    const fs::path dir = OBRANA_TEST_DATA_DIR;
    for (const char* kind : {"vos", "fig", "ta"}) {
        std::vector<uint8_t> f[6];
        int w = 0, h = 0;
        for (int n = 1; n <= 5; ++n) {
            f[n] = rgbPixels(readAll(dir / "aliens" / (kind + std::to_string(n) + ".bmp")), &w, &h);
            ASSERT_EQ(f[n].size(), size_t(w) * h * 3) << kind << n;
        }
        for (int n = 1; n <= 4; ++n) {
            const auto &a = f[n], &b = f[n % 4 + 1];
            int moved = 0;
            for (size_t i = 0; i < a.size(); i += 3) {
                int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                        std::abs(a[i + 2] - b[i + 2]);
                moved += d > 90;
            }
            EXPECT_GT(moved, w * h / 25) << kind << " " << n << " to " << n % 4 + 1;
        }
        double red = 0, rest = 0;
        for (size_t i = 0; i < f[5].size(); i += 3) {
            red += f[5][i];
            rest += (f[5][i + 1] + f[5][i + 2]) / 2.0;
        }
        EXPECT_GT(red, rest * 1.3) << kind << "5";
    }
}

// A boss keeps its outline through its four damage stages, and each stage
// departs further from the intact ship than the one before.
TEST(DataFolder, BossStagesKeepTheirOutlineAndWorsen) {
    const fs::path dir = OBRANA_TEST_DATA_DIR;
    for (const char* boss : {"vr", "vr2"}) {
        std::vector<uint8_t> f[5];
        int w = 0, h = 0;
        for (int n = 1; n <= 4; ++n) {
            f[n] = rgbPixels(readAll(dir / "aliens" / (boss + std::to_string(n) + ".bmp")), &w, &h);
            ASSERT_EQ(f[n].size(), size_t(w) * h * 3) << boss << n;
        }
        auto see = [](const std::vector<uint8_t>& p, size_t i) {
            return !(p[i] < 8 && p[i + 1] < 4 && p[i + 2] < 8);
        };
        int last = 0;
        for (int n = 2; n <= 4; ++n) {
            int outline = 0, changed = 0;
            for (size_t i = 0; i < f[1].size(); i += 3) {
                outline += see(f[1], i) != see(f[n], i);
                int d = std::abs(f[1][i] - f[n][i]) + std::abs(f[1][i + 1] - f[n][i + 1]) +
                        std::abs(f[1][i + 2] - f[n][i + 2]);
                changed += d > 60;
            }
            EXPECT_EQ(outline, 0) << boss << n;
            EXPECT_GT(changed, last + w * h / 50) << boss << n;
            last = changed;
        }
    }
}

// The struck and the repaired gate are the normal gate with their marks
// only: most of the picture stays as it is (the play area does not flash
// when the gate changes), the struck one burns red where it changed, the
// repaired one shows new pale planks with a green shimmer.
TEST(DataFolder, StruckAndRepairedGatesAreTheNormalGateWithTheirMarks) {
    struct Case {
        const char* file;
        double minSame, maxChanged;     // shares of the picture: within 2 levels, over 25
        double minRedder, minBrighter;  // mean changes of the pixels changed by over 8
        double minGreener;
    };
    const Case cases[] = {
        {"vrata2.bmp", 0.8, 0.08, 15, -1e9, -1e9},
        {"vrata3.bmp", 0.9, 0.04, -1e9, 30, 2},
    };
    const fs::path dir = fs::path(OBRANA_TEST_DATA_DIR) / "back";
    int w = 0, h = 0;
    const std::vector<uint8_t> base = rgbPixels(readAll(dir / "vrata1.bmp"), &w, &h);
    ASSERT_EQ(base.size(), size_t(w) * h * 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int w2 = 0, h2 = 0;
        const std::vector<uint8_t> px = rgbPixels(readAll(dir / c.file), &w2, &h2);
        ASSERT_EQ(px.size(), base.size());
        double same = 0, changed = 0, marked = 0, redder = 0, brighter = 0, greener = 0;
        double meanBase = 0, mean = 0;
        for (size_t i = 0; i < px.size(); i += 3) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(px[i + k] - base[i + k]));
            same += d <= 2;
            changed += d > 25;
            meanBase += base[i] + base[i + 1] + base[i + 2];
            mean += px[i] + px[i + 1] + px[i + 2];
            if (d <= 8) continue;
            ++marked;
            auto red = [](const uint8_t* p) { return p[0] - p[2]; };
            auto green = [](const uint8_t* p) { return p[1] - (p[0] + p[2]) / 2.0; };
            auto sum = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
            redder += red(&px[i]) - red(&base[i]);
            greener += green(&px[i]) - green(&base[i]);
            brighter += sum(&px[i]) - sum(&base[i]);
        }
        const double n = double(px.size() / 3);
        EXPECT_GE(same / n, c.minSame);
        EXPECT_LE(changed / n, c.maxChanged);
        EXPECT_LE(std::abs(mean - meanBase) / n / 3, 4.0) << "mean brightness of the picture";
        ASSERT_GT(marked, 0);
        EXPECT_GE(redder / marked, c.minRedder);
        EXPECT_GE(brighter / marked, c.minBrighter);
        EXPECT_GE(greener / marked, c.minGreener);
    }
}

// The level-12 beam burns the whole column below the boss: below its
// emitter it is one unbroken band of one width down to the picture's last
// row, its middle brighter than its rim.
TEST(DataFolder, TheBeamIsAColumnOfOneWidthRunningOffTheBottom) {
    int w = 0, h = 0;
    std::vector<uint8_t> px =
        rgbPixels(readAll(fs::path(OBRANA_TEST_DATA_DIR) / "aliens" / "ohen2.bmp"), &w, &h);
    ASSERT_EQ(px.size(), size_t(w) * h * 3);
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 3]; };
    auto shown = [&](int x, int y) {
        const uint8_t* p = at(x, y);
        return !(p[0] < 8 && p[1] < 4 && p[2] < 8);
    };
    // The first row wider than half the picture: the column starts there.
    int first = -1;
    for (int y = 0; y < h && first < 0; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += shown(x, y);
        if (n > w / 2) first = y;
    }
    ASSERT_GE(first, 0);
    EXPECT_LT(first, h * 3 / 5);
    int left0 = -1, right0 = -1;
    for (int y = first + 12; y < h; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        int left = 0, right = w - 1;
        while (left < w && !shown(left, y)) ++left;
        while (right >= 0 && !shown(right, y)) --right;
        ASSERT_LT(left, right);
        if (left0 < 0) left0 = left, right0 = right;
        EXPECT_LE(std::abs(left - left0), 1);
        EXPECT_LE(std::abs(right - right0), 1);
        int holes = 0;
        for (int x = left; x <= right; ++x) holes += !shown(x, y);
        EXPECT_EQ(holes, 0);
        auto sum = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
        EXPECT_GT(sum(at((left + right) / 2, y)), sum(at(left + 2, y)) + 200);
        EXPECT_GT(sum(at(left + 2, y)), 120);
    }
    EXPECT_GT(right0 - left0, w * 3 / 4);
}

TEST(DataFolder, MusicIsAFormatOneMidiWithDrumsOfOneToTwoAndAHalfMinutes) {
    auto m = readAll(fs::path(OBRANA_TEST_DATA_DIR) / ag::dataPath(kMusicFileName));
    // What the tune holds, read through the game's own MIDI walker.
    struct Contents : platform::MidiVisitor {
        platform::MidiHeader header;
        uint32_t usPerQuarter = 500000;
        uint64_t lastTick = 0;
        bool drums = false;
        std::set<int> channels;
        bool Header(const platform::MidiHeader& h, std::string&) override {
            header = h;
            return true;
        }
        bool Event(const platform::MidiEvent& e, std::string&) override {
            if (e.status == 0xFF && e.meta == 0x51 && e.length == 3)
                usPerQuarter = uint32_t(e.data[0]) << 16 | uint32_t(e.data[1]) << 8 | e.data[2];
            const int kind = e.status & 0xF0, ch = e.status & 0x0F;
            if (kind == 0x90 && e.data[1] > 0) {
                channels.insert(ch);
                drums |= ch == 9;
            }
            return true;
        }
        bool TrackEnd(int, uint64_t tick, std::string&) override {
            lastTick = std::max(lastTick, tick);
            return true;
        }
    } tune;
    std::string error;
    ASSERT_TRUE(platform::WalkMidi(m.data(), m.size(), tune, error)) << error;
    EXPECT_EQ(tune.header.format, 1);
    EXPECT_GE(tune.header.tracks, 5);
    const uint32_t ppq = tune.header.division;
    ASSERT_EQ(ppq & 0x8000, 0u) << "ticks a beat, not SMPTE time";
    EXPECT_TRUE(tune.drums);
    EXPECT_GE(tune.channels.size(), 4u);
    double bpm = 60e6 / tune.usPerQuarter;
    EXPECT_GE(bpm, 120);
    EXPECT_LE(bpm, 140);
    double seconds = double(tune.lastTick) / ppq * tune.usPerQuarter / 1e6;
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 150);
    // The tune ends on a bar line so that its loop keeps the beat.
    EXPECT_EQ(tune.lastTick % (ppq * 4), 0u);
}

// The build ran the generator as a process of its own and wrote the data
// folder and the built-in source; run again here, in this process, it writes
// the same files with the same bytes.
TEST(Generator, WritesTheSameBytesOnEveryRun) {
    const fs::path dir =
        fs::temp_directory_path() / ("obrana-assetgen-" + std::to_string(::getpid()));
    ag::Output out;
    std::string err;
    ASSERT_TRUE(ag::generateAll(&out, &err)) << err;
    ASSERT_TRUE(ag::writeDataFolder(out, (dir / "data").string(), &err)) << err;
    ASSERT_TRUE(ag::writeBuiltinSource(out, (dir / "builtin.cpp").string(), &err)) << err;
    // Every file of a data folder by its name in the folder.
    auto files = [](const fs::path& folder) {
        std::map<std::string, std::vector<uint8_t>> out;
        for (auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && e.path().filename() != ".stamp")
                out[fs::relative(e.path(), folder).string()] = readAll(e.path());
        return out;
    };
    const auto again = files(dir / "data");
    const auto built = files(OBRANA_TEST_DATA_DIR);
    ASSERT_FALSE(built.empty());
    for (const auto& [name, bytes] : built)
        EXPECT_TRUE(again.count(name)) << name << " is not written again";
    for (const auto& [name, bytes] : again) {
        const auto b = built.find(name);
        EXPECT_TRUE(b != built.end() && b->second == bytes) << name;
    }
    EXPECT_TRUE(readAll(dir / "builtin.cpp") == readAll(OBRANA_TEST_BUILTIN_SOURCE));
    fs::remove_all(dir);
}
