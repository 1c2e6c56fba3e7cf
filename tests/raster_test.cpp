// The rasteriser against small fixtures: colour key, alpha, turning,
// scaling, clipping and zero sizes.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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

}  // namespace

TEST(Raster, FastPathsDrawThePixelsOfThePlainRule) {
    // A picture with black holes for the colour key and no two pixels alike.
    platform::Surface565 src;
    src.Resize(13, 9);
    for (int i = 0; i < 13 * 9; ++i)
        src.pixels[i] = i % 7 == 0 ? 0 : static_cast<uint16_t>(i * 523);
    std::mt19937 random(5);
    for (int n = 0; n < 400; ++n) {
        const int angle = n % 4 == 0   ? 0
                          : n % 4 == 1 ? 64 * (n / 4 % 4)
                                       : int(random() % 600) - 300;
        const int width = 1 + random() % 40, height = 1 + random() % 40;
        const int x = int(random() % 90) - 20, y = int(random() % 70) - 20;
        const int alpha = n % 3 == 0 ? 255 : int(random() % 300);
        const double centreX = n % 5 == 0 ? 0.7 : 0.5, centreY = n % 5 == 0 ? 0.8 : 0.5;
        const bool key = n % 2 == 0;
        platform::Surface565 fast, plain;
        fast.Resize(50, 30);
        for (size_t i = 0; i < fast.pixels.size(); ++i)
            fast.pixels[i] = static_cast<uint16_t>(i * 97);
        plain = fast;
        platform::BlitRotated(fast, src, x, y, width, height, angle, alpha, centreX, centreY, key);
        PlainBlitRotated(plain, src, x, y, width, height, angle, alpha, centreX, centreY, key);
        ASSERT_EQ(fast.pixels, plain.pixels) << "case " << n << ": angle " << angle << ", " << width
                                             << " x " << height << " at " << x << ", " << y;
    }
}
