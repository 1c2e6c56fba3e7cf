// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser against small fixtures: colour key, alpha, turning,
// scaling, clipping and zero sizes.
#include "platform/core/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "raster_draws.h"

using platform::BlitRotated;
using platform::Surface565;
using platform::To565;

namespace {

constexpr uint16_t A = To565(0xFF0000), B = To565(0x00FF00), C = To565(0x0000FF),
                   D = To565(0xFFFF00), E = To565(0xFF00FF), F = To565(0x00FFFF);
constexpr uint16_t Bg = To565(0x808080);

Surface565 Picture(int w, int h, std::initializer_list<uint16_t> pixels) {
    Surface565 s;
    s.Resize(w, h);
    std::copy(pixels.begin(), pixels.end(), s.pixels.begin());
    return s;
}

Surface565 Screen(int w = 8, int h = 8) {
    Surface565 s;
    s.Resize(w, h);
    platform::Fill(s, Bg);
    return s;
}

int Count(const Surface565& s, uint16_t colour) {
    return static_cast<int>(std::count(s.pixels.begin(), s.pixels.end(), colour));
}

}  // namespace

TEST(Raster, ColourKeySkipsWhatIsBlackIn565) {
    // (7, 3, 7) is not black in 24-bit colour but becomes 0 in RGB565; (8, 4, 8) does not.
    EXPECT_EQ(To565(0x070307), 0);
    EXPECT_NE(To565(0x080408), 0);
    Surface565 pic = Picture(2, 1, {To565(0x070307), To565(0x080408)});
    Surface565 keyed = Screen(), opaque = Screen();
    platform::Blit(keyed, pic, 0, 0, true);
    platform::Blit(opaque, pic, 0, 0, false);
    EXPECT_EQ(keyed.At(0, 0), Bg);
    EXPECT_EQ(keyed.At(1, 0), To565(0x080408));
    EXPECT_EQ(opaque.At(0, 0), 0);
    // The turned and blended path keys the same way.
    Surface565 turned = Screen();
    BlitRotated(turned, pic, 4, 4, 2, 1, 0, 128, 0.5, 0.5, true);
    EXPECT_EQ(turned.At(3, 3), Bg);
}

TEST(Raster, AlphaEndsAndBlendFormula) {
    Surface565 pic = Picture(1, 1, {To565(0xF8FCF8)});  // 31, 63, 31
    struct Case {
        int alpha;
        uint16_t expected;
    };
    const uint16_t bg = To565(0x000000) | (10 << 11) | (20 << 5) | 4;  // 10, 20, 4
    auto blend = [](int s, int d, int a) { return (s * a + d * (255 - a)) / 255; };
    const Case cases[] = {
        {-20, bg},
        {0, bg},
        {1, static_cast<uint16_t>((blend(31, 10, 1) << 11) | (blend(63, 20, 1) << 5) |
                                  blend(31, 4, 1))},
        {128, static_cast<uint16_t>((blend(31, 10, 128) << 11) | (blend(63, 20, 128) << 5) |
                                    blend(31, 4, 128))},
        {254, static_cast<uint16_t>((blend(31, 10, 254) << 11) | (blend(63, 20, 254) << 5) |
                                    blend(31, 4, 254))},
        {255, To565(0xF8FCF8)},
        {460, To565(0xF8FCF8)},
    };
    for (const Case& c : cases) {
        Surface565 s;
        s.Resize(3, 3);
        platform::Fill(s, bg);
        BlitRotated(s, pic, 1, 1, 1, 1, 0, c.alpha, 0.5, 0.5, true);
        EXPECT_EQ(s.At(1, 1), c.expected) << "alpha " << c.alpha;
        EXPECT_EQ(s.At(0, 0), bg);
    }
}

