// SPDX-License-Identifier: GPL-3.0-or-later
// Shared colours and painting helpers of the picture modules.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/raster.h"

namespace ag::art {

constexpr float kPi = 3.14159265358979f;

// Night, stone, wood, iron, fire, craft, aliens, danger, repair.
inline const Col kNight0 = hex(0x0B1226), kNight1 = hex(0x1C2A4A), kNight2 = hex(0x2E4A7A);
inline const Col kStone0 = hex(0x3E434D), kStone1 = hex(0x5C626E), kStone2 = hex(0x868C98),
                 kStone3 = hex(0xB4BAC4);
inline const Col kWood0 = hex(0x4A2E1A), kWood1 = hex(0x6E4728), kWood2 = hex(0x8E6034);
inline const Col kIron0 = hex(0x2F343C), kIron1 = hex(0x4B525C);
inline const Col kFire0 = hex(0xFFE9A8), kFire1 = hex(0xFFB347), kFire2 = hex(0xFF7A1F),
                 kFire3 = hex(0xC8321E);
inline const Col kCraft0 = hex(0xDDE6F0), kCraft1 = hex(0x8FB3D9), kCraft2 = hex(0x3CE0FF);
inline const Col kAlienGreen = hex(0x7CFF6B), kAlienGreenDark = hex(0x2FB84A),
                 kAlienPink = hex(0xD04DFF), kAlienPurple = hex(0x7A2BB8),
                 kAlienYellow = hex(0xFFD23C);
inline const Col kDanger = hex(0xFF3B30), kDangerDark = hex(0x8A1010);
inline const Col kRepair = hex(0x5CFF9D), kGold = hex(0xFFC83C);
inline const Col kOutline{0.085f, 0.075f, 0.11f};
inline const Col kWhite{1, 1, 1};

// A fixed pseudo-random value 0..1 for one whole pixel of a picture: the
// same pixel answers the same at every sample, so dithered borders are
// whole pixels, in or out, and never a half-covered blur under the colour key.
inline float pixelHash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

inline Shader solid(Col c) {
    return [c](float, float) { return c; };
}

// Base colour lit by the relief of its own shape, with a touch of shine.
inline Shader lit(Col base, const Relief& r, float contrast = 1.f, float shine = 0.35f) {
    return [base, &r, contrast, shine](float x, float y) {
        float l = r.light(x, y);
        float k = 1.f + (l - 1.f) * contrast;
        Col c = base * std::max(0.15f, k);
        float s = std::pow(std::max(0.f, l - 1.05f), 2.f) * shine;
        return c + Col{s, s, s};
    };
}

// Fire colour ramp: 0 dark red .. 1 white-hot.
inline Col fireRamp(float t) {
    t = clamp01(t);
    if (t < 0.33f) return mix(kFire3 * 0.6f, kFire3, t / 0.33f);
    if (t < 0.66f) return mix(kFire3, kFire2, (t - 0.33f) / 0.33f);
    if (t < 0.85f) return mix(kFire2, kFire1, (t - 0.66f) / 0.19f);
    return mix(kFire1, kFire0, (t - 0.85f) / 0.15f);
}

// Flash a finished sprite white-red (the hit pictures): the outline turns
// deep red, the shapes glow red, and what was bright burns white, so the
// creature stays recognisable but reads at once as struck.
inline Image hitTint(Image img) {
    for (auto& p : img.p) {
        if (p.a <= 0) continue;
        Col c{p.r / p.a, p.g / p.a, p.b / p.a};
        float lum = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
        float t = clamp01(0.2f + 1.0f * lum);
        Col hot = t < 0.55f ? mix(kDangerDark * 0.7f, kDanger, t / 0.55f)
                            : mix(kDanger, Col{1.f, 0.97f, 0.92f}, (t - 0.55f) / 0.45f);
        if (lum < 0.14f) hot = mix(kDangerDark * 0.45f, hot, lum / 0.14f * 0.5f);
        p.r = hot.r * p.a;
        p.g = hot.g * p.a;
        p.b = hot.b * p.a;
    }
    return img;
}

// Composite a premultiplied picture of sw x sh samples, `per` samples to
// its pixel, over the canvas: centred on (cx, cy), `scale` canvas pixels to
// one of its pixels, sampled bilinearly at every canvas sample.
inline void stamp(Canvas& dst, const std::vector<Px>& src, int sw, int sh, int per, float cx,
                  float cy, float scale, float opacity = 1.f) {
    const float halfW = float(sw) / float(per) * scale * 0.5f,
                halfH = float(sh) / float(per) * scale * 0.5f;
    int X0 = std::max(0, int((cx - halfW) * float(dst.ss)) - 1),
        X1 = std::min(dst.W - 1, int((cx + halfW) * float(dst.ss)) + 1);
    int Y0 = std::max(0, int((cy - halfH) * float(dst.ss)) - 1),
        Y1 = std::min(dst.H - 1, int((cy + halfH) * float(dst.ss)) + 1);
    auto at = [&](int x, int y) -> Px {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return Px{};
        return src[size_t(y) * size_t(sw) + size_t(x)];
    };
    for (int Y = Y0; Y <= Y1; ++Y)
        for (int X = X0; X <= X1; ++X) {
            float x = (float(X) + 0.5f) / float(dst.ss), y = (float(Y) + 0.5f) / float(dst.ss);
            float u = ((x - cx) / scale + float(sw) / float(per) * 0.5f) * float(per) - 0.5f;
            float v = ((y - cy) / scale + float(sh) / float(per) * 0.5f) * float(per) - 0.5f;
            int iu = int(std::floor(u)), iv = int(std::floor(v));
            float fu = u - float(iu), fv = v - float(iv);
            Px a = at(iu, iv), b = at(iu + 1, iv), c = at(iu, iv + 1), d = at(iu + 1, iv + 1);
            auto bl = [&](float Px::*m) {
                return ((a.*m) * (1 - fu) + (b.*m) * fu) * (1 - fv) +
                       ((c.*m) * (1 - fu) + (d.*m) * fu) * fv;
            };
            float sa = bl(&Px::a) * opacity;
            if (sa <= 0) continue;
            Px& q = dst.at(X, Y);
            float keep = 1.f - std::min(1.f, sa);
            q.r = q.r * keep + bl(&Px::r) * opacity;
            q.g = q.g * keep + bl(&Px::g) * opacity;
            q.b = q.b * keep + bl(&Px::b) * opacity;
            q.a = q.a * keep + sa;
        }
}

// The player's craft at four samples a pixel, outlined: the ship in play
// and the icon are the same drawing.
Canvas shipCanvas(int bank);

// Finish a sprite canvas: dark outline and the averaged picture.
inline Image finishSprite(Canvas& c, float outlinePx = 1.f) {
    if (outlinePx > 0) c.outline(kOutline, outlinePx);
    return c.downsample();
}

}  // namespace ag::art
