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

namespace {

// A sprite's source pixel for a surface point, or -1 where the point lies
// outside the drawn picture. One formula serves every path below, so the
// fast paths draw exactly the pixels of the general one.
struct Sampler {
    const Surface565& src;
    int width, height;  // drawn size
    double c, s;        // cosine and sine of the angle
    double px, py;      // pivot in the drawn picture
    double scaleX, scaleY;

    // Turns the surface point (rx, ry), relative to (x, y), back into the
    // drawn picture.
    bool Picture(double rx, double ry, double& u, double& v) const {
        u = rx * c + ry * s + px;
        v = -rx * s + ry * c + py;
        return !(u < 0 || v < 0 || u >= width || v >= height);
    }
    int Column(double u) const { return std::min(src.width - 1, static_cast<int>(u * scaleX)); }
    int Row(double v) const { return std::min(src.height - 1, static_cast<int>(v * scaleY)); }
};

inline void Put(uint16_t& d, uint16_t p, int alpha, bool colourKey) {
    if (colourKey && p == 0) return;
    d = alpha >= 255 ? p : Blend565(p, d, alpha);
}

// The range lo <= r < hi of r for which 0 <= a + r * k < limit, widened by a
// pixel on each side so that rounding never loses a pixel: the exact test of
// Sampler::Picture still decides each one.
void SpanOf(double a, double k, double limit, double& lo, double& hi) {
    if (k == 0) {
        if (a < 0 || a >= limit) lo = 1, hi = 0;
        return;
    }
    double r0 = (0 - a) / k, r1 = (limit - a) / k;
    if (r0 > r1) std::swap(r0, r1);
    lo = std::max(lo, r0 - 1);
    hi = std::min(hi, r1 + 1);
}

}  // namespace

void BlitRotated(Surface565& dst, const Surface565& src, int x, int y, int width, int height,
                 int angle, int alpha, double centreX, double centreY, bool colourKey) {
    if (alpha <= 0 || width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return;
    if (alpha > 255) alpha = 255;
    Sampler sample{src, width, height, 0, 0, 0, 0, 0, 0};
    AngleCosSin(angle, sample.c, sample.s);
    const double c = sample.c, s = sample.s;
    // Surface pixels are addressed by their centres at whole coordinates, so
    // (x, y) is the middle of surface pixel (x, y). The pivot is the middle of
    // the drawn picture's pixel at (width * centreX, height * centreY),
    // truncated: a centred picture of odd width sits symmetrically on x, one
    // of even width covers x - width / 2 .. x + width / 2 - 1, and a pivot of
    // (0, 0) puts the top-left pixel on (x, y).
    sample.px = std::floor(width * centreX) + 0.5;
    sample.py = std::floor(height * centreY) + 0.5;
    sample.scaleX = static_cast<double>(src.width) / width;
    sample.scaleY = static_cast<double>(src.height) / height;

    // Bounding box of the turned rectangle on the surface.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {
        {0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
    for (const auto& k : corners) {
        double u = k[0] - sample.px, v = k[1] - sample.py;
        double sx = x + u * c - v * s, sy = y + u * s + v * c;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int x1 = std::min(dst.width, static_cast<int>(std::ceil(maxX)) + 1);
    const int y1 = std::min(dst.height, static_cast<int>(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    // Unturned (c = 1, s = 0 exactly), u = rx + px and v = ry + py: the
    // source column depends on the surface column alone and the source row
    // on the surface row alone, so each is looked up once.
    constexpr int kMaxColumns = 2048;
    if (c == 1 && s == 0 && x1 - x0 <= kMaxColumns) {
        int columns[kMaxColumns];
        int first = x1, last = x0;  // the surface columns inside the picture
        for (int dx = x0; dx < x1; ++dx) {
            const double u = (dx - x) + sample.px;
            if (u < 0 || u >= width) continue;
            columns[dx - x0] = sample.Column(u);
            first = std::min(first, dx);
            last = dx + 1;
        }
        for (int dy = y0; dy < y1 && first < last; ++dy) {
            const double v = (dy - y) + sample.py;
            if (v < 0 || v >= height) continue;
            const uint16_t* srcRow = &src.pixels[static_cast<size_t>(sample.Row(v)) * src.width];
            uint16_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width];
            for (int dx = first; dx < last; ++dx)
                Put(row[dx], srcRow[columns[dx - x0]], alpha, colourKey);
        }
        return;
    }

    for (int dy = y0; dy < y1; ++dy) {
        const double ry = dy - y;
        // Only the columns near the turned picture's span on this row are
        // tested: u and v are straight lines along the row.
        double lo = x0 - x, hi = x1 - x;
        SpanOf(ry * s + sample.px, c, width, lo, hi);
        SpanOf(ry * c + sample.py, -s, height, lo, hi);
        if (lo >= hi) continue;
        const int from = std::max(x0, x + static_cast<int>(std::floor(lo)));
        const int to = std::min(x1, x + static_cast<int>(std::ceil(hi)) + 1);
        uint16_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width];
        for (int dx = from; dx < to; ++dx) {
            double u, v;
            if (!sample.Picture(dx - x, ry, u, v)) continue;
            Put(row[dx],
                src.pixels[static_cast<size_t>(sample.Row(v)) * src.width + sample.Column(u)],
                alpha, colourKey);
        }
    }
}

void BlendMask(Surface565& dst, const uint8_t* mask, int width, int height, int pitch, int x, int y,
               uint32_t rgb) {
    const int cr = (rgb >> 16) & 255, cg = (rgb >> 8) & 255, cb = rgb & 255;
    // Full coverage blends to the colour itself: most of a glyph's inside.
    const uint16_t solid = To565(rgb);
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        const uint8_t* m = mask + static_cast<size_t>(dy - y) * pitch + (x0 - x);
        uint16_t* d = &dst.pixels[static_cast<size_t>(dy) * dst.width + x0];
        for (int dx = x0; dx < x1; ++dx, ++m, ++d) {
            int a = *m;
            if (a == 0) continue;
            if (a == 255) {
                *d = solid;
                continue;
            }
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