TEST(Raster, QuarterTurnAboutTheCentre) {
    // A B C      turned clockwise by 64:   D A
    // D E F                                E B
    //                                      F C
    // about the middle of the picture's pixel (1, 1), which lands on (4, 4).
    Surface565 pic = Picture(3, 2, {A, B, C, D, E, F});
    Surface565 s = Screen();
    BlitRotated(s, pic, 4, 4, 3, 2, 64, 255, 0.5, 0.5, false);
    EXPECT_EQ(s.At(4, 3), D);
    EXPECT_EQ(s.At(5, 3), A);
    EXPECT_EQ(s.At(4, 4), E);
    EXPECT_EQ(s.At(5, 4), B);
    EXPECT_EQ(s.At(4, 5), F);
    EXPECT_EQ(s.At(5, 5), C);
    EXPECT_EQ(Count(s, Bg), 64 - 6);
    // 64 + 256 is the same turn.
    Surface565 again = Screen();
    BlitRotated(again, pic, 4, 4, 3, 2, 64 + 256, 255, 0.5, 0.5, false);
    EXPECT_EQ(again.pixels, s.pixels);
}

TEST(Raster, QuarterTurnAboutTheTopLeftPixel) {
    // The top-left pixel lands on (4, 2) and the picture swings clockwise
    // around it: its width runs down, its height to the left.
    Surface565 pic = Picture(3, 2, {A, B, C, D, E, F});
    Surface565 s = Screen();
    BlitRotated(s, pic, 4, 2, 3, 2, 64, 255, 0.0, 0.0, false);
    EXPECT_EQ(s.At(4, 2), A);
    EXPECT_EQ(s.At(4, 3), B);
    EXPECT_EQ(s.At(4, 4), C);
    EXPECT_EQ(s.At(3, 2), D);
    EXPECT_EQ(s.At(3, 4), F);
    EXPECT_EQ(Count(s, Bg), 64 - 6);
}

TEST(Raster, HalfTurnAndScaling) {
    Surface565 pic = Picture(2, 1, {A, B});
    Surface565 s = Screen();
    BlitRotated(s, pic, 4, 4, 4, 2, 128, 255, 0.5, 0.5, false);  // doubled, upside down
    for (int y = 4; y <= 5; ++y) {
        EXPECT_EQ(s.At(3, y), B);
        EXPECT_EQ(s.At(4, y), B);
        EXPECT_EQ(s.At(5, y), A);
        EXPECT_EQ(s.At(6, y), A);
    }
    EXPECT_EQ(Count(s, Bg), 64 - 8);
}

TEST(Raster, ClippingAtEveryEdge) {
    Surface565 pic = Picture(3, 3, {A, A, A, A, B, A, A, A, A});
    const int positions[][2] = {{-2, -2}, {7, 7}, {-2, 7}, {7, -2}, {-100, 3}, {3, 100}};
    for (const auto& p : positions) {
        Surface565 plain = Screen(), turned = Screen();
        platform::Blit(plain, pic, p[0], p[1], false);
        // A 3 x 3 picture centred on (x, y) covers x - 1 .. x + 1.
        BlitRotated(turned, pic, p[0] + 1, p[1] + 1, 3, 3, 0, 255, 0.5, 0.5, false);
        EXPECT_EQ(plain.pixels, turned.pixels) << p[0] << "," << p[1];
    }
    Surface565 corner = Screen();
    platform::Blit(corner, pic, -2, -2, false);
    EXPECT_EQ(corner.At(0, 0), A);  // the picture's bottom-right pixel
    EXPECT_EQ(Count(corner, Bg), 63);
}

TEST(Raster, ZeroOrNegativeSizeDrawsNothing) {
    Surface565 pic = Picture(2, 2, {A, B, C, D});
    const int sizes[][2] = {{0, 2}, {2, 0}, {0, 0}, {-3, 2}, {2, -3}};
    for (const auto& size : sizes) {
        Surface565 s = Screen();
        BlitRotated(s, pic, 4, 4, size[0], size[1], 0, 255, 0.5, 0.5, false);
        EXPECT_EQ(Count(s, Bg), 64) << size[0] << " x " << size[1];
    }
    Surface565 empty;
    Surface565 s = Screen();
    BlitRotated(s, empty, 4, 4, 5, 5, 0, 255, 0.5, 0.5, false);
    platform::Blit(s, empty, 4, 4, false);
    EXPECT_EQ(Count(s, Bg), 64);
}

