// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/raster.h"

#include <algorithm>
#include <cmath>

namespace ag {

// Paints pictures in floating point. Shapes write coverage into a Mask that holds ss by ss samples
// per final pixel, and the mask filters return new masks. A Canvas of the same sample size takes
// colour through those masks, and downsample or resample then averages its samples into an Image.
// Masks and canvases are matched by sample index without a check, so those used together must
// share width, height and ss. Lower-case coordinates are in final pixels, while X, Y, W and H
// count samples.
Col hex(uint32_t rgb) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
            float(rgb & 255) / 255.f};
}
// t is not clamped: 0 gives a, 1 gives b, and values beyond that range extrapolate past the two
// colours.
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col operator*(Col c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Col operator+(Col a, Col b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Col operator*(Col a, Col b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// The clamp keeps the result flat at 0 before e0 and at 1 after e1. The two edges must differ,
// since their difference is the divisor.
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Rng::Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
    // The shifts and xors in next() turn zero into zero, so a zero state would yield nothing but
    // zeros.
    if (s_ == 0) s_ = 1;
    // Four outputs are thrown away to spread the seed's bits through the state before a caller
    // draws.
    for (int i = 0; i < 4; ++i) next();
}
uint32_t Rng::next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return uint32_t((s_ * 0x2545F4914F6CDD1Dull) >> 32);
}
// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216, so
// rounding cannot bring it up to 1.
float Rng::uniform() {
    return float(next() >> 8) / 16777216.f;
}
float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}
// For n of zero or less the answer is 0 and no number is drawn, so the sequence does not advance.
int Rng::below(int n) {
    return n <= 0 ? 0 : int(next() % uint32_t(n));
}

