// SPDX-License-Identifier: GPL-3.0-or-later
// The two bosses in their four stages of damage, their projectiles, the
// level-6 flame jets and the level-12 beam.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"

namespace ag::art {

namespace {

// Light added only inside the boss's body, so its outline never changes.
void glowIn(Canvas& c, const Mask& body, float x0, float y0, float r, Col col) {
    Mask box(c.w, c.h, c.ss);
    box.rect(x0 - r, y0 - r, x0 + r, y0 + r);
    box.multiply(body);
    c.add(box, [=](float x, float y) {
        float d = std::hypot(x - x0, y - y0) / r;
        float k = d < 1 ? (1 - d) * (1 - d) : 0.f;
        return col * k;
    });
}

// Wear of a boss in its four stages, each clearly worse than the last,
// all of it inside the body so the silhouette stays the same:
// 1 intact; 2 dented and cracked, a few plates sprung; 3 the cracks glow,
// fires burn in blackened soot and smoke drifts over the hull; 4 the hull
// is darkened and torn open, the sprung plates now holes with glowing
// wreckage inside, throwing sparks.
void damage(Canvas& c, const Mask& body, int stage, uint32_t seed, const std::vector<Pt>& fires,
            const std::vector<Pt>& holes) {
    if (stage < 2) return;
    int W = c.w, H = c.h;
    Mask inner = body.eroded(1.5f);
    if (stage >= 4) c.shade(body, [](float, float) { return 0.72f; });
    // Dents and scuffs where shots struck.
    Mask dents(W, H);
    const float dentLevel = stage == 2 ? 0.64f : stage == 3 ? 0.57f : 0.5f;
    dents.shape(0, 0, float(W), float(H), [&](float x, float y) {
        return fbm(x * 0.06f, y * 0.06f, seed + 3, 3) > dentLevel;
    });
    dents.multiply(inner);
    c.shade(dents.blurred(2.f),
            [&](float x, float y) { return 0.62f + 0.2f * fbm(x * 0.3f, y * 0.3f, seed + 4, 2); });
    // Cracks through the plates, each with a lit lip on its upper-left side.
    Mask cracks(W, H);
    const float crackLevel = stage == 2 ? 0.56f : stage == 3 ? 0.44f : 0.34f;
    cracks.shape(0, 0, float(W), float(H), [&](float x, float y) {
        Cell cl = cellNoise(x * 0.06f, y * 0.06f, seed);
        float n = fbm(x * 0.03f, y * 0.03f, seed + 1, 2);
        return cl.edge < (stage == 2 ? 0.04f : 0.055f) && n > crackLevel;
    });
    cracks.multiply(inner);
    Mask lip = cracks.shifted(-0.75f, -0.75f);
    lip.combine(cracks, Op::Cut);
    c.shade(lip, [](float, float) { return 1.55f; });
    c.paint(cracks, [&](float x, float y) {
        if (stage < 3) return hex(0x160C12);
        float heat = fbm(x * 0.1f, y * 0.1f, seed + 2, 2);
        return mix(hex(0x2A0C08), kFire2, smoothstep(0.35f, 0.75f, heat));
    });
    // Sprung plates: lifted at their corners, bright on the edge that
    // rises to the light, a dark gap below. At stage 4 they are torn away.
    if (stage < 4)
        for (size_t i = 0; i < holes.size(); ++i) {
            Pt h = holes[i];
            float a = 0.5f * float(i) - 0.6f;
            float ca = std::cos(a), sa = std::sin(a);
            auto corner = [&](float u, float v) {
                return Pt{h.x + u * ca - v * sa, h.y + u * sa + v * ca};
            };
            Mask plate(W, H);
            plate.polygon({corner(-9, -6), corner(9, -6), corner(10, 6), corner(-8, 7)});
            plate.multiply(inner);
            Mask gap = plate.shifted(1.6f, 1.8f);
            gap.combine(plate, Op::Cut);
            gap.multiply(inner);
            c.paint(gap, hex(0x120A0E), 0.9f);
            c.shade(plate, [](float, float) { return 1.18f; });
            Mask edge = plate;
            edge.combine(plate.shifted(1.f, 1.f), Op::Cut);
            c.shade(edge, [](float, float) { return 1.7f; });
        }
    if (stage >= 3) {
        // Soot blackens the plates around every fire.
        for (size_t i = 0; i < fires.size(); ++i) {
            Pt f = fires[i];
            Mask soot(W, H);
            float rs = stage == 3 ? 17.f : 24.f;
            soot.shape(f.x - rs * 1.6f, f.y - rs * 1.6f, f.x + rs * 1.6f, f.y + rs * 1.2f,
                       [&](float x, float y) {
                           float n = fbm(x * 0.1f, y * 0.1f, seed + 70 + uint32_t(i), 3);
                           return std::hypot(x - f.x, (y - f.y) * 1.2f) < rs * (0.6f + 0.8f * n);
                       });
            soot.multiply(body);
            c.shade(soot.blurred(3.f), [&](float x, float y) {
                return 0.3f + 0.25f * fbm(x * 0.2f, y * 0.2f, seed + 80, 2);
            });
        }
    }
    if (stage >= 4) {
        // Holes torn through the hull: wreckage and ribs glowing inside,
        // a hot rim, and petals of torn plate curled back round it.
        Rng rng(seed + 60);
        for (size_t i = 0; i < holes.size(); ++i) {
            Pt h = holes[i];
            std::vector<Pt> pts, petals;
            const int n = 14;
            for (int k = 0; k < n; ++k) {
                float a = float(k) / float(n) * 2 * kPi;
                float r = (k % 2 ? 7.5f : 10.f) * rng.range(0.85f, 1.1f);
                pts.push_back({h.x + std::cos(a) * r * 1.15f, h.y + std::sin(a) * r * 0.85f});
            }
            Mask hole(W, H), petal(W, H);
            hole.polygon(pts);
            for (int k = 0; k < n; k += 2) {
                float a = float(k) / float(n) * 2 * kPi;
                float r0 = 9.5f, r1 = 13.f;
                petal.polygon({{h.x + std::cos(a - 0.25f) * r0 * 1.15f,
                                h.y + std::sin(a - 0.25f) * r0 * 0.85f},
                               {h.x + std::cos(a) * r1 * 1.15f, h.y + std::sin(a) * r1 * 0.85f},
                               {h.x + std::cos(a + 0.25f) * r0 * 1.15f,
                                h.y + std::sin(a + 0.25f) * r0 * 0.85f}});
            }
            petal.multiply(inner);
            Mask petalShadow = petal.shifted(1.2f, 1.4f);
            petalShadow.multiply(inner);
            c.paint(petalShadow, hex(0x120A0E), 0.8f);
            c.shade(petal, [](float, float) { return 1.25f; });
            hole.multiply(inner);
            Mask rim = hole.dilated(1.6f);
            rim.multiply(inner);
            c.paint(rim, [&](float x, float y) {
                return fireRamp(0.7f + 0.3f * fbm(x * 0.4f, y * 0.4f, seed + 90, 2));
            });
            c.paint(hole, [&](float x, float y) {
                // Glowing deep red at the bottom of the hole, dark above.
                float t = clamp01((y - h.y + 8) / 16);
                Col col = mix(hex(0x140A0E), kFire3 * 0.8f, t * t);
                // Broken ribs of the frame across the opening.
                float rib = std::fabs(std::fmod(x - h.x + y * 0.4f + 40, 7.f) - 3.5f);
                if (rib < 0.8f) col = mix(kIron0, kIron1, 1 - t);
                return col;
            });
        }
    }
    if (stage >= 3) {
        // Flames rising from the burning spots, and their light on the hull.
        for (size_t i = 0; i < fires.size(); ++i) {
            Pt f = fires[i];
            float big = stage == 3 ? 1.f : 1.3f;
            Mask fire(W, H);
            fire.shape(f.x - 14 * big, f.y - 20 * big, f.x + 14 * big, f.y + 8 * big,
                       [&](float x, float y) {
                           float n = fbm(x * 0.25f, y * 0.25f, seed + 30 + uint32_t(i), 3);
                           float dx = (x - f.x) / big, dy = (y - f.y) / big;
                           return dx * dx / 60 + (dy > 0 ? dy * dy / 30 : dy * dy / 150) < 0.6f + n;
                       });
            fire.multiply(inner);
            glowIn(c, inner, f.x, f.y - 2, 22 * big, kFire2 * 0.55f);
            c.paint(fire, [&](float x, float y) {
                float d = std::hypot(x - f.x, (y - f.y) * 0.7f) / (10 * big);
                return fireRamp(1.1f - d * 0.7f + (fbm(x * 0.3f, y * 0.3f, seed + 40, 2) - 0.5f));
            });
        }
        // Smoke drifting over the hull up and to the right, lit on its
        // upper-left side, kept within the hull.
        for (size_t i = 0; i < fires.size(); ++i) {
            Pt f = fires[i];
            Mask smoke(W, H);
            smoke.shape(f.x - 30, f.y - 50, f.x + 50, f.y, [&](float x, float y) {
                float dy = f.y - 8 - y;
                if (dy < 0) return false;
                float dx = x - f.x - dy * 0.55f;
                float r = 5 + dy * 0.45f;
                float n = fbm(x * 0.12f, y * 0.12f, seed + 10 + uint32_t(i), 3);
                return dx * dx < r * r * (0.4f + n) && n > 0.3f;
            });
            smoke.multiply(inner);
            Mask thin = smoke.blurred(1.5f);
            thin.multiply(inner);
            c.paint(
                thin,
                [&](float x, float y) {
                    float n = fbm(x * 0.2f, y * 0.2f, seed + 20, 2);
                    float lit = clamp01((f.x - x + f.y - y) * 0.02f + 0.5f);
                    return mix(hex(0x1E1A1E), hex(0x7A726C), n * (0.6f + 0.5f * lit));
                },
                0.9f);
        }
    }
    if (stage >= 4) {
        // Sparks spitting from the holes, with small white flashes.
        Rng rng(seed + 61);
        Mask sparks(W, H);
        for (int k = 0; k < 44; ++k) {
            Pt h = holes[size_t(k) % holes.size()];
            float a = rng.range(0, 2 * kPi), d = rng.range(7, 24);
            float x = h.x + std::cos(a) * d, y = h.y + std::sin(a) * d * 0.7f;
            float len = rng.range(1.5f, 4.f);
            sparks.line(x, y, x + std::cos(a) * len, y + std::sin(a) * len, 1.f);
        }
        sparks.multiply(inner);
        c.paint(sparks, [&](float x, float y) {
            return mix(kFire0, kWhite, fbm(x * 0.5f, y * 0.5f, seed + 62, 2));
        });
        for (size_t i = 0; i < holes.size(); ++i)
            glowIn(c, inner, holes[i].x + 3, holes[i].y - 2, 7, kFire0 * 0.8f);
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
    // Rim lights: they go out one after another as the ship is damaged.
    const int lightsOut[12] = {3, 2, 4, 3, 2, 4, 3, 4, 2, 3, 4, 2};
    for (int k = 0; k < 12; ++k) {
        float a = float(k) / 12 * 2 * kPi;
        float lx = cx + std::cos(a) * 56, ly = 60 + std::sin(a) * 34;
        Mask l(W, H);
        l.circle(lx, ly, 2.2f);
        c.paint(l, stage >= lightsOut[k] ? hex(0x2A2432) : k % 2 ? kAlienPink : kAlienGreen);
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
    // The eye dims as the ship fails.
    const float eyeLife = 1.f - 0.2f * float(stage - 1);
    c.paint(eye, [&](float x, float y) {
        float d = std::hypot((x - cx) / 10, (y - 58) / 6);
        return mix(kFire0, kDanger, d) * eyeLife;
    });
    glowIn(c, dome.eroded(1.5f), cx, 58, 18, kDanger * 0.5f * eyeLife);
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
    // Eyes along the crown; they go out as the hull is damaged.
    const int eyeOut[5] = {3, 4, 5, 2, 4};
    for (int k = -2; k <= 2; ++k) {
        Mask e(W, H);
        e.ellipse(cx + float(k) * 20, 30 + float(std::abs(k)) * 4, 5, 3);
        c.paint(e, stage >= eyeOut[k + 2] ? hex(0x3A2A1E) : mix(kAlienYellow, kWhite, 0.3f));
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
    // An energy orb that spins and is drawn squeezed or stretched to
    // between 5 and 40 pixels: a white-hot core, a bright shell with three
    // spiral arms of plasma, and a dark saturated rim. Nothing is lit from
    // one side and there are no thin lines, so every size and turn reads.
    Canvas c(40, 40);
    const Col rim = boss == 1 ? hex(0x5A0C8A) : hex(0x7A0A0A);
    const Col outer = boss == 1 ? kAlienPink : kDanger;
    const Col inner = boss == 1 ? hex(0xF6C0FF) : kFire1;
    const uint32_t seed = boss == 1 ? 1501 : 1503;
    Mask m(40, 40);
    m.circle(20, 20, 19.5f);
    c.paint(m, [&](float x, float y) {
        float dx = x - 20, dy = y - 20;
        float d = std::sqrt(dx * dx + dy * dy) / 19.5f;
        float a = std::atan2(dy, dx);
        float n = fbm(x * 0.18f, y * 0.18f, seed, 3);
        float arms = 0.5f + 0.5f * std::sin(3 * a + 7 * d + (n - 0.5f) * 3);
        float heat = 1.f - d * 1.05f +
                     0.28f * arms * smoothstep(0.15f, 0.5f, d) * (1 - smoothstep(0.75f, 1.f, d));
        heat += (n - 0.5f) * 0.15f;
        Col col;
        if (heat > 0.7f)
            col = mix(inner, kWhite, clamp01((heat - 0.7f) / 0.22f));
        else if (heat > 0.35f)
            col = mix(outer, inner, (heat - 0.35f) / 0.35f);
        else
            col = mix(rim, outer, clamp01(heat / 0.35f));
        return col;
    });
    return c.downsample();
}

Image bossFlame() {
    // A tall narrow jet leaving the nozzle at the top: blue-white where it
    // leaves, a white-hot core with shock diamonds, an orange envelope
    // licking at its edges, breaking into tongues and embers at its tail.
    const int W = 38, H = 268;
    const float cx = 19;
    Canvas c(W, H);
    auto halfWidth = [](float y) {
        float u = y / 268.f;
        float grow = std::sin(std::min(1.f, u * 2.2f) * kPi * 0.5f);
        return 5.5f + 11.5f * grow * (1 - 0.75f * u * u);
    };
    Mask m(W, H);
    m.shape(0, 0, float(W), float(H), [&](float x, float y) {
        float u = y / 268.f;
        float n = fbm(x * 0.12f, y * 0.035f, 1601, 3);
        float sway = (fbm(y * 0.015f, 1.f, 1605, 2) - 0.5f) * 6 * u;
        float hw = halfWidth(y) * (0.7f + 0.55f * n);
        float dx = std::fabs(x - cx - sway);
        if (u < 0.8f) return dx < hw;
        // The tail breaks up into separate tongues.
        float t = (u - 0.8f) / 0.2f;
        float blobs = fbm(x * 0.18f, y * 0.08f, 1607, 3);
        return dx < hw * (1 - t * 0.8f) && blobs > 0.35f + 0.3f * t;
    });
    c.paint(m, [&](float x, float y) {
        float u = y / 268.f;
        float sway = (fbm(y * 0.015f, 1.f, 1605, 2) - 0.5f) * 6 * u;
        float dx = std::fabs(x - cx - sway) / halfWidth(y);
        float n = fbm(x * 0.2f, y * 0.05f, 1603, 3);
        // Shock diamonds along the core, fading down the jet.
        float diamond =
            std::pow(0.5f + 0.5f * std::cos(y * 0.2f), 3.f) * (1 - smoothstep(0.1f, 0.45f, u));
        float core = std::max(0.f, 1 - dx / (0.22f + 0.1f * u + 0.35f * diamond));
        float heat = 1.12f - u * 0.8f - dx * 0.6f + (n - 0.5f) * 0.45f + core * 0.35f +
                     diamond * 0.2f * (1 - dx);
        Col col = fireRamp(heat);
        if (core > 0.5f) col = mix(col, hex(0xFFF6E0), (core - 0.5f) * 1.6f * (1 - u));
        // Blue-white at the nozzle, where the fuel burns hottest.
        float blue = (1 - smoothstep(0.f, 0.07f, u)) * (1 - dx);
        return mix(col, hex(0xB8D8FF), clamp01(blue * 1.2f));
    });
    return c.downsample();
}

Image bossBeam() {
    // Drawn over the boss from 50 pixels above its centre, stretched to the
    // boss's width, and burning anywhere in that column: the emitter sits
    // at the boss's front edge, flares out at once to nearly the boss's
    // width and runs on as a straight column of one width off the bottom
    // of the picture. A white-hot core, yellow and orange fire round it,
    // a solid band of deep red at the rim; filaments run along the beam and
    // pulses of brightness cross it, none of which changes its edge.
    const int W = 250, H = 250;
    const float top = 112, cx = 125, flare = 14, half = 104, rimW = 9;
    Canvas c(W, H);
    auto halfAt = [&](float y) {
        float u = clamp01((y - top) / flare);
        return 22 + (half - 22) * std::sqrt(u);
    };
    Mask m(W, H);
    m.shape(0, top - 8, float(W), float(H), [&](float x, float y) {
        if (y < top) return std::hypot((x - cx) / 22.f, (y - top) / 8.f) < 1.f;
        return std::fabs(x - cx) < halfAt(y);
    });
    c.paint(m, [&](float x, float y) {
        float hw = halfAt(std::max(y, top));
        float d = std::fabs(x - cx) / hw;
        float edge = hw - std::fabs(x - cx);
        if (edge < rimW) {
            // The rim: deep red, a little brighter on its inner side.
            float t = edge / rimW;
            return mix(kFire3 * 0.75f, kFire3 * 1.1f, t);
        }
        float fil = fbm(x * 0.2f, y * 0.012f, 1703, 3);
        float wave = std::sin(y * 0.12f - d * 2.f + fbm(x * 0.02f, y * 0.04f, 1709, 2) * 3);
        float pulse = smoothstep(0.5f, 1.f, wave);
        float heat = 1.05f - d * 0.75f + (fil - 0.5f) * 0.3f + pulse * 0.12f;
        heat += smoothstep(0.3f, 0.f, d) * 0.5f;
        if (heat > 1.f) return mix(kFire0, kWhite, clamp01((heat - 1.f) * 2.5f));
        return fireRamp(std::max(0.36f, heat));
    });
    // The emitter's flare and its ring of light.
    c.glow(cx, top, 30, kFire1, 0.6f);
    c.glow(cx, top + 2, 14, kWhite, 1.f);
    Mask ring(W, H);
    ring.ellipse(cx, top + 1, 19, 6);
    ring.ellipse(cx, top + 1, 16, 4.5f, 0, Op::Cut);
    c.paint(ring, kFire0);
    return c.downsample();
}

}  // namespace ag::art