namespace {

// Every surface pixel tested on its own against the turned picture: the
// plain form of the drawing rule, which the rasteriser's faster paths
// (unturned sprites, rows limited to the picture's span) must match exactly.
void PlainBlitRotated(platform::Surface565& dst, const platform::Surface565& src, int x, int y,
                      int width, int height, int angle, int alpha, double centreX, double centreY,
                      bool colourKey) {
    if (alpha <= 0 || width <= 0 || height <= 0) return;
    alpha = std::min(alpha, 255);
    const int a = ((angle % 256) + 256) % 256;
    double c = std::cos(a * (2.0 * M_PI / 256.0)), s = std::sin(a * (2.0 * M_PI / 256.0));
    if (a % 64 == 0) c = a == 0 ? 1 : a == 128 ? -1 : 0, s = a == 64 ? 1 : a == 192 ? -1 : 0;
    const double px = std::floor(width * centreX) + 0.5, py = std::floor(height * centreY) + 0.5;
    const double scaleX = double(src.width) / width, scaleY = double(src.height) / height;
    for (int dy = 0; dy < dst.height; ++dy)
        for (int dx = 0; dx < dst.width; ++dx) {
            const double rx = dx - x, ry = dy - y;
            const double u = rx * c + ry * s + px, v = -rx * s + ry * c + py;
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            const int sx = std::min(src.width - 1, static_cast<int>(u * scaleX));
            const int sy = std::min(src.height - 1, static_cast<int>(v * scaleY));
            const uint16_t p = src.At(sx, sy);
            if (colourKey && p == 0) continue;
            uint16_t& d = dst.pixels[static_cast<size_t>(dy) * dst.width + dx];
            if (alpha >= 255) {
                d = p;
                continue;
            }
            const int inv = 255 - alpha;
            const int r = (((p >> 11) & 31) * alpha + ((d >> 11) & 31) * inv) / 255;
            const int g = (((p >> 5) & 63) * alpha + ((d >> 5) & 63) * inv) / 255;
            const int b = ((p & 31) * alpha + (d & 31) * inv) / 255;
            d = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        }
}

// A picture with black holes for the colour key and no two pixels alike.
platform::Surface565 Numbered(int w, int h) {
    platform::Surface565 src;
    src.Resize(w, h);
    for (int i = 0; i < w * h; ++i)
        src.pixels[i] = i % 7 == 0 ? 0 : static_cast<uint16_t>(0x0821 + i * 523);
    return src;
}

platform::Surface565 Busy(int w, int h) {
    platform::Surface565 s;
    s.Resize(w, h);
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint16_t>(i * 97);
    return s;
}

// One BlitRotated call of the cases below.
struct Call {
    int x, y, width, height, angle, alpha;
    double centreX, centreY;
    bool key;
};

// The first surface pixel where the rasteriser and the plain rule differ, or
// that the rule changes outside the box the rasteriser says it may have
// changed (the backdrop copies back only that box), as text, or "" when
// they agree everywhere.
std::string Mismatch(const Surface565& src, int surfaceW, int surfaceH, const Call& c) {
    const Surface565 before = Busy(surfaceW, surfaceH);
    Surface565 fast = before, plain = before;
    const platform::Box box = BlitRotated(fast, src, c.x, c.y, c.width, c.height, c.angle, c.alpha,
                                          c.centreX, c.centreY, c.key);
    PlainBlitRotated(plain, src, c.x, c.y, c.width, c.height, c.angle, c.alpha, c.centreX,
                     c.centreY, c.key);
    for (int y = 0; y < surfaceH; ++y)
        for (int x = 0; x < surfaceW; ++x) {
            const auto At = [x, y] { return std::to_string(x) + "," + std::to_string(y); };
            if (fast.At(x, y) != plain.At(x, y)) return "pixel " + At();
            const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
            if (!inside && plain.At(x, y) != before.At(x, y))
                return "pixel " + At() + " outside the box";
        }
    return "";
}

}  // namespace