static uint32_t hash2(int x, int y, uint32_t seed) {
    // The casts make the arithmetic unsigned, so negative lattice coordinates wrap around in a
    // defined way.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
static float hashF(int x, int y, uint32_t seed) {
    return float(hash2(x, y, seed) >> 8) / 16777216.f;
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, unlike a plain cast, keeps the cells continuous below zero: x = -0.25 lies in cell -1
    // with tx = 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Eases the weights so that their slope is zero at both cell borders, which avoids visible
    // creases along the lattice; 0.25 becomes about 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hashF(ix, iy, seed), b = hashF(ix + 1, iy, seed);
    float c = hashF(ix, iy + 1, seed), d = hashF(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// Sums octaves of rising frequency and divides by the total amplitude, so with a positive gain the
// result stays in the range of a single octave. Three octaves at gain 0.5 are divided by 1.75. At
// least one octave is needed, or the divisor is zero.
float fbm(float x, float y, uint32_t seed, int octaves, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        amp *= gain;
        // The factor slightly off 2 and the offset keep the lattice lines of successive octaves
        // from falling on top of each other.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
    }
    return sum / norm;
}

Cell cellNoise(float x, float y, uint32_t seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float f1 = 1e9f, f2 = 1e9f;
    // Each lattice cell holds one jittered point, so the nearest may lie in a neighbouring cell
    // and the surrounding 3 by 3 block is searched.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            float px = float(ix + i) + hashF(ix + i, iy + j, seed);
            // The changed seed makes the vertical jitter independent of the horizontal one;
            // otherwise the points would sit on the cells' diagonals.
            float py = float(iy + j) + hashF(ix + i, iy + j, seed + 77u);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < f1) {
                // The former nearest point becomes the second nearest, so this must come before f1
                // is overwritten.
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    return {f1, f2 - f1};
}

// ---------------------------------------------------------------- Mask

Mask::Mask(int w_, int h_, int ss_)
    : w(w_), h(h_), ss(ss_), W(w_ * ss_), H(h_ * ss_), v(size_t(W) * H, 0.f) {}

float Mask::get(float x, float y) const {
    int X = std::clamp(int(x * ss), 0, W - 1), Y = std::clamp(int(y * ss), 0, H - 1);
    return at(X, Y);
}

// Union keeps the larger value, so overlapping shapes do not add up. Cut caps the coverage at 1 -
// val: a sample at 0.9 cut with 0.3 becomes 0.7, and cutting with 1 erases it.
static void apply(float& d, Op op, float val) {
    switch (op) {
        case Op::Union:
            d = std::max(d, val);
            break;
        case Op::Cut:
            d = std::min(d, 1.f - val);
            break;
        case Op::Replace:
            d = val;
            break;
    }
}

// The box is rounded outwards and clipped to the mask, so a shape wholly outside draws nothing. It
// must enclose the shape, because samples beyond it are never asked. The test is yes or no; soft
// edges appear only when samples are averaged later.
void Mask::shape(float x0, float y0, float x1, float y1,
                 const std::function<bool(float, float)>& in, Op op, float val) {
    int X0 = std::max(0, int(std::floor(x0 * ss))), Y0 = std::max(0, int(std::floor(y0 * ss)));
    int X1 = std::min(W - 1, int(std::ceil(x1 * ss))),
        Y1 = std::min(H - 1, int(std::ceil(y1 * ss)));
    float inv = 1.f / float(ss);
    for (int Y = Y0; Y <= Y1; ++Y) {
        float y = (float(Y) + 0.5f) * inv;
        for (int X = X0; X <= X1; ++X) {
            float x = (float(X) + 0.5f) * inv;
            if (in(x, y)) apply(at(X, Y), op, val);
        }
    }
}

void Mask::circle(float cx, float cy, float r, Op op, float val) {
    shape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, op,
        val);
}

void Mask::ellipse(float cx, float cy, float rx, float ry, float angle, Op op, float val) {
    // The larger radius gives a box that holds the ellipse at any angle.
    float c = std::cos(angle), s = std::sin(angle), R = std::max(rx, ry);
    shape(
        cx - R, cy - R, cx + R, cy + R,
        [=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            // Turns the offset into the ellipse's own axes and scales each by its radius, which
            // reduces the test to a unit circle. Both radii must be non-zero.
            float u = (dx * c + dy * s) / rx, w2 = (-dx * s + dy * c) / ry;
            return u * u + w2 * w2 <= 1.f;
        },
        op, val);
}

// Uses the even-odd rule: a sample is inside if a ray from it crosses the outline an odd number of
// times. Where an outline overlaps itself, the doubly covered part therefore stays empty.
void Mask::polygon(const std::vector<Pt>& pts, Op op, float val) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    shape(
        x0, y0, x1, y1,
        [&](float x, float y) {
            bool inside = false;
            // j trails i by one and starts at the last point, so the outline closes without
            // repeating its first point.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Pt &a = pts[i], &b = pts[j];
                // The first comparison skips horizontal edges, so the division never meets equal
                // heights, and it counts a vertex shared by two edges consistently.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside;
        },
        op, val);
}

void Mask::line(float x0, float y0, float x1, float y1, float width, Op op, float val) {
    float r = width * 0.5f;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    shape(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float x, float y) {
            // Finds the nearest point on the segment; the clamp gives round ends. From (0,0) to
            // (10,0), a sample at (12,0) gets t = 1 and distance 2. A segment of zero length
            // becomes a dot.
            float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.f, 1.f) : 0;
            float px = x0 + dx * t - x, py = y0 + dy * t - y;
            return px * px + py * py <= r * r;
        },
        op, val);
}

// The round ends of neighbouring segments overlap at each joint, so bends show no gaps.
void Mask::polyline(const std::vector<Pt>& pts, float width, Op op, float val) {
    for (size_t i = 1; i < pts.size(); ++i)
        line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width, op, val);
    if (pts.size() == 1) circle(pts[0].x, pts[0].y, width * 0.5f, op, val);
}

// The left and top edges are included and the right and bottom ones are not, so rectangles that
// share an edge do not cover the same sample twice.
void Mask::rect(float x0, float y0, float x1, float y1, Op op, float val) {
    shape(
        x0, y0, x1, y1, [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; },
        op, val);
}

