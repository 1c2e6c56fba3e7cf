// SPDX-License-Identifier: GPL-3.0-or-later
// The player's craft, its fire, explosions and the falling rocks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"

namespace ag::art {

Image ship(int bank) {
    return shipCanvas(bank).downsample();
}

Canvas shipCanvas(int bank) {
    Canvas c(70, 60);
    // The craft is designed level, centred on x = 35, with lateral offsets u
    // from its centre line. Rolling it maps each half on its own: the wing
    // that dips away is foreshortened, the one that rises stays wide, and
    // the fuselage slides towards the dipped side. The gun pods land where
    // the muzzle flashes are drawn: x 3 and 64 level, 10 and 60 banking
    // left, 10 and 55 banking right (two pixels lower when banked).
    const float bodyHalf = 6.5f, leftPodU = -31.5f, rightPodU = 29.5f;
    float bc = 35, kbL = 1, kbR = 1, podL = 3.5f, podR = 64.5f;
    if (bank < 0) {
        bc = 32, kbL = 0.78f, kbR = 1.02f, podL = 10, podR = 60;
    } else if (bank > 0) {
        bc = 37.5f, kbL = 1.02f, kbR = 0.78f, podL = 10, podR = 55;
    }
    const float kwL = (bc - bodyHalf * kbL - podL) / (-leftPodU - bodyHalf);
    const float kwR = (podR - bc - bodyHalf * kbR) / (rightPodU - bodyHalf);
    const float tipDrop = bank == 0 ? 0.f : 2.f;
    auto X = [&](float u) {
        float a = std::fabs(u);
        bool left = u < 0;
        float kb = left ? kbL : kbR, kw = left ? kwL : kwR;
        float d = a <= bodyHalf ? a * kb : bodyHalf * kb + (a - bodyHalf) * kw;
        return left ? bc - d : bc + d;
    };
    // Points are given in the level design's pixels (x from 0 to 70).
    auto P = [&](float x, float y) {
        float u = x - 35;
        return Pt{X(u), y + tipDrop * clamp01((std::fabs(u) - bodyHalf) / 24.f)};
    };
    auto poly = [&](std::initializer_list<Pt> pts) {
        std::vector<Pt> out;
        for (auto p : pts) out.push_back(P(p.x, p.y));
        return out;
    };
    // Which side of the picture a point is on, and how that side is lit:
    // the dipped wing turns away from the moonlight, the raised one catches it.
    auto dipped = [&](float x) { return bank != 0 && (bank < 0 ? x < bc : x > bc); };
    auto raised = [&](float x) { return bank != 0 && !dipped(x); };
    auto sideLight = [&](float x) { return dipped(x) ? 0.6f : (raised(x) ? 1.1f : 1.f); };

    Mask wingL(70, 60), wingR(70, 60);
    wingL.polygon(poly({{31, 24}, {4, 12}, {3, 31}, {12, 37}, {30, 45}}));
    wingR.polygon(poly({{39, 24}, {64, 12}, {65, 31}, {57, 37}, {40, 45}}));
    Mask wings = wingL;
    wings.combine(wingR, Op::Union);
    Mask tail(70, 60);
    tail.polygon(poly({{31, 44}, {22, 54.5f}, {31, 53.5f}}));
    tail.polygon(poly({{39, 44}, {48, 54.5f}, {39, 53.5f}}));
    Mask body(70, 60);
    body.polygon(poly({{35, 2},
                       {38, 8},
                       {40.5f, 20},
                       {41.5f, 36},
                       {40.5f, 50},
                       {38, 55.5f},
                       {32, 55.5f},
                       {29.5f, 50},
                       {28.5f, 36},
                       {29.5f, 20},
                       {32, 8}}));
    // Gun pods: the raised one shows a little more of its side.
    Mask pods(70, 60);
    Pt lp = P(3.5f, 7), rp = P(64.5f, 7);
    // Level, the pods are slimmer so that the outline stays inside the picture.
    float podWL = bank == 0 ? 3.6f : (bank < 0 ? 4.2f : 5.8f);
    float podWR = bank == 0 ? 3.6f : (bank > 0 ? 4.2f : 5.8f);
    pods.line(lp.x, lp.y, lp.x, lp.y + 24, podWL);
    pods.line(rp.x, rp.y, rp.x, rp.y + 24, podWR);

    Relief rWing(wings, 1.6f, 2.5f), rBody(body, 2.2f, 3.5f), rPods(pods, 1.2f, 3.f);

    c.paint(tail,
            [&](float x, float y) { return lit(kCraft1 * 0.8f, rWing)(x, y) * sideLight(x); });
    // Wings: silver fading to blue towards the trailing edge, a cyan stripe,
    // and on the raised wing a broad sheen of moonlight across the panel.
    c.paint(wings, [&](float x, float y) {
        float u = x < bc ? (bc - x) / kwL : (x - bc) / kwR;
        float stripe = std::fabs(u - 14.f) < 1.6f ? 1.f : 0.f;
        Col base = mix(kCraft1, kCraft0, clamp01((40 - y) / 30.f));
        if (dipped(x)) base = mix(base, kNight2, 0.35f);
        base = mix(base, kCraft2 * 0.9f, stripe * 0.7f);
        Col col = lit(base, rWing, 1.2f)(x, y) * sideLight(x);
        if (raised(x)) {
            float band = std::fabs((y - 14) - 0.45f * std::fabs(x - bc) - 6.f);
            float sheen = smoothstep(7.f, 0.f, band) * 0.22f;
            col = col + Col{sheen, sheen, sheen * 1.05f};
        }
        return col;
    });
    // Panel lines along the wing roots.
    Mask seams(70, 60);
    seams.polyline({P(30, 27), P(8, 18)}, 0.7f);
    seams.polyline({P(40, 27), P(60, 18)}, 0.7f);
    seams.multiply(wings);
    c.paint(seams, kIron1, 0.8f);
    // Fuselage: rolled, it shows one flank along the side of the raised
    // wing, in shadow when that side faces away from the light (right).
    c.paint(body, [&](float x, float y) {
        Col base = mix(kCraft0, kCraft1, clamp01((y - 10) / 50.f));
        Col col = lit(base, rBody, 1.3f, 0.6f)(x, y);
        if (bank != 0 && y > 6) {
            // The flank lies between the body's edge and a chine line
            // about two and a half pixels inside it.
            float edge = bank < 0 ? X(6.5f) : X(-6.5f);
            float d = std::fabs(x - edge);
            float flank = smoothstep(2.9f, 2.3f, d);
            float chine = smoothstep(0.7f, 0.f, std::fabs(d - 2.6f));
            col = mix(col,
                      bank < 0 ? mix(kCraft1, kNight2, 0.4f) * 0.8f : mix(kCraft0, kCraft2, 0.25f),
                      flank * 0.85f);
            col = mix(col, kIron0, chine * 0.6f);
        }
        return col;
    });
    c.paint(pods, [&](float x, float y) {
        return lit(kIron1 * 1.4f, rPods, 1.2f, 0.5f)(x, y) * (dipped(x) ? 0.75f : 1.f);
    });
    // Muzzles: bright rims at the top of the pods.
    Mask muzzles(70, 60);
    muzzles.circle(lp.x, lp.y + 0.5f, dipped(lp.x) ? 1.3f : 1.6f);
    muzzles.circle(rp.x, rp.y + 0.5f, dipped(rp.x) ? 1.3f : 1.6f);
    c.paint(muzzles, kCraft2);
    // Canopy: it sits on top of the fuselage, so rolling moves it towards
    // the dipped side a little further than the body.
    Mask canopy(70, 60);
    float canX = bc + (bank < 0 ? -1.2f : (bank > 0 ? 1.2f : 0.f));
    canopy.ellipse(canX, 21, bank == 0 ? 3.4f : 3.0f, 8.5f);
    Relief rCan(canopy, 1.5f, 3.f);
    c.paint(canopy, [&](float x, float y) {
        Col glass = mix(kCraft2, kNight1, clamp01((y - 14) / 14.f));
        return lit(glass, rCan, 1.4f, 1.5f)(x, y);
    });
    // Engine glow at the tail.
    Mask engine(70, 60);
    engine.ellipse(bc, 55, 3.5f * (kbL + kbR) * 0.5f, 2.2f);
    c.paint(engine, kFire1);
    c.glow(bc, 55.5f, 3.2f, kFire2 * 0.7f, 0.8f);
    c.glow(bc, 55.5f, 2.f, kFire0, 0.7f);
    c.outline(kOutline, 1.f);
    return c;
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
    band.rect(4, 12.f, 22, 16.f);
    band.multiply(body);
    fuse.polygon({{13, 33.8f}, {15.5f, 30}, {10.5f, 30}});
    Relief rb(body, 2.f, 3.f), rf(fins, 1.f, 2.f);
    // Steel-blue with a red band, bright enough in its highlights to show
    // against the dark doors.
    c.paint(fins, lit(hex(0x56708F), rf));
    c.paint(body, lit(hex(0x7393BA), rb, 1.3f, 0.9f));
    c.paint(band, lit(kDanger, rb, 1.f, 0.5f));
    c.paint(fuse, kDanger);
    return finishSprite(c, 1.f);
}

// ---------------------------------------------------------------- effects

namespace {

// How one explosion picture is made: the fireball's radius and heat, the
// white-hot core, where the smoke billows have drifted to and how big they
// still are, how far their borders are dithered away, and how far the
// embers have flown. Radii are fractions of the ellipse that touches the
// picture's edges.
struct BlastStep {
    float fire, heat, core;
    float spread, puff, fade;
    float haze;       // radius of the smoke that fills the middle behind the fire
    float fireLight;  // how strongly the fire lights the smoke from inside
    float embers;     // reach of the flying embers, 0 for none
};
constexpr BlastStep kBlast[7] = {
    {},
    {0.30f, 0.30f, 0.17f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
    {0.47f, 0.16f, 0.15f, 0.40f, 0.55f, 0.f, 0.f, 1.f, 0.52f},
    {0.55f, 0.00f, 0.06f, 0.58f, 0.95f, 0.10f, 0.5f, 0.9f, 0.70f},
    {0.42f, -0.14f, 0.f, 0.70f, 1.05f, 0.22f, 0.62f, 0.8f, 0.84f},
    {0.26f, -0.26f, 0.f, 0.9f, 0.85f, 0.45f, 0.36f, 0.5f, 0.93f},
    {0.f, 0.f, 0.f, 1.0f, 0.8f, 0.75f, 0.f, 0.f, 0.98f},
};

// The smoke billows of every explosion: the same puffs drift outwards and
// thin out from picture to picture, so the six pictures play as one blast.
struct Puff {
    float a, d, r, life;  // life: how long it holds together as it thins
};
const std::vector<Puff>& blastPuffs() {
    static const std::vector<Puff> puffs = [] {
        std::vector<Puff> v;
        Rng rng(640);
        const int ring = 8;
        for (int k = 0; k < ring; ++k)
            v.push_back({(float(k) + rng.range(-0.25f, 0.25f)) / float(ring) * 2 * kPi,
                         rng.range(0.74f, 0.92f), rng.range(0.27f, 0.34f), rng.uniform()});
        for (int k = 0; k < 3; ++k)
            v.push_back({rng.range(0.f, 2 * kPi), rng.range(0.25f, 0.5f), rng.range(0.22f, 0.28f),
                         rng.uniform()});
        return v;
    }();
    return puffs;
}

}  // namespace

Image explosion(int frame) {
    // Drawn with the colour key and no blending, so every shape is solid
    // with clean or dithered borders: a white-hot flash that swells into
    // an orange fireball, smoke billowing out round it and lit from inside,
    // then the fire dying to red embers while the billows drift apart and
    // thin into ash. Everything stays inside the ellipse that touches the
    // picture's edges, so no frame shows a square border.
    const float cx = 62.5f, cy = 52.5f, rx = 60.f, ry = 50.f;
    const BlastStep& st = kBlast[frame];
    Canvas c(125, 105);
    auto rho = [&](float x, float y) { return std::hypot((x - cx) / rx, (y - cy) / ry); };
    const uint32_t seed = 500 + uint32_t(frame) * 7;

    // Smoke: a field that is positive inside the billows, ragged by noise.
    auto smokeField = [&](float x, float y) {
        float best = -1.f;
        for (const Puff& p : blastPuffs()) {
            float d = p.d * st.spread;
            float px = cx + std::cos(p.a) * d * rx, py = cy + std::sin(p.a) * d * ry;
            float r = p.r * st.puff * 52.f * (1.f - st.fade * 0.5f * (1.f - p.life));
            best = std::max(best, 1.f - std::hypot(x - px, y - py) / r);
        }
        if (st.haze > 0) best = std::max(best, 1.f - rho(x, y) / st.haze);
        return best + (fbm(x * 0.13f, y * 0.13f, 641, 3) - 0.5f) * 0.5f;
    };
    if (st.spread > 0) {
        Mask smoke(125, 105);
        const float band = 0.08f + 0.45f * st.fade;
        smoke.shape(0, 0, 125, 105, [&](float x, float y) {
            int px = int(x), py = int(y);
            float f = smokeField(float(px) + 0.5f, float(py) + 0.5f);
            if (rho(x, y) > 0.99f || f <= 0) return false;
            if (f >= band) return true;
            return pixelHash(px, py, seed) < std::pow(f / band, 0.7f);
        });
        Relief relief(smoke, 5.f, 3.f);
        c.paint(smoke, [&](float x, float y) {
            float r = rho(x, y);
            // How much the fire lights this side of the billow: the sides
            // facing the middle glow warm, and there the moon's shading
            // gives way, so no dark rim lies against the fire.
            float inner = clamp01(1.f - (r - st.fire * 0.8f) / 0.3f) * st.fireLight;
            float l = lerp(relief.light(x, y), 1.1f, clamp01(inner * 1.5f));
            float n = fbm(x * 0.08f, y * 0.08f, seed + 9, 3);
            // Dark blue-grey soot, a little lighter where the moon catches
            // the tops of the billows.
            Col dark = mix(hex(0x161A24), hex(0x1E2330), st.fade);
            Col pale = mix(hex(0x3A4354), hex(0x444D5E), st.fade);
            Col s = mix(dark, pale, clamp01(0.35f + 1.4f * (l - 1.f) + (n - 0.5f) * 0.5f));
            // Soot within the fireball itself glows with it.
            float within = st.fire > 0 ? clamp01(1.2f - r / (st.fire * 1.05f)) : 0.f;
            Col warm = fireRamp(0.3f + 0.35f * n + 0.35f * within);
            return mix(s, warm, std::min(1.f, inner * 0.85f + within));
        });
        if (frame == 6) {
            // The last picture: embers still glowing in the drifting soot.
            Mask glowing(125, 105);
            glowing.shape(0, 0, 125, 105, [&](float x, float y) {
                return fbm(x * 0.25f, y * 0.25f, seed + 31, 2) > 0.66f;
            });
            glowing.multiply(smoke);
            c.paint(glowing, [&](float x, float y) {
                return fireRamp(0.35f +
                                0.8f * (fbm(x * 0.25f, y * 0.25f, seed + 31, 2) - 0.66f) / 0.34f);
            });
        }
    }
    if (st.fire > 0) {
        Mask fire(125, 105);
        auto fireField = [&](float x, float y) {
            return 1.f - rho(x, y) / st.fire +
                   (fbm(x * 0.1f, y * 0.1f, seed + 13, 4) - 0.5f) * 0.7f;
        };
        fire.shape(0, 0, 125, 105, [&](float x, float y) {
            float f = fireField(x, y);
            if (f <= 0) return false;
            // A dying fire shows only where it still glows through the smoke.
            if (frame >= 4 && st.spread > 0)
                return fbm(x * 0.12f, y * 0.12f, seed + 17, 3) > 0.3f + 0.08f * float(frame - 4) ||
                       smokeField(x, y) <= 0.05f;
            return true;
        });
        c.paint(fire, [&](float x, float y) {
            float r = rho(x, y) / st.fire;
            float n = fbm(x * 0.16f, y * 0.16f, seed + 20, 3);
            return fireRamp(1.05f + st.heat - r * 0.75f + (n - 0.5f) * 0.5f);
        });
    }
    if (st.core > 0) {
        Mask core(125, 105);
        core.shape(0, 0, 125, 105, [&](float x, float y) {
            return rho(x, y) < st.core * (0.85f + 0.3f * fbm(x * 0.2f, y * 0.2f, seed + 23, 2));
        });
        c.paint(core, [&](float x, float y) { return mix(kWhite, kFire0, rho(x, y) / st.core); });
    }
    if (st.embers > 0) {
        // Embers flying out, cooling as they go: short streaks of whole
        // pixels. The same embers fly on in every picture, more of them
        // showing as the blast grows.
        Rng rng(700);
        Mask embers(125, 105);
        for (int k = 0; k < 34; ++k) {
            float a = rng.range(0, 2 * kPi), d0 = rng.range(0.55f, 1.f);
            float d = std::min(0.96f, d0 * st.embers);
            if (k >= 10 + frame * 4) continue;
            float x = cx + std::cos(a) * d * rx, y = cy + std::sin(a) * d * ry;
            float len = 1.f + 3.f * (1 - float(frame) / 6);
            embers.line(x, y, x - std::cos(a) * len, y - std::sin(a) * len, 1.3f);
        }
        c.paint(embers, fireRamp(1.05f - float(frame) * 0.1f));
    }
    return c.downsample();
}

Image hitFlash() {
    // The shock ring of the player's bomb, which is also the flash round the
    // ship when it is hit: a thick ring burning white in its middle, yellow
    // and orange at its sides, with a crisp outer front and a clear centre,
    // bright enough to read when drawn faint and stretched over the gate.
    const int S = 74;
    const float cx = 37, cy = 37, R = 36.5f;
    Canvas c(S, S);
    Mask ring(S, S);
    ring.shape(0, 0, float(S), float(S), [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / R;
        return d > 0.44f && d < 0.98f;
    });
    c.paint(ring, [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / R;
        float a = std::atan2(y - cy, x - cx);
        float streak = fbm(std::cos(a) * 3.f + 5.f, std::sin(a) * 3.f + 5.f, 1901, 3) - 0.5f;
        // Hottest just inside the front, cooling towards the clear middle.
        float heat = d < 0.8f ? 0.55f + 0.6f * (d - 0.44f) / 0.36f
                              : 1.15f - 1.3f * (d - 0.8f) / 0.18f * 0.55f;
        heat += streak * 0.25f;
        if (heat > 1.f) return mix(kFire0, kWhite, clamp01((heat - 1.f) * 4.f));
        return fireRamp(heat);
    });
    return c.downsample();
}

Image particle() {
    // An ember drifting down over the siege. It is drawn shrunk to a few
    // pixels and turning, picked by nearest pixel, so which parts of it
    // show depends on its drawn size: the middle burns white-yellow (the
    // smallest ones are sparks), round it orange and deep red, and a
    // charred crust of grey ash lies over part of it (some show as ash).
    const int W = 17, H = 47;
    const float cx = 8.5f, cy = 23.5f;
    Canvas c(W, H);
    Mask m(W, H), ash(W, H);
    auto rho = [&](float x, float y) { return std::hypot((x - cx) / 8.f, (y - cy) / 23.f); };
    m.shape(0, 0, float(W), float(H), [&](float x, float y) {
        return rho(x, y) < 0.86f + 0.22f * (fbm(x * 0.3f, y * 0.12f, 1801, 2) - 0.5f);
    });
    ash.shape(0, 0, float(W), float(H), [&](float x, float y) {
        return rho(x, y) > 0.3f && fbm(x * 0.22f, y * 0.09f, 1803, 3) > 0.6f;
    });
    ash.multiply(m);
    c.paint(m, [&](float x, float y) {
        float n = fbm(x * 0.25f, y * 0.1f, 1805, 2);
        return fireRamp(1.15f - rho(x, y) * 0.95f + (n - 0.5f) * 0.3f);
    });
    c.paint(ash, [&](float x, float y) {
        float n = fbm(x * 0.4f, y * 0.15f, 1807, 2);
        return mix(hex(0x4A403C), hex(0x8A7E76), n);
    });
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
    // Broad flat facets, each tilted its own way off the boulder's rounded
    // back and lit as a whole from the upper left: the rock reads as
    // chipped stone at any size it is drawn, with no fine grain to crawl.
    struct Facet {
        Pt at;
        float nx, ny, nz, tone;
    };
    std::vector<Facet> facets;
    Rng fr(910);
    for (int k = 0; k < 16; ++k) {
        float a = fr.range(0, 2 * kPi), d = std::sqrt(fr.uniform()) * 0.85f;
        Pt at{cx + std::cos(a) * d * 40, cy + std::sin(a) * d * 44};
        float ux = (at.x - cx) / 44, uy = (at.y - cy) / 48;
        float nx = ux * 1.1f + fr.range(-0.35f, 0.35f), ny = uy * 1.1f + fr.range(-0.35f, 0.35f);
        float nz = std::sqrt(std::max(0.15f, 1.f - ux * ux - uy * uy));
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        facets.push_back({at, nx / len, ny / len, nz / len, fr.range(0.88f, 1.1f)});
    }
    auto facetAt = [&](float x, float y, float* gap) {
        int best = 0;
        float d1 = 1e9f, d2 = 1e9f;
        for (size_t k = 0; k < facets.size(); ++k) {
            float d = std::hypot(x - facets[k].at.x, y - facets[k].at.y);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                best = int(k);
            } else if (d < d2) {
                d2 = d;
            }
        }
        *gap = d2 - d1;
        return best;
    };
    c.paint(m, [&](float x, float y) {
        float gap = 0;
        const Facet& f = facets[size_t(facetAt(x, y, &gap))];
        const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
        float lam = std::max(0.f, f.nx * lx + f.ny * ly + f.nz * lz);
        float tone = fbm(x * 0.04f, y * 0.04f, 41, 2);
        Col base = mix(kStone0, kStone1, 0.3f + 0.5f * tone);
        base = mix(base, hex(0x4E463F),
                   smoothstep(0.55f, 0.8f, fbm(x * 0.03f, y * 0.03f, 49, 2)) * 0.4f);
        float k = (0.35f + 0.95f * lam) * f.tone;
        // The ridge between two facets catches a little light on its upper
        // left and drops into shade on the other side.
        if (gap < 1.6f) k *= 0.8f;
        return base * k;
    });
    if (hit) {
        Mask cracks(91, 100);
        // Cracks spread from where the shot struck, finer and fewer
        // further away, so the boulder reads as split rather than tiled.
        const float hx = cx - 6, hy = cy - 4;
        cracks.shape(0, 0, 91, 100, [&](float x, float y) {
            Cell cell = cellNoise(x * 0.07f, y * 0.07f, 53);
            float d = std::hypot(x - hx, y - hy) / 34.f + 0.3f * fbm(x * 0.1f, y * 0.1f, 55, 2);
            return cell.edge < 0.075f * (1.f - d) && d < 1.f;
        });
        cracks.multiply(m.eroded(3.f));
        c.paint(cracks, [&](float x, float y) {
            float d = std::hypot(x - hx, y - hy) / 34;
            return fireRamp(1.1f - d * 0.7f);
        });
        c.glow(hx, hy, 30, kFire2 * 0.5f, 0.5f);
        c.glow(hx, hy, 7, kFire1, 0.4f);
    }
    return finishSprite(c, 2.5f);
}

}  // namespace ag::art