TEST(Raster, EveryPathDrawsThePixelsOfThePlainRule) {
    // Each way through the rasteriser, with and without colour key and
    // blending, against the plain rule: rows cut to the picture's span,
    // coordinates stepped in fixed point, the unturned and quarter-turned
    // tables, the straight copy at natural size, the vector blend of spans
    // longer than eight pixels and the short tails.
    const Surface565 src = Numbered(13, 9);
    const Call calls[] = {
        {20, 15, 13, 9, 0, 255, 0.5, 0.5, false},    // natural size, straight copy
        {20, 15, 13, 9, 0, 255, 0.5, 0.5, true},     // straight, colour key
        {20, 15, 13, 9, 0, 77, 0.5, 0.5, true},      // straight, blended
        {-5, -3, 13, 9, 0, 200, 0.0, 0.0, false},    // straight, clipped
        {20, 15, 13, 9, 0, 160, 0.7, 0.2, true},     // straight, pivot off the middle
        {46, 2, 13, 9, 0, 255, 1.4, -0.3, false},    // straight, pivot outside the picture
        {25, 14, 31, 17, 0, 255, 0.5, 0.5, true},    // enlarged
        {25, 14, 7, 5, 0, 140, 0.5, 0.5, false},     // shrunk
        {25, 14, 31, 17, 128, 255, 0.5, 0.5, true},  // half turn
        {25, 14, 30, 20, 64, 255, 0.5, 0.5, false},  // quarter turns
        {25, 14, 30, 20, 192, 90, 0.7, 0.8, true},
        {25, 14, 39, 26, 11, 255, 0.5, 0.5, false},  // turned, copied
        {25, 14, 39, 26, 11, 255, 0.5, 0.5, true},   // turned, keyed
        {25, 14, 39, 26, 11, 99, 0.5, 0.5, false},   // turned, blended
        {25, 14, 39, 26, -99, 180, 0.5, 0.5, true},  // turned, blended and keyed
        {25, 14, 26, 18, 32, 255, 0.5, 0.5, false},  // 45 degrees: pixel edges met exactly
        {25, 14, 26, 26, 96, 130, 0.5, 0.5, true},
        {25, 14, 26, 18, 224, 255, 0.0, 0.0, true},
        {45, 28, 40, 40, 200, 255, 0.5, 0.5, false},  // cut at the surface's corner
        {2, 3, 40, 33, 1, 255, 0.5, 0.5, false},      // nearly unturned
        {25, 14, 1, 33, 70, 255, 0.5, 0.5, false},    // one pixel wide
        {25, 14, 2, 1, 5, 255, 0.5, 0.5, true},
    };
    for (const Call& c : calls)
        EXPECT_EQ(Mismatch(src, 50, 30, c), "")
            << "angle " << c.angle << ", " << c.width << " x " << c.height << " at " << c.x << ","
            << c.y << ", alpha " << c.alpha << (c.key ? ", keyed" : "");
    // Turns by odd multiples of 45 degrees, where the turned coordinates meet
    // source pixel edges exactly and fixed point alone would pick the
    // neighbour.
    const struct {
        int w, h;
        Call call;
    } ties[] = {
        {6, 6, {15, 6, 19, 16, 224, 255, 0.5, 0.5, false}},
        {7, 2, {27, 21, 24, 1, 32, 255, 0.5, 0.5, false}},
        {3, 8, {4, 2, 26, 17, 160, 255, 0.5, 0.5, false}},
        {4, 6, {24, 12, 7, 17, 96, 255, 0.5, 0.5, true}},
        {3, 8, {4, 2, 26, 17, 160, 120, 0.5, 0.5, false}},
    };
    for (const auto& t : ties) {
        Surface565 small;
        small.Resize(t.w, t.h);
        for (int i = 0; i < t.w * t.h; ++i)
            small.pixels[i] = static_cast<uint16_t>(0x0821 + i * 523);
        EXPECT_EQ(Mismatch(small, 40, 40, t.call), "")
            << t.w << " x " << t.h << " drawn " << t.call.width << " x " << t.call.height
            << " at angle " << t.call.angle;
    }
    // A keyed picture with a black band wider than sixteen pixels, blended at
    // natural size, enlarged and turned: the band leaves the surface alone
    // and the pixels beside it are blended.
    Surface565 banded = Numbered(21, 3);
    std::fill(banded.pixels.begin() + 21, banded.pixels.begin() + 42, 0);
    const Call bands[] = {
        {25, 15, 21, 3, 0, 120, 0.5, 0.5, true},
        {25, 15, 42, 9, 0, 120, 0.5, 0.5, true},
        {25, 15, 42, 9, 64, 200, 0.5, 0.5, true},
        {25, 15, 42, 9, 7, 120, 0.5, 0.5, true},
    };
    for (const Call& c : bands)
        EXPECT_EQ(Mismatch(banded, 50, 30, c), "")
            << "banded, angle " << c.angle << ", " << c.width << " x " << c.height;
    // Seeded random calls of every kind.
    std::mt19937 random(5);
    for (int n = 0; n < 400; ++n) {
        const Call c{int(random() % 90) - 20,
                     int(random() % 70) - 20,
                     int(1 + random() % 40),
                     int(1 + random() % 40),
                     n % 4 == 0   ? 0
                     : n % 4 == 1 ? 64 * int(n / 4 % 4)
                                  : int(random() % 600) - 300,
                     n % 3 == 0 ? 255 : int(random() % 300),
                     n % 5 == 0 ? 0.7 : 0.5,
                     n % 5 == 0 ? 0.8 : 0.5,
                     n % 2 == 0};
        ASSERT_EQ(Mismatch(src, 50, 30, c), "")
            << "case " << n << ": angle " << c.angle << ", " << c.width << " x " << c.height
            << " at " << c.x << ", " << c.y;
    }
}