void Mask::roundRect(float x0, float y0, float x1, float y1, float r, Op op, float val) {
    shape(
        x0, y0, x1, y1,
        [=](float x, float y) {
            if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
            // Moves the sample to the nearest point of the rectangle inset by r; only in the
            // corners do both offsets count, which rounds them. r must not exceed half the shorter
            // side, as clamp needs its lower bound to be no greater than its upper.
            float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        },
        op, val);
}

void Mask::clear(float val) {
    std::fill(v.begin(), v.end(), val);
}

// Works sample by sample, so o must have the same dimensions as this mask.
void Mask::combine(const Mask& o, Op op) {
    for (size_t i = 0; i < v.size(); ++i) apply(v[i], op, o.v[i]);
}
void Mask::multiply(const Mask& o) {
    for (size_t i = 0; i < v.size(); ++i) v[i] *= o.v[i];
}
void Mask::invert() {
    for (auto& x : v) x = 1.f - x;
}

// Three passes of a running box average approximate a Gaussian.
static void boxPass(std::vector<float>& a, std::vector<float>& tmp, int W, int H, int r,
                    bool horizontal) {
    if (r <= 0) return;
    int n = horizontal ? W : H, lines = horizontal ? H : W;
    float inv = 1.f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            // Repeats the edge sample beyond the border, so a shape that touches the border does
            // not fade there.
            i = std::clamp(i, 0, n - 1);
            return horizontal ? size_t(l) * W + i : size_t(i) * W + l;
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += a[idx(i)];
        for (int i = 0; i < n; ++i) {
            // The results wait in tmp because the sliding window still has to subtract original
            // values it has passed. tmp must hold the longer side of the mask.
            tmp[i] = sum * inv;
            sum += a[idx(i + r + 1)] - a[idx(i - r)];
        }
        for (int i = 0; i < n; ++i) a[idx(i)] = tmp[i];
    }
}

Mask Mask::blurred(float radiusPx) const {
    Mask m = *this;
    // Converts pixels to a box radius in samples: 2 px at ss 4 gives 5. A radius that rounds to 0
    // returns an unchanged copy.
    int r = int(std::lround(radiusPx * float(ss) / 1.7f));
    std::vector<float> tmp(size_t(std::max(W, H)));
    for (int k = 0; k < 3; ++k) {
        boxPass(m.v, tmp, W, H, r, true);
        boxPass(m.v, tmp, W, H, r, false);
    }
    return m;
}

// Blurring leaves about 0.5 at a straight edge, and the low threshold lifts that and fainter
// values outside it towards 1, so the shape grows with a soft rim.
Mask Mask::dilated(float radiusPx) const {
    Mask m = blurred(radiusPx * 0.7f);
    for (auto& x : m.v) x = smoothstep(0.04f, 0.16f, x);
    return m;
}

// The mirror of dilated: the high threshold drops the edge's 0.5 to 0, leaving only samples deep
// inside.
Mask Mask::eroded(float radiusPx) const {
    Mask m = blurred(radiusPx * 0.7f);
    for (auto& x : m.v) x = smoothstep(0.84f, 0.96f, x);
    return m;
}

Mask Mask::shifted(float dx, float dy) const {
    Mask m(w, h, ss);
    int DX = int(std::lround(dx * ss)), DY = int(std::lround(dy * ss));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            int sx = X - DX, sy = Y - DY;
            // Samples whose source lies outside the mask keep the new mask's 0.
            if (sx >= 0 && sy >= 0 && sx < W && sy < H) m.at(X, Y) = at(sx, sy);
        }
    return m;
}

// ---------------------------------------------------------------- Relief

Relief::Relief(const Mask& m, float blurPx, float depth) : hm_(m.blurred(blurPx)), depth_(depth) {}

