// The player's craft, its fire, explosions and the falling rocks.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"

namespace ag::art {

Image ship(int bank) {
    Canvas c(70, 60);
    // Banking rolls the craft: each half is squeezed towards the middle so
    // that the gun pods sit where the muzzle flashes are drawn.
    const float cx = 35;
    float leftTip = bank == 0 ? 3.f : 10.f;
    float rightTip = bank == 0 ? 64.f : (bank < 0 ? 60.f : 55.f);
    float sL = (cx - leftTip) / 32.f, sR = (rightTip - cx) / 29.f;
    auto P = [&](float x, float y) {
        return Pt{x < cx ? cx + (x - cx) * sL : cx + (x - cx) * sR, y};
    };
    auto poly = [&](std::initializer_list<Pt> pts) {
        std::vector<Pt> out;
        for (auto p : pts) out.push_back(P(p.x, p.y));
        return out;
    };
    // Wings, swept forward to the gun pods at the tips.
    Mask wings(70, 60);
    wings.polygon(poly({{31, 24}, {4, 12}, {3, 31}, {12, 37}, {30, 45}}));
    wings.polygon(poly({{39, 24}, {64, 12}, {65, 31}, {57, 37}, {40, 45}}));
    Mask tail(70, 60);
    tail.polygon(poly({{31, 44}, {22, 55}, {31, 54}}));
    tail.polygon(poly({{39, 44}, {48, 55}, {39, 54}}));
    Mask body(70, 60);
    body.polygon(poly({{35, 1},
                       {38, 8},
                       {40.5f, 20},
                       {41.5f, 36},
                       {40.5f, 50},
                       {38, 57},
                       {32, 57},
                       {29.5f, 50},
                       {28.5f, 36},
                       {29.5f, 20},
                       {32, 8}}));
    Mask pods(70, 60);
    Pt lp = P(3.5f, 0), rp = P(64.5f, 0);
    pods.line(lp.x, 7, lp.x, 31, 5.2f);
    pods.line(rp.x, 7, rp.x, 31, 5.2f);

    Mask all = wings;
    all.combine(tail, Op::Union);
    all.combine(body, Op::Union);
    all.combine(pods, Op::Union);
    Relief rWing(wings, 1.6f, 2.5f), rBody(body, 2.2f, 3.5f), rPods(pods, 1.2f, 3.f);

    // The wing that dips away from the viewer is darker.
    auto sideShade = [&](float x) {
        if (bank == 0) return 1.f;
        bool dipped = bank < 0 ? x < cx : x > cx;
        return dipped ? 0.72f : 1.08f;
    };
    c.paint(tail,
            [&](float x, float y) { return lit(kCraft1 * 0.8f, rWing)(x, y) * sideShade(x); });
    c.paint(wings, [&](float x, float y) {
        float stripe = std::fabs(std::fabs(x - cx) - 14.f * (x < cx ? sL : sR)) < 1.6f ? 1.f : 0.f;
        Col base = mix(kCraft1, kCraft0, clamp01((40 - y) / 30.f));
        base = mix(base, kCraft2 * 0.9f, stripe * 0.7f);
        return lit(base, rWing, 1.2f)(x, y) * sideShade(x);
    });
    // Panel line along the wing roots.
    Mask seams(70, 60);
    seams.polyline({P(30, 27), P(8, 18)}, 0.7f);
    seams.polyline({P(40, 27), P(60, 18)}, 0.7f);
    seams.multiply(wings);
    c.paint(seams, kIron1, 0.8f);
    c.paint(body, [&](float x, float y) {
        Col base = mix(kCraft0, kCraft1, clamp01((y - 10) / 50.f));
        return lit(base, rBody, 1.3f, 0.6f)(x, y);
    });
    c.paint(pods, [&](float x, float y) { return lit(kIron1 * 1.4f, rPods, 1.2f, 0.5f)(x, y); });
    // Muzzles: bright rims at the top of the pods.
    Mask muzzles(70, 60);
    muzzles.circle(lp.x, 7.5f, 1.6f);
    muzzles.circle(rp.x, 7.5f, 1.6f);
    c.paint(muzzles, kCraft2);
    // Canopy.
    Mask canopy(70, 60);
    canopy.ellipse(35, 21, 3.4f, 8.5f);
    Relief rCan(canopy, 1.5f, 3.f);
    c.paint(canopy, [&](float x, float y) {
        Col glass = mix(kCraft2, kNight1, clamp01((y - 14) / 14.f));
        return lit(glass, rCan, 1.4f, 1.5f)(x, y);
    });
    // Engine glow at the tail.
    Mask engine(70, 60);
    engine.ellipse(35, 56.5f, 3.5f, 2.5f);
    c.paint(engine, kFire1);
    c.glow(35, 57, 6, kFire2 * 0.7f, 0.8f);
    c.glow(35, 57, 2.5f, kFire0, 0.7f);
    return finishSprite(c, 1.f);
}

Image muzzleFlash() {
    Canvas c(11, 31);
    Mask outer(11, 31), inner(11, 31);
    outer.polygon({{5.5f, 0.5f}, {9.5f, 14}, {8.5f, 26}, {5.5f, 30.5f}, {2.5f, 26}, {1.5f, 14}});
    inner.polygon({{5.5f, 5}, {7.5f, 16}, {6.8f, 25}, {5.5f, 28}, {4.2f, 25}, {3.5f, 16}});
    c.paint(outer, [](float, float y) { return fireRamp(0.55f + 0.45f * (y / 31.f)); });
    c.paint(inner, [](float, float y) { return mix(kFire1, kFire0, y / 31.f); });
    c.glow(5.5f, 26, 4, kWhite, 0.9f);
    return c.downsample();
}

Image cannonShot() {
    Canvas c(12, 42);
    Mask halo(12, 42), core(12, 42);
    halo.polygon({{6, 0.5f}, {11, 10}, {10, 30}, {6, 41.5f}, {2, 30}, {1, 10}});
    core.ellipse(6, 14, 2.8f, 11);
    c.paint(halo, [](float, float y) { return mix(kCraft2, kCraft2 * 0.35f, y / 42.f); });
    c.paint(core, [](float, float y) { return mix(kWhite, kCraft2, clamp01((y - 4) / 24.f)); });
    c.glow(6, 10, 6, kWhite, 0.6f);
    return c.downsample();
}

Image missile() {
    Canvas c(15, 24);
    Mask fins(15, 24), body(15, 24), nose(15, 24), flame(15, 24);
    fins.polygon({{7.5f, 12}, {13.5f, 19}, {13.5f, 21}, {7.5f, 18.5f}, {1.5f, 21}, {1.5f, 19}});
    body.roundRect(5, 5, 10, 20, 2.2f);
    nose.polygon({{7.5f, 0.3f}, {10, 5.5f}, {5, 5.5f}});
    flame.polygon({{5.5f, 19.5f}, {9.5f, 19.5f}, {7.5f, 23.8f}});
    Relief rb(body, 1.f, 2.5f), rf(fins, 0.8f, 2.f);
    c.paint(flame, [](float, float y) { return fireRamp(1.4f - (y - 19) / 5.f); });
    c.paint(fins, lit(kDanger * 0.8f, rf));
    c.paint(body, lit(kCraft0 * 0.95f, rb, 1.3f, 0.6f));
    c.paint(nose, [](float x, float) { return x < 7.5f ? kDanger : kDangerDark; });
    return finishSprite(c, 0.8f);
}

Image shipFlame() {
    // Drawn squeezed to 60 wide above the ship's nose: narrow at the bottom
    // where it leaves the craft, flaring and fraying towards the top.
    Canvas c(100, 200);
    Mask m(100, 200);
    m.shape(0, 0, 100, 200, [](float x, float y) {
        float u = (200 - y) / 200.f;  // 0 at the nozzle, 1 at the top
        float half = 8 + 40 * std::sqrt(u) * (1 - 0.35f * u);
        float wob = (fbm(x * 0.05f, y * 0.03f - 3, 17, 4) - 0.5f) * 26 * u;
        float dx = std::fabs(x - 50 + wob * 0.6f);
        float edge = fbm(x * 0.09f, y * 0.05f, 23, 3);
        return dx < half * (0.75f + 0.5f * edge) && u < 0.97f - 0.25f * edge * u;
    });
    c.paint(m, [](float x, float y) {
        float u = (200 - y) / 200.f;
        float dx = std::fabs(x - 50) / (10 + 40 * std::sqrt(u));
        float heat = (1 - u) * 1.1f + (1 - dx) * 0.5f - 0.15f;
        heat += (fbm(x * 0.08f, y * 0.06f, 31, 3) - 0.5f) * 0.5f;
        return fireRamp(heat);
    });
    c.glow(50, 196, 18, kFire0, 0.9f);
    return c.downsample();
}

Image bomb() {
    Canvas c(26, 35);
    Mask fins(26, 35), body(26, 35), band(26, 35), fuse(26, 35);
    fins.polygon({{13, 6}, {23, 1}, {22, 9}, {13, 12}, {4, 9}, {3, 1}});
    body.ellipse(13, 20.5f, 8.5f, 13.5f);
    band.rect(4, 12.5f, 22, 15.5f);
    band.multiply(body);
    fuse.polygon({{13, 33.8f}, {15.5f, 30}, {10.5f, 30}});
    Relief rb(body, 2.f, 3.f), rf(fins, 1.f, 2.f);
    c.paint(fins, lit(kIron1 * 1.2f, rf));
    c.paint(body, lit(mix(kIron1, hex(0x5E6B3A), 0.5f) * 1.25f, rb, 1.3f, 0.8f));
    c.paint(band, lit(kAlienYellow, rb, 1.f, 0.5f));
    c.paint(fuse, kDanger);
    return finishSprite(c, 1.f);
}

// ---------------------------------------------------------------- effects

Image explosion(int frame) {
    // Everything stays inside the ellipse that touches the picture's edges,
    // so no frame shows a square border. rho is the distance from the
    // centre as a fraction of that ellipse.
    const float cx = 62.5f, cy = 52.5f;
    Canvas c(125, 105);
    auto rho = [&](float x, float y) { return std::hypot((x - cx) / 60.f, (y - cy) / 50.f); };
    const uint32_t seed = 500 + uint32_t(frame) * 7;
    // Fireball size, smoke ring (inner, outer, how much of it is left).
    const float ball[7] = {0, 0.22f, 0.42f, 0.6f, 0.66f, 0.45f, 0.f};
    const float ringIn[7] = {0, 0, 0, 0.5f, 0.56f, 0.6f, 0.66f};
    const float ringOut[7] = {0, 0, 0, 0.74f, 0.86f, 0.93f, 0.97f};
    const float ringKeep[7] = {0, 0, 0, 0.3f, 0.36f, 0.46f, 0.58f};
    if (ringOut[frame] > 0) {
        Mask smoke(125, 105);
        smoke.shape(0, 0, 125, 105, [&](float x, float y) {
            float r = rho(x, y);
            float n = fbm(x * 0.08f, y * 0.08f, seed + 3, 4);
            float lo = ringIn[frame] - 0.12f * n, hi = ringOut[frame] * (0.86f + 0.14f * n);
            return r > lo && r < std::min(hi, 0.98f) && n > ringKeep[frame];
        });
        float dark = 1.1f - 0.12f * float(frame - 3);
        c.paint(smoke, [&](float x, float y) {
            float n = fbm(x * 0.14f, y * 0.14f, seed + 9, 3);
            float r = rho(x, y);
            Col s = mix(hex(0x3A3234), hex(0x857870), n) * dark;
            // Fire light on the inner side of the smoke.
            float inner = clamp01(1.f - (r - ringIn[frame]) * 5.f);
            return mix(s, kFire2 * 0.8f, inner * (frame <= 4 ? 0.55f : 0.25f));
        });
    }
    if (ball[frame] > 0) {
        float br = ball[frame];
        Mask fire(125, 105);
        fire.shape(0, 0, 125, 105, [&](float x, float y) {
            float n = fbm(x * 0.09f, y * 0.09f, seed + 13, 4);
            float r = rho(x, y) / br;
            bool broken = frame >= 4 && n < 0.3f + 0.1f * float(frame - 4);
            return r < 0.8f + 0.4f * n && !broken;
        });
        c.paint(fire, [&](float x, float y) {
            float r = rho(x, y) / br;
            float n = fbm(x * 0.16f, y * 0.16f, seed + 20, 3);
            float heat = 1.25f - r * 0.75f - float(frame - 1) * 0.12f + (n - 0.5f) * 0.5f;
            return fireRamp(heat);
        });
    }
    if (frame <= 3) {
        // White-hot core, and the rays of the first flash.
        float cr = 0.2f - 0.05f * float(frame - 1);
        Mask core(125, 105);
        core.shape(0, 0, 125, 105, [&](float x, float y) { return rho(x, y) < cr; });
        c.paint(core, [&](float x, float y) { return mix(kWhite, kFire0, rho(x, y) / cr); });
        if (frame == 1) {
            Mask rays(125, 105);
            for (int k = 0; k < 8; ++k) {
                float a = float(k) * kPi / 4 + 0.2f;
                float len = k % 2 ? 0.42f : 0.6f;
                rays.polygon({{cx + std::cos(a) * len * 60, cy + std::sin(a) * len * 50},
                              {cx + std::cos(a + 0.3f) * 9, cy + std::sin(a + 0.3f) * 8},
                              {cx + std::cos(a - 0.3f) * 9, cy + std::sin(a - 0.3f) * 8}});
            }
            c.paint(rays, kFire0);
            c.glow(cx, cy, 22, kFire1, 0.6f);
        }
    }
    if (frame >= 2) {
        // Embers flying out, cooling as they go.
        Rng rng(700 + uint32_t(frame));
        Mask embers(125, 105);
        int count = 8 + frame * 5;
        float reach = 0.3f + 0.12f * float(frame);
        for (int k = 0; k < count; ++k) {
            float a = rng.range(0, 2 * kPi), d = rng.range(0.35f, 1.f) * std::min(reach, 0.95f);
            float x = cx + std::cos(a) * d * 60, y = cy + std::sin(a) * d * 50;
            float len = 1.5f + 2.5f * (1 - float(frame) / 6);
            embers.line(x, y, x - std::cos(a) * len, y - std::sin(a) * len, 1.4f);
        }
        c.paint(embers, fireRamp(1.f - float(frame) * 0.08f));
    }
    return c.downsample();
}

Image hitFlash() {
    Canvas c(74, 74);
    const float cx = 37, cy = 37;
    Mask star(74, 74);
    for (int k = 0; k < 12; ++k) {
        float a = float(k) * kPi / 6;
        float len = k % 3 == 0 ? 36 : (k % 3 == 1 ? 24 : 29);
        star.polygon({{cx + std::cos(a) * len, cy + std::sin(a) * len},
                      {cx + std::cos(a + 0.2f) * 9, cy + std::sin(a + 0.2f) * 9},
                      {cx + std::cos(a - 0.2f) * 9, cy + std::sin(a - 0.2f) * 9}});
    }
    star.circle(cx, cy, 14);
    c.paint(star, [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / 36;
        return fireRamp(1.25f - d * 1.1f);
    });
    Mask core(74, 74);
    core.circle(cx, cy, 9);
    c.paint(core, kWhite);
    c.glow(cx, cy, 20, kFire0, 0.5f);
    return c.downsample();
}

Image particle() {
    Canvas c(17, 47);
    Mask m(17, 47), core(17, 47);
    m.polygon({{8.5f, 0.5f}, {13, 23.5f}, {8.5f, 46.5f}, {4, 23.5f}});
    core.polygon({{8.5f, 8}, {10.5f, 23.5f}, {8.5f, 39}, {6.5f, 23.5f}});
    c.paint(m,
            [](float, float y) { return mix(kCraft1, kNight2 * 1.6f, std::fabs(y - 23.5f) / 24); });
    c.paint(core, kWhite);
    return c.downsample();
}

Image alienShot() {
    Canvas c(12, 12);
    Mask m(12, 12), core(12, 12);
    m.circle(6, 6, 5.6f);
    core.circle(5.2f, 5.2f, 2.6f);
    c.paint(m, [](float x, float y) {
        float d = std::hypot(x - 6, y - 6) / 5.6f;
        return mix(kAlienGreen, kAlienGreenDark * 0.6f, d);
    });
    c.paint(core, mix(kAlienGreen, kWhite, 0.7f));
    return c.downsample();
}

Image rock(bool hit) {
    Canvas c(91, 100);
    const float cx = 45.5f, cy = 51;
    Rng rng(900);
    std::vector<Pt> outline;
    const int n = 15;
    for (int k = 0; k < n; ++k) {
        float a = float(k) / float(n) * 2 * kPi;
        float r = rng.range(0.78f, 1.f);
        outline.push_back({cx + std::cos(a) * 42 * r, cy + std::sin(a) * 46 * r});
    }
    Mask m(91, 100);
    m.polygon(outline);
    // Facets: the height is the mask blurred plus broad bumps.
    Relief relief(m, 6.f, 5.f);
    c.paint(m, [&](float x, float y) {
        float l = relief.light(x, y);
        float bumps = fbm(x * 0.08f, y * 0.08f, 41, 4);
        float pits = fbm(x * 0.35f, y * 0.35f, 43, 2);
        Cell cell = cellNoise(x * 0.05f, y * 0.05f, 47);
        float crack = smoothstep(0.05f, 0.0f, cell.edge) * smoothstep(0.45f, 0.6f, bumps);
        Col base = mix(kStone1, kStone2, bumps);
        base = mix(base, hex(0x6B5E52),
                   smoothstep(0.55f, 0.8f, fbm(x * 0.03f, y * 0.03f, 49, 2)) * 0.5f);
        float k = (0.55f + 0.6f * l) * (0.85f + 0.3f * bumps) * (pits < 0.3f ? 0.7f : 1.f);
        k *= 1.f - 0.45f * crack;
        // Light from the upper left also darkens the lower right of the boulder.
        k *= 1.1f - 0.35f * clamp01(((x - cx) + (y - cy)) / 80.f + 0.3f);
        return base * k;
    });
    if (hit) {
        Mask cracks(91, 100);
        cracks.shape(0, 0, 91, 100, [&](float x, float y) {
            Cell cell = cellNoise(x * 0.07f, y * 0.07f, 53);
            return cell.edge < 0.07f;
        });
        cracks.multiply(m.eroded(3.f));
        c.paint(cracks, [&](float x, float y) {
            float d = std::hypot(x - cx, y - cy) / 45;
            return fireRamp(1.1f - d * 0.6f);
        });
        c.glow(cx, cy, 30, kFire2 * 0.5f, 0.5f);
    }
    return finishSprite(c, 1.f);
}

}  // namespace ag::art