TEST(Raster, PicturesTooLargeForTheFastPathsFollowTheRuleToo) {
    // A picture squeezed into one column (its source coordinates reach too far
    // for the fixed point), and a surface wider than the row buffers.
    const Surface565 tall = Numbered(3000, 2);
    EXPECT_EQ(Mismatch(tall, 40, 40, {20, 20, 1, 30, 20, 255, 0.5, 0.5, false}), "");
    const Surface565 src = Numbered(13, 9);
    EXPECT_EQ(Mismatch(src, 2100, 12, {1050, 6, 2080, 9, 0, 255, 0.5, 0.5, true}), "");
    EXPECT_EQ(Mismatch(src, 2100, 12, {1050, 6, 2080, 9, 1, 120, 0.5, 0.5, true}), "");
}

TEST(Raster, TurnedPicturesMatchAnExactReferenceAwayFromTies) {
    // The rule in long double, with an exact scale: a surface pixel whose
    // coordinates lie within 1e-9 of a source pixel's edge is a tie, which
    // either side may take; every other pixel must match.
    const Surface565 src = Numbered(17, 11);
    std::mt19937 random(9);
    long compared = 0;
    for (int n = 0; n < 300; ++n) {
        const int width = 1 + random() % 60, height = 1 + random() % 60;
        const int angle = int(random() % 256), x = int(random() % 60), y = int(random() % 50);
        Surface565 fast = Busy(60, 50);
        const Surface565 before = fast;
        BlitRotated(fast, src, x, y, width, height, angle, 255, 0.5, 0.5, false);
        long double c = cosl(angle * (2.0L * M_PIl / 256)), s = sinl(angle * (2.0L * M_PIl / 256));
        if (angle % 64 == 0)
            c = angle == 0 ? 1 : angle == 128 ? -1 : 0, s = angle == 64 ? 1 : angle == 192 ? -1 : 0;
        const long double px = width / 2 + 0.5L, py = height / 2 + 0.5L;
        auto tie = [](long double t) { return std::fabs(t - std::round(t)) < 1e-9L; };
        for (int dy = 0; dy < 50; ++dy)
            for (int dx = 0; dx < 60; ++dx) {
                const long double rx = dx - x, ry = dy - y;
                const long double u = rx * c + ry * s + px, v = -rx * s + ry * c + py;
                const long double tu = u * src.width / width, tv = v * src.height / height;
                if (tie(u) || tie(v) || tie(tu) || tie(tv)) continue;
                const bool inside = u >= 0 && v >= 0 && u < width && v < height;
                const uint16_t expected =
                    inside ? src.At(static_cast<int>(tu), static_cast<int>(tv)) : before.At(dx, dy);
                ASSERT_EQ(fast.At(dx, dy), expected)
                    << "angle " << angle << ", " << width << " x " << height << " at " << x << ","
                    << y << ": pixel " << dx << "," << dy;
                ++compared;
            }
    }
    EXPECT_GT(compared, 300 * 60 * 50 * 9 / 10);  // ties are rare
}