float Relief::lightAt(int X, int Y) const {
    int W = hm_.W, H = hm_.H;
    int xa = std::max(0, X - 1), xb = std::min(W - 1, X + 1);
    int ya = std::max(0, Y - 1), yb = std::min(H - 1, Y + 1);
    // The neighbours are two samples apart, so half the difference times ss is the slope per final
    // pixel, whatever the supersampling.
    float gx = (hm_.at(xb, Y) - hm_.at(xa, Y)) * float(hm_.ss) * 0.5f;
    float gy = (hm_.at(X, yb) - hm_.at(X, ya)) * float(hm_.ss) * 0.5f;
    // Surface normal (-gx, -gy, 1/depth); light from the upper left and above.
    float nx = -gx * depth_, ny = -gy * depth_, nz = 1.f;
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    float d = (nx * lx + ny * ly + nz * lz) / len;
    // Flat ground gives d = lz, so the division brings it to 1. Slopes facing the light reach
    // about 1.9, and those turned away stop at 0.
    return std::max(0.f, d / lz);
}

float Relief::light(float x, float y) const {
    int X = std::clamp(int(x * hm_.ss), 0, hm_.W - 1),
        Y = std::clamp(int(y * hm_.ss), 0, hm_.H - 1);
    return lightAt(X, Y);
}

// ---------------------------------------------------------------- Canvas

Canvas::Canvas(int w_, int h_, int ss_)
    : w(w_), h(h_), ss(ss_), W(w_ * ss_), H(h_ * ss_), p(size_t(W) * H) {}

// Hands over the sample index together with the sample's centre in final pixels, so a shader's
// pattern keeps its scale when ss changes.
template <class F>
static void forSamples(const Canvas& c, F f) {
    float inv = 1.f / float(c.ss);
    for (int Y = 0; Y < c.H; ++Y) {
        float y = (float(Y) + 0.5f) * inv;
        for (int X = 0; X < c.W; ++X) f(X, Y, (float(X) + 0.5f) * inv, y);
    }
}

void Canvas::fill(const Shader& s) {
    forSamples(*this, [&](int X, int Y, float x, float y) {
        Col c = s(x, y);
        at(X, Y) = {c.r, c.g, c.b, 1.f};
    });
}
void Canvas::fill(Col c) {
    for (auto& q : p) q = {c.r, c.g, c.b, 1.f};
}

void Canvas::paint(const Mask& m, const Shader& s, float opacity) {
    forSamples(*this, [&](int X, int Y, float x, float y) {
        float a = m.at(X, Y) * opacity;
        if (a <= 0) return;
        a = std::min(a, 1.f);
        Col c = s(x, y);
        Px& d = at(X, Y);
        // The shader's colour is straight and is multiplied by a here, while the canvas is already
        // premultiplied. White at a = 0.5 over opaque black gives 0.5, with alpha still 1.
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    });
}
void Canvas::paint(const Mask& m, Col c, float opacity) {
    paint(
        m, [c](float, float) { return c; }, opacity);
}

void Canvas::add(const Mask& m, const Shader& s, float opacity) {
    forSamples(*this, [&](int X, int Y, float x, float y) {
        float a = m.at(X, Y) * opacity;
        if (a <= 0) return;
        Col c = s(x, y);
        Px& d = at(X, Y);
        d.r += c.r * a;
        d.g += c.g * a;
        d.b += c.b * a;
        // Alpha rises with the brightest channel, so light added on an empty canvas remains
        // visible. The colour channels themselves are not capped.
        d.a = std::min(1.f, d.a + a * std::max({c.r, c.g, c.b}));
    });
}

void Canvas::glow(float cx, float cy, float r, Col c, float strength) {
    int X0 = std::max(0, int((cx - r) * ss)), X1 = std::min(W - 1, int((cx + r) * ss));
    int Y0 = std::max(0, int((cy - r) * ss)), Y1 = std::min(H - 1, int((cy + r) * ss));
    float inv = 1.f / float(ss);
    for (int Y = Y0; Y <= Y1; ++Y)
        for (int X = X0; X <= X1; ++X) {
            float x = (float(X) + 0.5f) * inv - cx, y = (float(Y) + 0.5f) * inv - cy;
            float d = std::sqrt(x * x + y * y) / r;
            if (d >= 1) continue;
            // Falls off with the square of the remaining distance: a quarter of the strength at
            // half the radius, and zero at the rim.
            float k = (1 - d) * (1 - d) * strength;
            Px& q = at(X, Y);
            q.r += c.r * k;
            q.g += c.g * k;
            q.b += c.b * k;
            q.a = std::min(1.f, q.a + k * std::max({c.r, c.g, c.b}));
        }
}

