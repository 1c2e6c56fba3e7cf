#include "platform/raster.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One 565 pixel blended over another, channel by channel.
inline uint16_t Blend565(uint16_t s, uint16_t d, int alpha) {
    int inv = 255 - alpha;
    int r = (((s >> 11) & 31) * alpha + ((d >> 11) & 31) * inv) / 255;
    int g = (((s >> 5) & 63) * alpha + ((d >> 5) & 63) * inv) / 255;
    int b = ((s & 31) * alpha + (d & 31) * inv) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Cosine and sine of an angle in 256ths of a turn; the quarter turns are
// exact so that turned sprites land on whole pixels.
void AngleCosSin(int angle, double& c, double& s) {
    int a = ((angle % 256) + 256) % 256;
    switch (a) {
        case 0:
            c = 1;
            s = 0;
            return;
        case 64:
            c = 0;
            s = 1;
            return;
        case 128:
            c = -1;
            s = 0;
            return;
        case 192:
            c = 0;
            s = -1;
            return;
        default:
            break;
    }
    double t = a * (2.0 * M_PI / 256.0);
    c = std::cos(t);
    s = std::sin(t);
}

}  // namespace

void Fill(Surface565& dst, uint16_t colour) {
    std::fill(dst.pixels.begin(), dst.pixels.end(), colour);
}

void FillRect(Surface565& dst, int x, int y, int width, int height, uint16_t colour) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        uint16_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width];
        std::fill(row + x0, row + x1, colour);
    }
}

void Blit(Surface565& dst, const Surface565& src, int x, int y, bool colourKey) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + src.width), y1 = std::min(dst.height, y + src.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        const uint16_t* s = &src.pixels[static_cast<size_t>(dy - y) * src.width + (x0 - x)];
        uint16_t* d = &dst.pixels[static_cast<size_t>(dy) * dst.width + x0];
        if (!colourKey) {
            std::copy(s, s + (x1 - x0), d);
            continue;
        }
        for (int dx = x0; dx < x1; ++dx, ++s, ++d)
            if (*s != 0) *d = *s;
    }
}

void BlitRotated(Surface565& dst, const Surface565& src, int x, int y, int width, int height,
                 int angle, int alpha, double centreX, double centreY, bool colourKey) {
    if (alpha <= 0 || width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return;
    if (alpha > 255) alpha = 255;
    double c, s;
    AngleCosSin(angle, c, s);
    // Surface pixels are addressed by their centres at whole coordinates, so
    // (x, y) is the middle of surface pixel (x, y). The pivot is the middle of
    // the drawn picture's pixel at (width * centreX, height * centreY),
    // truncated: a centred picture of odd width sits symmetrically on x, one
    // of even width covers x - width / 2 .. x + width / 2 - 1, and a pivot of
    // (0, 0) puts the top-left pixel on (x, y).
    const double px = std::floor(width * centreX) + 0.5;
    const double py = std::floor(height * centreY) + 0.5;

    // Bounding box of the turned rectangle on the surface.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {
        {0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
    for (const auto& k : corners) {
        double u = k[0] - px, v = k[1] - py;
        double sx = x + u * c - v * s, sy = y + u * s + v * c;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    int x1 = std::min(dst.width, static_cast<int>(std::ceil(maxX)) + 1);
    int y1 = std::min(dst.height, static_cast<int>(std::ceil(maxY)) + 1);
    const double scaleX = static_cast<double>(src.width) / width;
    const double scaleY = static_cast<double>(src.height) / height;

    for (int dy = y0; dy < y1; ++dy) {
        const double ry = dy - y;
        uint16_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width];
        for (int dx = x0; dx < x1; ++dx) {
            const double rx = dx - x;
            // Turn the surface point back into the drawn picture.
            double u = rx * c + ry * s + px;
            double v = -rx * s + ry * c + py;
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            int sx = std::min(src.width - 1, static_cast<int>(u * scaleX));
            int sy = std::min(src.height - 1, static_cast<int>(v * scaleY));
            uint16_t p = src.pixels[static_cast<size_t>(sy) * src.width + sx];
            if (colourKey && p == 0) continue;
            row[dx] = alpha >= 255 ? p : Blend565(p, row[dx], alpha);
        }
    }
}

void BlendMask(Surface565& dst, const uint8_t* mask, int width, int height, int pitch, int x, int y,
               uint32_t rgb) {
    const int cr = (rgb >> 16) & 255, cg = (rgb >> 8) & 255, cb = rgb & 255;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        const uint8_t* m = mask + static_cast<size_t>(dy - y) * pitch + (x0 - x);
        uint16_t* d = &dst.pixels[static_cast<size_t>(dy) * dst.width + x0];
        for (int dx = x0; dx < x1; ++dx, ++m, ++d) {
            int a = *m;
            if (a == 0) continue;
            uint32_t old = From565(*d);
            int r = (cr * a + static_cast<int>((old >> 16) & 255) * (255 - a)) / 255;
            int g = (cg * a + static_cast<int>((old >> 8) & 255) * (255 - a)) / 255;
            int b = (cb * a + static_cast<int>(old & 255) * (255 - a)) / 255;
            *d = To565((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                       static_cast<uint32_t>(b));
        }
    }
}

}  // namespace platform