TEST(Raster, KeyedBlitSkipsBlackAtEveryPlaceInARow) {
    // Rows long enough for the eight-pixel steps and their tails, at every
    // clipping offset.
    const Surface565 src = Numbered(21, 3);
    for (int x = -22; x <= 30; ++x) {
        Surface565 fast = Busy(30, 5), plain = fast;
        platform::Blit(fast, src, x, 1, true);
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 21; ++sx)
                if (x + sx >= 0 && x + sx < 30 && src.At(sx, sy) != 0)
                    plain.pixels[static_cast<size_t>(1 + sy) * 30 + x + sx] = src.At(sx, sy);
        ASSERT_EQ(fast.pixels, plain.pixels) << "at x = " << x;
    }
}

TEST(Raster, TextMaskBlendsEachChannelInEightBits) {
    // Every coverage value over varied surface pixels, through the eight-pixel
    // steps and the tails, against the blend written out: each channel
    // widened as From565 does, (colour * a + screen * (255 - a)) / 255, and
    // narrowed as To565 does.
    constexpr int kW = 21, kH = 13;
    uint8_t mask[kW * kH];
    for (int i = 0; i < kW * kH; ++i) mask[i] = static_cast<uint8_t>(i * 37 % 256);
    for (int i = 0; i < kW; ++i) mask[i] = 0, mask[kW + i] = 255;  // an empty and a full row
    for (const uint32_t rgb : {0xFFFF00u, 0x000000u, 0x12AB7Fu}) {
        for (const int x : {-3, 0, 5, 14}) {
            Surface565 fast = Busy(28, 16), plain = fast;
            platform::BlendMask(fast, mask, kW, kH, kW, x, 2, rgb);
            for (int my = 0; my < kH; ++my)
                for (int mx = 0; mx < kW; ++mx) {
                    const int dx = x + mx, dy = 2 + my;
                    if (dx < 0 || dx >= 28) continue;
                    const int a = mask[my * kW + mx];
                    uint16_t& d = plain.pixels[static_cast<size_t>(dy) * 28 + dx];
                    const uint32_t old = platform::From565(d);
                    uint32_t out = 0;
                    for (int shift : {16, 8, 0})
                        out |= ((((rgb >> shift) & 255) * a + ((old >> shift) & 255) * (255 - a)) /
                                255)
                               << shift;
                    d = To565(out);
                }
            ASSERT_EQ(fast.pixels, plain.pixels) << std::hex << rgb << std::dec << " at x = " << x;
        }
    }
}