void Canvas::shade(const Mask& m, const std::function<float(float, float)>& f) {
    forSamples(*this, [&](int X, int Y, float x, float y) {
        float a = m.at(X, Y);
        if (a <= 0) return;
        // Partial coverage moves the factor back towards 1: a shader value of 0.6 at coverage 0.5
        // multiplies by 0.8.
        float k = lerp(1.f, f(x, y), a);
        Px& d = at(X, Y);
        d.r *= k;
        d.g *= k;
        d.b *= k;
    });
}

Mask Canvas::alphaMask() const {
    Mask m(w, h, ss);
    for (size_t i = 0; i < p.size(); ++i) m.v[i] = std::min(1.f, p[i].a);
    return m;
}

void Canvas::outline(Col c, float widthPx) {
    Mask a = alphaMask();
    Mask grown = a.dilated(widthPx);
    for (size_t i = 0; i < p.size(); ++i) {
        float o = grown.v[i];
        Px& d = p[i];
        // Fills only what the drawing leaves uncovered: at alpha 0.75 a full outline adds 0.25.
        // The drawing's own colour is thus kept and the band shows behind its soft edges.
        float under = o * (1 - d.a);
        d.r += c.r * under;
        d.g += c.g * under;
        d.b += c.b * under;
        d.a += under;
    }
}

// The shadow follows the alpha present at the call, so an outline drawn earlier casts a shadow
// too, while one drawn later surrounds the shadow as well.
void Canvas::dropShadow(float dx, float dy, float blurPx, float strength) {
    Mask s = alphaMask().shifted(dx, dy).blurred(blurPx);
    for (size_t i = 0; i < p.size(); ++i) {
        Px& d = p[i];
        float under = s.v[i] * strength * (1 - d.a);
        d.r += 0.04f * under;
        d.g += 0.04f * under;
        d.b += 0.06f * under;
        d.a += under;
    }
}

// Averages premultiplied samples, so empty ones lower the alpha without tinting the edge colour.
// At ss 4 each pixel is the mean of 16 samples.
Image Canvas::downsample() const {
    Image img;
    img.w = w;
    img.h = h;
    img.p.resize(size_t(w) * h);
    float inv = 1.f / float(ss * ss);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Px s;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    const Px& q = p[size_t(y * ss + j) * W + (x * ss + i)];
                    s.r += q.r;
                    s.g += q.g;
                    s.b += q.b;
                    s.a += q.a;
                }
            img.at(x, y) = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
        }
    return img;
}

Image Canvas::resample(int tw, int th) const {
    Image img;
    img.w = tw;
    img.h = th;
    img.p.resize(size_t(tw) * th);
    float fx = float(W) / float(tw), fy = float(H) / float(th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // Each block ends where the next begins. When enlarging, the max keeps at least one
            // sample: with W = 4 and tw = 8, pixels 0 and 1 both read sample 0.
            int X0 = int(float(x) * fx), X1 = std::max(X0 + 1, int(float(x + 1) * fx));
            int Y0 = int(float(y) * fy), Y1 = std::max(Y0 + 1, int(float(y + 1) * fy));
            Px s;
            int n = 0;
            for (int Y = Y0; Y < Y1 && Y < H; ++Y)
                for (int X = X0; X < X1 && X < W; ++X, ++n) {
                    const Px& q = p[size_t(Y) * W + X];
                    s.r += q.r;
                    s.g += q.g;
                    s.b += q.b;
                    s.a += q.a;
                }
            // Blocks differ in size when the ratio is not whole (10 samples into 4 pixels gives 2,
            // 3, 2, 3), so the samples read are counted. A block without samples becomes
            // transparent.
            float inv = n ? 1.f / float(n) : 0.f;
            img.at(x, y) = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
        }
    return img;
}

}  // namespace ag
