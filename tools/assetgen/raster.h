// SPDX-License-Identifier: GPL-3.0-or-later
// A small raster toolkit for painting the game's pictures: colours, a
// seeded random generator, value noise, coverage masks drawn at a
// supersampled resolution, and a premultiplied RGBA canvas that is averaged
// down to the final pixel size.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ag {

// Straight (not premultiplied) colour, channels 0..1.
struct Col {
    float r = 0, g = 0, b = 0;
};

Col hex(uint32_t rgb);
Col mix(Col a, Col b, float t);
Col operator*(Col c, float k);
Col operator+(Col a, Col b);
Col operator*(Col a, Col b);
float clamp01(float v);
float smoothstep(float e0, float e1, float x);
float lerp(float a, float b, float t);

// Deterministic generator (xorshift64*), independent of the platform.
class Rng {
   public:
    explicit Rng(uint64_t seed);
    uint32_t next();
    float uniform();                  // 0 <= u < 1
    float range(float lo, float hi);  // lo <= v < hi
    int below(int n);                 // 0 .. n-1
   private:
    uint64_t s_;
};

// Lattice value noise with smooth interpolation, and its fractal sum.
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f);
// Distance to the nearest cell point of a jittered grid (cellular noise):
// f1 in x, f2 - f1 in y of the result (cracks lie where f2 - f1 is small).
struct Cell {
    float f1, edge;
};
Cell cellNoise(float x, float y, uint32_t seed);

struct Pt {
    float x, y;
};

enum class Op { Union, Cut, Replace };

// Coverage mask at ss x ss samples per pixel. All coordinates given to the
// drawing calls are in final pixels.
class Mask {
   public:
    Mask(int w, int h, int ss = 4);
    int w, h, ss, W, H;
    std::vector<float> v;

    float& at(int X, int Y) { return v[size_t(Y) * W + X]; }
    float at(int X, int Y) const { return v[size_t(Y) * W + X]; }
    // Value at a sample nearest to the pixel-space point (clamped).
    float get(float x, float y) const;

    // Generic shape: inside(x, y) is asked at every sample centre of the box.
    void shape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& in,
               Op op = Op::Union, float val = 1.f);
    void circle(float cx, float cy, float r, Op op = Op::Union, float val = 1.f);
    void ellipse(float cx, float cy, float rx, float ry, float angle = 0, Op op = Op::Union,
                 float val = 1.f);
    void polygon(const std::vector<Pt>& pts, Op op = Op::Union, float val = 1.f);
    void line(float x0, float y0, float x1, float y1, float width, Op op = Op::Union,
              float val = 1.f);
    void polyline(const std::vector<Pt>& pts, float width, Op op = Op::Union, float val = 1.f);
    void rect(float x0, float y0, float x1, float y1, Op op = Op::Union, float val = 1.f);
    void roundRect(float x0, float y0, float x1, float y1, float r, Op op = Op::Union,
                   float val = 1.f);

    void clear(float val = 0.f);
    void combine(const Mask& o, Op op);
    void multiply(const Mask& o);
    void invert();
    Mask blurred(float radiusPx) const;
    Mask dilated(float radiusPx) const;  // grow by radius (blur + threshold)
    Mask eroded(float radiusPx) const;
    Mask shifted(float dx, float dy) const;
};

// Height-field lighting from a (blurred) mask: light from the upper left.
class Relief {
   public:
    Relief(const Mask& m, float blurPx, float depth);
    // About 1 on flat ground, brighter on slopes facing the upper left.
    float light(float x, float y) const;
    // Same, but the slope seen at the sample with integer sample index.
    float lightAt(int X, int Y) const;
    float height(float x, float y) const { return hm_.get(x, y); }

   private:
    Mask hm_;
    float depth_;
};

using Shader = std::function<Col(float x, float y)>;

struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Final-size picture, premultiplied floats.
struct Image {
    int w = 0, h = 0;
    std::vector<Px> p;
    Px& at(int x, int y) { return p[size_t(y) * w + x]; }
    const Px& at(int x, int y) const { return p[size_t(y) * w + x]; }
};

class Canvas {
   public:
    Canvas(int w, int h, int ss = 4);
    int w, h, ss, W, H;
    std::vector<Px> p;

    Px& at(int X, int Y) { return p[size_t(Y) * W + X]; }
    // Opaque fill of the whole canvas.
    void fill(const Shader& s);
    void fill(Col c);
    // Composite shader colour through the mask, "over".
    void paint(const Mask& m, const Shader& s, float opacity = 1.f);
    void paint(const Mask& m, Col c, float opacity = 1.f);
    // Add light through the mask (glows, fire).
    void add(const Mask& m, const Shader& s, float opacity = 1.f);
    // Soft radial glow added around a point (no mask).
    void glow(float cx, float cy, float r, Col c, float strength = 1.f);
    // Multiply colour (not alpha) by a shader value 0..n inside the mask.
    void shade(const Mask& m, const std::function<float(float, float)>& f);
    // Alpha of the canvas as a mask.
    Mask alphaMask() const;
    // Paint a band of colour around everything drawn so far, under it.
    void outline(Col c, float widthPx);
    // Soft dark shadow under the drawing, offset to the lower right.
    void dropShadow(float dx, float dy, float blurPx, float strength);
    // Box-filtered picture of w x h pixels.
    Image downsample() const;
    // Area-averaged picture of any size (for pictures drawn stretched).
    Image resample(int tw, int th) const;
};

}  // namespace ag