TEST(Raster, MasksBlendedInOnePassAsOneAfterAnother) {
    // Three masks of one box, in three colours, at every clipping offset
    // and through the eight-pixel steps and the tails: the same pixels as
    // three BlendMask calls in turn.
    constexpr int kW = 19, kH = 7, kCount = 3;
    uint8_t masks[kCount * kW * kH];
    for (int i = 0; i < kCount * kW * kH; ++i)
        masks[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : i % 11 == 0 ? 255 : i * 53 % 256);
    const uint32_t colours[kCount] = {0x000000, 0xFFFF00, 0x3C71E2};
    for (int x = -20; x <= 30; ++x) {
        Surface565 once = Busy(30, 12), apart = once;
        platform::BlendMasks(once, masks, kCount, kW * kH, kW, kH, kW, x, x % 7 - 2, colours);
        for (int k = 0; k < kCount; ++k)
            platform::BlendMask(apart, masks + k * kW * kH, kW, kH, kW, x, x % 7 - 2, colours[k]);
        ASSERT_EQ(once.pixels, apart.pixels) << "at x = " << x;
    }
}

TEST(Raster, MasksBlendedOverTheirRowsInkedPartsAsOneAfterAnother) {
    // Three masks of one box, each row inked in a part of its own (some rows
    // not at all), at every clipping offset and through the sixteen-pixel
    // steps and the tails: the same pixels as three BlendMask calls in turn.
    constexpr int kW = 37, kH = 7, kCount = 3;
    constexpr size_t kPlane = kW * kH + 3;  // masks need not lie back to back
    std::vector<uint8_t> masks(kCount * kPlane + 15, 0);
    platform::Span spans[kCount * kH];
    for (int k = 0; k < kCount; ++k)
        for (int row = 0; row < kH; ++row) {
            const int from = (k * 7 + row * 5) % 20, to = row == 3 ? from : kW - (k + row) % 9;
            spans[k * kH + row] = {static_cast<int16_t>(from), static_cast<int16_t>(to)};
            for (int col = from; col < to; ++col) {
                const int n = k * kW * kH + row * kW + col;
                masks[k * kPlane + row * kW + col] = static_cast<uint8_t>(n % 5 == 0    ? 0
                                                                          : n % 11 == 0 ? 255
                                                                                        : n * 53);
            }
        }
    for (const uint32_t rgb : {0x000000u, 0x3CF1E2u}) {
        for (int x = -40; x <= 45; ++x) {
            Surface565 once = Busy(45, 12), apart = once;
            const int y = x % 7 - 2;
            platform::BlendLayers(once, masks.data(), kCount, kPlane, kW, kH, x, y, spans, rgb);
            for (int k = 0; k < kCount; ++k)
                platform::BlendMask(apart, &masks[k * kPlane], kW, kH, kW, x, y, rgb);
            ASSERT_EQ(once.pixels, apart.pixels) << std::hex << rgb << std::dec << " at x = " << x;
        }
    }
}

#ifdef OBRANA_RASTER_DRAWS_V3
TEST(Raster, ProcessorsWithFusedMultiplyAddDrawTheSamePixels) {
    // The rasteriser built for x86-64-v3 (AVX2, FMA) draws the seeded list
    // frame for frame as this build does.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") ||
        !__builtin_cpu_supports("bmi2"))
        GTEST_SKIP() << "this processor cannot run x86-64-v3 code";
    const std::vector<uint64_t> here = raster_draws::DrawFrames();
    FILE* pipe = popen(OBRANA_RASTER_DRAWS_V3, "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint64_t> there;
    char line[64];
    while (std::fgets(line, sizeof line, pipe)) there.push_back(std::strtoull(line, nullptr, 16));
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_EQ(there.size(), here.size());
    for (size_t f = 0; f < here.size(); ++f) ASSERT_EQ(there[f], here[f]) << "frame " << f;
}
#endif
