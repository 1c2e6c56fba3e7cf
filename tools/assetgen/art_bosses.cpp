// The two bosses in their four stages of damage, their projectiles, the
// level-6 flame jets and the level-12 beam.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"

namespace ag::art {

namespace {

// Wear of a boss hull: cracks from stage 2, fires and smoke from stage 3,
// holes and sparks at stage 4. The hull mask limits where damage shows.
void damage(Canvas& c, const Mask& hull, int stage, uint32_t seed, const std::vector<Pt>& fires,
            const std::vector<Pt>& holes) {
    int W = c.w, H = c.h;
    if (stage >= 2) {
        Mask cracks(W, H);
        cracks.shape(0, 0, float(W), float(H), [&](float x, float y) {
            Cell cl = cellNoise(x * 0.06f, y * 0.06f, seed);
            float n = fbm(x * 0.03f, y * 0.03f, seed + 1, 2);
            return cl.edge < 0.045f && n > (stage == 2 ? 0.55f : 0.42f);
        });
        cracks.multiply(hull.eroded(2.f));
        c.paint(cracks, [&](float x, float y) {
            float glowK = fbm(x * 0.1f, y * 0.1f, seed + 2, 2);
            return mix(kIron0 * 0.8f, kFire2, stage >= 3 ? glowK * 0.8f : glowK * 0.3f);
        });
    }
    if (stage >= 3) {
        for (size_t i = 0; i < fires.size(); ++i) {
            Pt f = fires[i];
            Mask smoke(W, H);
            smoke.shape(f.x - 30, f.y - 40, f.x + 40, f.y + 5, [&](float x, float y) {
                float dx = x - f.x - (f.y - y) * 0.45f, dy = f.y - y;
                if (dy < 0) return false;
                float r = 5 + dy * 0.35f;
                float n = fbm(x * 0.12f, y * 0.12f, seed + 10 + uint32_t(i), 3);
                // Thins out before the top edge of the picture.
                return dx * dx < r * r * (0.4f + n) && n > 0.35f + 0.5f * smoothstep(14, 2, y);
            });
            c.paint(smoke, [&](float x, float y) {
                float n = fbm(x * 0.2f, y * 0.2f, seed + 20, 2);
                return mix(hex(0x2A2628), hex(0x6A625E), n);
            });
            Mask fire(W, H);
            fire.shape(f.x - 12, f.y - 16, f.x + 12, f.y + 8, [&](float x, float y) {
                float n = fbm(x * 0.25f, y * 0.25f, seed + 30 + uint32_t(i), 3);
                float dx = x - f.x, dy = y - f.y;
                return dx * dx / 60 + (dy > 0 ? dy * dy / 30 : dy * dy / 140) < 0.6f + n;
            });
            fire.multiply(hull.dilated(4.f));
            c.paint(fire, [&](float x, float y) {
                float d = std::hypot(x - f.x, (y - f.y) * 0.7f) / 10;
                return fireRamp(1.1f - d * 0.7f + (fbm(x * 0.3f, y * 0.3f, seed + 40, 2) - 0.5f));
            });
            c.glow(f.x, f.y, 16, kFire2 * 0.5f, 0.5f);
        }
    }
    if (stage >= 4) {
        for (size_t i = 0; i < holes.size(); ++i) {
            Pt h = holes[i];
            Mask rim(W, H), hole(W, H);
            hole.shape(h.x - 14, h.y - 14, h.x + 14, h.y + 14, [&](float x, float y) {
                float n = fbm(x * 0.3f, y * 0.3f, seed + 50 + uint32_t(i), 2);
                return std::hypot(x - h.x, y - h.y) < 5 + 6 * n;
            });
            rim = hole.dilated(1.8f);
            rim.multiply(hull);
            hole.multiply(hull);
            c.paint(rim, kFire2);
            c.paint(hole, hex(0x241016));
        }
        Rng rng(seed + 60);
        Mask sparks(W, H);
        for (int k = 0; k < 26; ++k) {
            Pt h = holes[size_t(k) % holes.size()];
            float a = rng.range(0, 2 * kPi), d = rng.range(6, 22);
            float x = h.x + std::cos(a) * d, y = h.y + std::sin(a) * d * 0.7f;
            sparks.line(x, y, x + std::cos(a) * 2.5f, y + std::sin(a) * 2.5f, 1.1f);
        }
        c.paint(sparks, kFire0);
    }
}

}  // namespace

Image mothership(int stage) {
    const int W = 240, H = 130;
    Canvas c(W, H);
    const float cx = 120;
    // Engine nacelles sit under the wing tips, 89 pixels either side of the
    // centre, where the flame jets come out 18 pixels below it.
    Mask wings(W, H);
    wings.polygon({{cx - 40, 38}, {22, 46}, {14, 66}, {40, 78}, {cx - 30, 84}});
    wings.polygon({{cx + 40, 38}, {218, 46}, {226, 66}, {200, 78}, {cx + 30, 84}});
    if (stage >= 4) wings.circle(16, 60, 9, Op::Cut);
    Mask nacelles(W, H);
    nacelles.line(31, 34, 31, 80, 18);
    nacelles.line(209, 34, 209, 80, 18);
    Mask hull(W, H);
    hull.ellipse(cx, 60, 64, 40);
    hull.polygon({{cx - 34, 90}, {cx + 34, 90}, {cx + 12, 124}, {cx - 12, 124}});
    Mask all = wings;
    all.combine(nacelles, Op::Union);
    all.combine(hull, Op::Union);
    Relief rw(wings, 3.f, 3.f), rn(nacelles, 3.f, 3.5f), rh(hull, 6.f, 4.f);
    auto metal = [&](float x, float y, Col base) {
        float n = fbm(x * 0.06f, y * 0.06f, 1101, 4);
        float scratch = fbm(x * 0.5f, y * 0.05f, 1103, 2);
        return base * (0.85f + 0.3f * n) * (scratch > 0.78f ? 1.15f : 1.f);
    };
    c.paint(wings, [&](float x, float y) {
        Col base = metal(x, y, mix(kIron1 * 1.3f, kAlienPurple * 0.7f, 0.35f));
        float panel = std::fmod(std::fabs(x - cx), 18.f) < 1.f ? 0.7f : 1.f;
        return lit(base * panel, rw, 1.3f, 0.6f)(x, y);
    });
    c.paint(nacelles, [&](float x, float y) {
        float ring = std::fmod(y, 9.f) < 1.2f ? 0.65f : 1.f;
        return lit(metal(x, y, kIron1 * 1.5f) * ring, rn, 1.4f, 0.9f)(x, y);
    });
    Mask nozzles(W, H);
    nozzles.ellipse(31, 80, 8, 4);
    nozzles.ellipse(209, 80, 8, 4);
    c.paint(nozzles, [&](float x, float) {
        return mix(kFire1, kFire3, std::fabs(std::fmod(x, 180.f) - 31) / 8);
    });
    c.glow(31, 82, 12, kFire2 * 0.6f, 0.6f);
    c.glow(209, 82, 12, kFire2 * 0.6f, 0.6f);
    c.paint(hull, [&](float x, float y) {
        Col base = metal(x, y, mix(kIron1 * 1.2f, kAlienPurple, 0.45f));
        float d = std::hypot((x - cx) / 64, (y - 60) / 40);
        float ringLine = std::fabs(d - 0.72f) < 0.025f ? 0.6f : 1.f;
        float spoke =
            std::fabs(std::sin(std::atan2(y - 60, x - cx) * 6)) < 0.06f && d > 0.45f ? 0.7f : 1.f;
        return lit(base * ringLine * spoke, rh, 1.4f, 0.7f)(x, y);
    });
    // Rim lights.
    for (int k = 0; k < 12; ++k) {
        float a = float(k) / 12 * 2 * kPi;
        float lx = cx + std::cos(a) * 56, ly = 60 + std::sin(a) * 34;
        Mask l(W, H);
        l.circle(lx, ly, 2.2f);
        c.paint(l, k % 2 ? kAlienPink : kAlienGreen);
    }
    // Command dome with its red eye.
    Mask dome(W, H);
    dome.circle(cx, 54, 22);
    Relief rd(dome, 4.f, 4.f);
    c.paint(dome, [&](float x, float y) {
        Col glass = mix(kAlienPink * 0.6f, kNight1, clamp01((y - 34) / 40));
        return lit(glass, rd, 1.5f, 1.8f)(x, y);
    });
    Mask eye(W, H);
    eye.ellipse(cx, 58, 10, 6);
    c.paint(eye, [&](float x, float y) {
        float d = std::hypot((x - cx) / 10, (y - 58) / 6);
        return mix(kFire0, kDanger, d);
    });
    c.glow(cx, 58, 18, kDanger * 0.5f, 0.5f);
    damage(c, all, stage, 1200, {{70, 58}, {165, 70}, {cx + 8, 96}},
           {{58, 64}, {180, 56}, {cx - 20, 84}, {cx + 30, 40}});
    return finishSprite(c, 1.2f);
}

Image dreadnought(int stage) {
    const int W = 250, H = 150;
    Canvas c(W, H);
    const float cx = 125;
    Mask hull(W, H);
    // An arrowhead crown: spikes forward (down) and a wide back.
    hull.polygon({{cx, 4},
                  {cx + 44, 18},
                  {cx + 118, 30},
                  {cx + 96, 62},
                  {cx + 120, 92},
                  {cx + 70, 96},
                  {cx + 52, 132},
                  {cx + 20, 112},
                  {cx, 146},
                  {cx - 20, 112},
                  {cx - 52, 132},
                  {cx - 70, 96},
                  {cx - 120, 92},
                  {cx - 96, 62},
                  {cx - 118, 30},
                  {cx - 44, 18}});
    if (stage >= 4) hull.circle(cx + 112, 88, 10, Op::Cut);
    Relief rh(hull, 5.f, 4.f);
    c.paint(hull, [&](float x, float y) {
        float n = fbm(x * 0.05f, y * 0.05f, 1301, 4);
        Col base = mix(hex(0x5A0F2A), hex(0x2E0A1E), n);
        float plate = std::fabs(std::fmod(std::fabs(x - cx) + y * 0.6f, 26.f)) < 1.2f ? 0.6f : 1.f;
        return lit(base * plate, rh, 1.6f, 0.9f)(x, y);
    });
    // Raised spine and side batteries.
    Mask spine(W, H);
    spine.polygon(
        {{cx, 12}, {cx + 14, 40}, {cx + 10, 110}, {cx, 126}, {cx - 10, 110}, {cx - 14, 40}});
    Relief rs(spine, 3.f, 4.f);
    c.paint(spine, lit(hex(0x7A1A3A), rs, 1.5f, 1.f));
    Mask guns(W, H);
    for (int side : {-1, 1}) {
        guns.line(cx + float(side) * 60, 50, cx + float(side) * 60, 92, 10);
        guns.line(cx + float(side) * 90, 44, cx + float(side) * 90, 80, 8);
    }
    Relief rg(guns, 2.f, 3.f);
    c.paint(guns, lit(kIron1 * 1.4f, rg, 1.4f, 0.8f));
    for (int side : {-1, 1}) {
        c.glow(cx + float(side) * 60, 92, 7, kAlienPink, 0.8f);
        c.glow(cx + float(side) * 90, 80, 6, kAlienPink, 0.8f);
    }
    // Eyes along the crown and the beam emitter at the front.
    for (int k = -2; k <= 2; ++k) {
        Mask e(W, H);
        e.ellipse(cx + float(k) * 20, 30 + float(std::abs(k)) * 4, 5, 3);
        c.paint(e, mix(kAlienYellow, kWhite, 0.3f));
    }
    Mask emitter(W, H);
    emitter.circle(cx, 120, 10);
    Relief re(emitter, 2.f, 3.f);
    c.paint(emitter, [&](float x, float y) {
        float d = std::hypot(x - cx, y - 120) / 10;
        return mix(kWhite, kDanger, d);
    });
    c.glow(cx, 120, 22, kDanger * 0.6f, 0.6f);
    damage(c, hull, stage, 1400, {{cx - 70, 70}, {cx + 60, 40}, {cx + 25, 100}},
           {{cx - 90, 60}, {cx + 80, 66}, {cx - 30, 90}, {cx + 20, 30}});
    return finishSprite(c, 1.2f);
}

Image bossOrb(int boss) {
    // Round and soft so that it still reads when drawn stretched.
    Canvas c(40, 40);
    Col outer = boss == 1 ? kAlienPink : kDanger;
    Col inner = boss == 1 ? hex(0xF2B8FF) : kFire1;
    Mask m(40, 40);
    m.circle(20, 20, 19);
    c.paint(m, [&](float x, float y) {
        float d = std::hypot(x - 20, y - 20) / 19;
        float swirl = fbm(x * 0.15f + d * 3, y * 0.15f, boss == 1 ? 1501 : 1503, 3);
        Col col =
            d < 0.4f ? mix(kWhite, inner, d / 0.4f) : mix(inner, outer * 0.7f, (d - 0.4f) / 0.6f);
        return col * (0.8f + 0.4f * swirl);
    });
    Mask ring(40, 40);
    ring.circle(20, 20, 15);
    ring.circle(20, 20, 13.5f, Op::Cut);
    c.paint(ring, mix(inner, kWhite, 0.5f), 0.7f);
    return c.downsample();
}

Image bossFlame() {
    // A tall jet leaving the nozzle at the top, hottest there.
    const int W = 38, H = 268;
    Canvas c(W, H);
    Mask m(W, H);
    m.shape(0, 0, float(W), float(H), [](float x, float y) {
        float u = y / 268.f;
        float half = 6 + 12 * std::sin(std::min(1.f, u * 1.6f) * kPi * 0.5f) * (1 - 0.6f * u * u);
        float n = fbm(x * 0.15f, y * 0.04f, 1601, 3);
        float tip = u > 0.85f ? (u - 0.85f) / 0.15f : 0.f;
        return std::fabs(x - 19) < half * (0.75f + 0.45f * n) * (1 - tip) + 0.5f;
    });
    c.paint(m, [](float x, float y) {
        float u = y / 268.f;
        float dx = std::fabs(x - 19) / 18;
        float n = fbm(x * 0.2f, y * 0.06f, 1603, 3);
        return fireRamp(1.25f - u * 0.9f - dx * 0.8f + (n - 0.5f) * 0.6f);
    });
    return c.downsample();
}

namespace {

// A fixed pseudo-random value 0..1 for one whole pixel of a picture.
float pixelHash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

}  // namespace

Image bossBeam() {
    // Drawn over the boss from 50 pixels above its centre, stretched to the
    // boss's width: the emitter sits at the boss's front edge, and the beam
    // widens quickly below it, then runs on as a broad column. A white-hot
    // core, magenta fire around it, crimson at the rim; filaments run along
    // the beam and pulses of brightness cross it. The rim is dithered into
    // the see-through black and throws sparks, so its edge looks soft and
    // searing rather than cut out.
    const int W = 250, H = 250;
    const float top = 112, cx = 125;
    Canvas c(W, H);
    auto halfAt = [&](float y) {
        float u = std::max(0.f, (y - top) / (float(H) - top));
        return 16 + 98 * (1 - std::exp(-2.4f * u));
    };
    // Distance from the beam's axis as a fraction of its wavering half width.
    auto rim = [&](float x, float y) {
        float wob = 0.86f + 0.28f * fbm(x * 0.03f, y * 0.05f, 1701, 3);
        float sway = (fbm(y * 0.02f, 3.f, 1705, 2) - 0.5f) * 10;
        return std::fabs(x - cx - sway) / (halfAt(y) * wob);
    };
    Mask m(W, H);
    m.shape(0, top - 16, float(W), float(H), [&](float x, float y) {
        int px = int(x), py = int(y);
        if (y < top + 4) {
            float d = std::hypot(x - cx, (y - top) * 1.3f) / 16.f;
            return d < 0.8f || (d < 1.1f && pixelHash(px, py, 11) < (1.1f - d) / 0.3f);
        }
        float d = rim(float(px) + 0.5f, float(py) + 0.5f);
        if (d < 0.78f) return true;
        if (d < 1.f) return pixelHash(px, py, 13) < std::pow((1.f - d) / 0.22f, 0.8f);
        // Sparks thrown off the rim.
        return d < 1.3f && pixelHash(px, py, 17) < 0.06f * (1.3f - d) / 0.3f;
    });
    c.paint(m, [&](float x, float y) {
        float u = clamp01((y - top) / (float(H) - top));
        float d = std::min(1.3f, rim(x, y));
        float coreWob = (fbm(y * 0.04f, 7.f, 1707, 2) - 0.5f) * 0.12f;
        float dc = std::fabs(std::fabs(x - cx) / halfAt(y) + coreWob);
        // Filaments along the beam, pulses across it.
        float fil = fbm(x * 0.22f, y * 0.012f, 1703, 3);
        float wave = std::sin(y * 0.16f - dc * 2.5f + fbm(x * 0.02f, y * 0.04f, 1709, 2) * 4);
        float pulse = smoothstep(0.55f, 1.f, wave);
        float heat = 1.02f - d * 0.92f + (fil - 0.5f) * 0.5f + pulse * 0.22f;
        heat += smoothstep(0.24f, 0.f, dc) * 0.55f - u * 0.1f;
        Col col;
        if (heat > 0.85f)
            col = mix(hex(0xFFC6F0), kWhite, clamp01((heat - 0.85f) * 4));
        else if (heat > 0.5f)
            col = mix(hex(0xFF3FB4), hex(0xFFC6F0), (heat - 0.5f) / 0.35f);
        else if (heat > 0.2f)
            col = mix(kDanger * 0.85f, hex(0xFF3FB4), (heat - 0.2f) / 0.3f);
        else
            col = mix(kDangerDark * 1.2f, kDanger * 0.85f, clamp01(heat / 0.2f));
        return col;
    });
    // The emitter's flare and its ring of light.
    c.glow(cx, top, 26, hex(0xFF60C8), 0.7f);
    c.glow(cx, top + 2, 12, kWhite, 1.f);
    Mask ring(W, H);
    ring.ellipse(cx, top + 1, 17, 6);
    ring.ellipse(cx, top + 1, 14.5f, 4.5f, 0, Op::Cut);
    c.paint(ring, hex(0xFFD8F4));
    return c.downsample();
}

}  // namespace ag::art
