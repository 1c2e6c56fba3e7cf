// SPDX-License-Identifier: GPL-3.0-or-later
// The attackers: three early kinds with four-frame loops and hit pictures,
// and the three armoured late kinds.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"

namespace ag::art {

namespace {

// A wing as a long ellipse rooted at (rx, ry), pointing at angle a.
void wing(Mask& m, float rx, float ry, float a, float len, float wid) {
    float cx = rx + std::cos(a) * len * 0.5f, cy = ry + std::sin(a) * len * 0.5f;
    m.ellipse(cx, cy, len * 0.5f, wid, a);
}

// Armour plate of the aliens: the shape lit as a rounded plate, a
// bright rim on its upper-left edge and a dark lip on its lower right.
void armour(Canvas& c, const Mask& m, const Shader& base, float blur, float depth,
            float rimLight = 0.55f) {
    Relief r(m, blur, depth);
    c.paint(m, [&](float x, float y) {
        Col b = base(x, y);
        float l = r.light(x, y);
        Col col = b * std::max(0.2f, 1.f + (l - 1.f) * 1.6f);
        float s = std::pow(std::max(0.f, l - 1.05f), 2.f) * 1.4f;
        return col + Col{s, s * 0.95f, s * 0.9f};
    });
    Mask lip = m;
    lip.combine(m.shifted(-1.f, -1.f), Op::Cut);
    c.paint(
        lip, [&](float x, float y) { return base(x, y) * 0.3f; }, 0.8f);
    Mask rim = m;
    rim.combine(m.shifted(0.9f, 0.9f), Op::Cut);
    c.paint(
        rim, [&](float x, float y) { return mix(base(x, y), kWhite, 0.6f); }, rimLight);
}

// Rim light all round a shape, the same from every side (for what spins).
void rimAround(Canvas& c, const Mask& m, float width, Col light, float opacity) {
    Mask band = m;
    band.combine(m.eroded(width), Op::Cut);
    c.paint(band, light, opacity);
}

}  // namespace

Image wasp(int frame) {
    if (frame == 5) return hitTint(wasp(2));
    // A poison wasp flying head first down the screen: a banded abdomen of
    // yellow and black-green plates ending in a sting, a green armoured
    // thorax and head with red compound eyes and bone mandibles. The
    // wings beat through four frames of one stroke: raised (seen short,
    // catching the moonlight), sweeping forward at full length, lowered
    // (short again, in the body's shadow) and swinging back at full
    // length. The body is the same in all four.
    const int W = 84, H = 69;
    Canvas c(W, H);
    const float cx = 42;
    const float ph = float(frame - 1) * kPi / 2;
    const float lift = std::cos(ph);                               // 1 raised .. -1 lowered
    const float reach = 0.5f + 0.5f * std::sqrt(1 - lift * lift);  // seen length
    const float sweep = 0.42f * std::sin(ph);                      // + forward (down the screen)
    Mask wings(W, H), veins(W, H);
    for (int side : {-1, 1}) {
        float base = side < 0 ? kPi : 0.f;
        float a1 = base - float(side) * (0.45f - sweep - 0.25f * lift);
        float a2 = base + float(side) * (0.3f + sweep * 0.7f - 0.15f * lift);
        float l1 = 34 * (0.35f + 0.65f * reach), l2 = 26 * (0.4f + 0.6f * reach);
        wing(wings, cx + float(side) * 5, 36, a1, l1, 8.5f * (0.75f + 0.25f * reach));
        wing(wings, cx + float(side) * 5, 40, a2, l2, 6.5f * (0.75f + 0.25f * reach));
        for (int k = 0; k < 2; ++k) {
            float a = k == 0 ? a1 : a2, len = (k == 0 ? l1 : l2) - 2;
            float rx = cx + float(side) * 5, ry = 37;
            // A fan of veins from the root, tied by a cross vein into cells.
            for (float da : {-0.16f, 0.f, 0.16f})
                veins.line(rx, ry, rx + std::cos(a + da) * len * (da == 0 ? 1.f : 0.8f),
                           ry + std::sin(a + da) * len * (da == 0 ? 1.f : 0.8f),
                           da == 0 ? 0.8f : 0.55f);
            float tx = rx + std::cos(a) * len * 0.6f, ty = ry + std::sin(a) * len * 0.6f;
            veins.line(tx - std::sin(a) * 5, ty + std::cos(a) * 5, tx + std::sin(a) * 5,
                       ty - std::cos(a) * 5, 0.5f);
        }
    }
    veins.multiply(wings);
    // Smoky green membranes: raised wings catch the moon on their upper
    // left, lowered ones lie darker in the body's shadow.
    const float wingLight = 0.95f + 0.2f * lift;
    c.paint(wings, [&](float x, float y) {
        float n = fbm(x * 0.18f, y * 0.18f, 61, 3);
        // Darker and thicker at the root, thin and pale towards the tip.
        float t = clamp01(std::hypot(std::fabs(x - cx) - 5, y - 37) / 36.f);
        Col film = mix(hex(0x123428), hex(0x6CC49A), t * 0.8f + (n - 0.5f) * 0.4f);
        float sheen = clamp01(1.f - (y - 20) / 22.f) * (x < cx ? 1.f : 0.6f);
        film = mix(film, hex(0xC8F4DC), 0.3f * sheen * (0.5f + 0.5f * lift));
        return film * wingLight;
    });
    c.paint(veins, hex(0x0C2018), 0.9f);
    rimAround(c, wings, 0.8f, mix(kAlienGreen, kWhite, 0.3f), 0.55f);
    // Legs, jointed, swaying a little with the beat.
    Mask legs(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float y0 = 38 + float(k) * 4;
            float sway = std::sin(ph + float(k) * 1.6f + (side < 0 ? 0.f : kPi)) * 1.5f;
            legs.polyline({{cx + float(side) * 4, y0},
                           {cx + float(side) * (12 + float(k) * 2), y0 + 3 + sway},
                           {cx + float(side) * (14 + float(k) * 2), y0 + 12}},
                          1.6f);
        }
    armour(c, legs, solid(hex(0x22301A)), 0.6f, 2.f);
    // Sting, then the abdomen's plates from the tail forward, each nearer
    // the thorax overlapping the one behind it.
    Mask sting(W, H);
    sting.polygon({{cx - 2.6f, 7}, {cx + 2.6f, 7}, {cx, 2.f}});
    armour(
        c, sting, [](float, float y) { return mix(hex(0x2A1A10), hex(0xE8D8A0), y / 7); }, 0.5f,
        2.f);
    // The abdomen is lit as one rounded form; its plates are bands across it,
    // each seam a dark groove with a lit lip behind it.
    Mask abdomen(W, H);
    for (int k = 0; k < 5; ++k) {
        float y = 9 + float(k) * 5.6f;
        float hw = 6.f + 5.f * std::sin(kPi * (float(k) + 0.9f) / 6.f);
        abdomen.ellipse(cx, y + 1.5f, hw, 4.4f);
    }
    abdomen.ellipse(cx, 21, 9.5f, 13.5f);
    Relief ra(abdomen, 3.f, 3.5f);
    c.paint(abdomen, [&](float x, float y) {
        float l = ra.light(x, y);
        float t = (y - 6.5f) / 5.6f;
        int band = int(std::floor(t));
        float in = t - float(band);
        float n = fbm(x * 0.35f, y * 0.35f, 63, 2);
        Col b = band % 2 == 0 ? mix(hex(0xB88410), hex(0xF0C830), n)
                              : mix(hex(0x121A0C), hex(0x263418), n);
        float k = std::max(0.2f, 1.f + (l - 1.f) * 1.7f);
        if (in < 0.16f)
            k *= 0.35f;  // the groove
        else if (in < 0.34f)
            k *= 1.25f;  // the lit lip
        else if (in > 0.85f)
            k *= 0.8f;  // under the next plate
        Col col = b * k;
        float sh = std::pow(std::max(0.f, l - 1.05f), 2.f) * 1.2f;
        return col + Col{sh, sh * 0.95f, sh * 0.8f};
    });
    // Shoulder spurs, then the thorax: a green armoured shield with a
    // ridge down its middle.
    Mask spurs(W, H);
    for (int side : {-1, 1}) {
        float sd = float(side);
        spurs.polygon({{cx + sd * 7, 36.5f}, {cx + sd * 15.5f, 31.5f}, {cx + sd * 9.5f, 42}});
    }
    armour(c, spurs, solid(hex(0xD8C080)), 0.5f, 2.f);
    Mask thorax(W, H);
    thorax.polygon(
        {{cx - 9, 39}, {cx - 6, 33.5f}, {cx + 6, 33.5f}, {cx + 9, 39}, {cx + 7, 46}, {cx - 7, 46}});
    thorax.ellipse(cx, 40, 8.5f, 6.5f);
    armour(
        c, thorax,
        [](float x, float y) {
            return mix(hex(0x1F6A2A), hex(0x2FA044), fbm(x * 0.3f, y * 0.3f, 65, 2));
        },
        1.6f, 3.5f);
    Mask ridge(W, H);
    ridge.line(cx, 35, cx, 45, 0.9f);
    c.paint(ridge, hex(0x0E3012), 0.8f);
    // Mandibles, then the head: a helmet with a crest and two big eyes.
    Mask mand(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        mand.polyline({{cx + s * 3.5f, 59},
                       {cx + s * 5.5f, 62.5f},
                       {cx + s * 3.8f, 65.5f},
                       {cx + s * 1.2f, 66}},
                      1.8f);
    }
    armour(c, mand, solid(hex(0xD0B870)), 0.5f, 2.f);
    Mask head(W, H);
    head.polygon({{cx - 9.5f, 48},
                  {cx + 9.5f, 48},
                  {cx + 9, 55},
                  {cx + 4.5f, 62},
                  {cx - 4.5f, 62},
                  {cx - 9, 55}});
    armour(c, head, solid(hex(0x2A8A36)), 1.6f, 3.5f);
    Mask crest(W, H);
    crest.polygon({{cx - 1.8f, 48.5f}, {cx + 1.8f, 48.5f}, {cx, 57}});
    c.paint(crest, hex(0x124A1A));
    Mask eyes(W, H);
    eyes.ellipse(cx - 6, 54, 3.3f, 4.6f, 0.45f);
    eyes.ellipse(cx + 6, 54, 3.3f, 4.6f, -0.45f);
    c.paint(eyes, [&](float x, float y) {
        float ex = x < cx ? cx - 6 : cx + 6;
        float d = std::hypot(x - ex + 0.8f, y - 53) / 4.6f;
        return mix(hex(0xFFB088), hex(0x8A0A10), clamp01(d * 1.3f));
    });
    for (float ex : {cx - 7, cx + 5}) {
        Mask glint(W, H);
        glint.circle(ex, 52.2f, 0.9f);
        c.paint(glint, kWhite);
    }
    return finishSprite(c, 1.2f);
}

Image figure(int frame) {
    if (frame == 5) return hitTint(figure(1));
    // A hooded wraith hovering down the screen: a violet cowl with a dark
    // face and glowing green eyes, a ribbed chest plate round a pulsing
    // yellow gem, clawed arms swaying in turn and three ringed tendrils
    // trailing below, a wave running down each. The body is the same in
    // all four frames; only the limbs and the glows move.
    const int W = 66, H = 74;
    Canvas c(W, H);
    const float cx = 33;
    float ph = float(frame - 1) * kPi / 2;
    Mask limbs(W, H), rings(W, H), claws(W, H);
    for (int side : {-1, 1}) {
        // Arms reach out sideways from the shoulders and sway in turn.
        float s = float(side);
        float sway = std::sin(ph + (side < 0 ? 0 : kPi)) * 0.62f;
        std::vector<Pt> arm;
        Pt at{cx + s * 11.f, 30};
        float a = 0;
        for (int k = 0; k <= 8; ++k) {
            arm.push_back(at);
            float t = float(k) / 8;
            // From level, curling down; the forearm lags behind the
            // shoulder so the arm waves rather than swings stiffly.
            float lag = std::sin(ph - 1.2f + (side < 0 ? 0 : kPi)) * 0.35f * t;
            a = 0.05f + sway + lag + t * 1.1f;
            at.x += s * std::cos(a) * 2.15f;
            at.y += std::sin(a) * 2.4f;
            if (k == 3 || k == 6)
                rings.line(at.x - std::sin(a) * 2.6f, at.y + std::cos(a) * 2.6f,
                           at.x + std::sin(a) * 2.6f, at.y - std::cos(a) * 2.6f, 1.1f);
        }
        limbs.polyline(arm, 4.6f);
        // Three hooked claws at the end of the arm.
        for (int k = -1; k <= 1; ++k) {
            float ca = a + float(k) * 0.55f;
            float dx = s * std::cos(ca), dy = std::sin(ca);
            claws.polygon({{at.x - dy * 1.3f * s, at.y + dx * 1.3f * s},
                           {at.x + dx * 5.5f + dy * 1.2f * s, at.y + dy * 5.5f - dx * 1.2f * s},
                           {at.x + dy * 1.3f * s, at.y - dx * 1.3f * s}});
        }
        limbs.circle(at.x, at.y, 2.6f);
    }
    for (int k = -1; k <= 1; ++k) {
        std::vector<Pt> tail;
        for (int j = 0; j <= 8; ++j) {
            float t = float(j) / 8;
            // A wave runs down each tendril, so the tips trail behind.
            float wave = std::sin(ph - t * 3.6f + float(k) * 1.1f) * (1.2f + 5.5f * t * t);
            tail.push_back({cx + float(k) * 7 + wave, 48 + t * (23 - 1.5f * std::fabs(wave) / 6)});
        }
        float wid = 3.8f - 0.3f * float(std::abs(k));
        for (size_t j = 1; j < tail.size(); ++j)
            limbs.line(tail[j - 1].x, tail[j - 1].y, tail[j].x, tail[j].y,
                       wid * (1.f - 0.5f * float(j) / 8.f));
        for (int j : {2, 4, 6}) {
            float w2 = wid * (1.f - 0.5f * float(j) / 8.f) * 0.6f;
            rings.line(tail[size_t(j)].x - w2, tail[size_t(j)].y, tail[size_t(j)].x + w2,
                       tail[size_t(j)].y, 1.f);
        }
    }
    rings.multiply(limbs);
    armour(c, claws, solid(hex(0xE0D0A0)), 0.5f, 2.f);
    armour(
        c, limbs,
        [](float x, float y) {
            return mix(hex(0x5A1E8A), hex(0xA040C8), fbm(x * 0.25f, y * 0.25f, 73, 2));
        },
        1.2f, 2.5f);
    c.paint(rings, hex(0x24083A), 0.85f);
    // The robe under the cowl, ribbed down the chest.
    Mask robe(W, H);
    robe.polygon({{cx - 13, 26}, {cx + 13, 26}, {cx + 9.5f, 52}, {cx, 54}, {cx - 9.5f, 52}});
    armour(
        c, robe,
        [&](float x, float y) {
            float n = fbm(x * 0.2f, y * 0.2f, 75, 3);
            Col b = mix(hex(0x3E1260), hex(0x6A2496), n);
            // Chevron ribs across the chest.
            float rib = std::fmod(y - 0.35f * std::fabs(x - cx) + 40.f, 5.f);
            if (y > 31 && rib < 1.1f) b = b * 0.45f;
            if (y > 31 && rib >= 1.1f && rib < 2.f) b = b * 1.35f;
            return b;
        },
        2.f, 3.5f);
    // The cowl: a pointed hood over the shoulders, open at the face.
    Mask hood(W, H), face(W, H);
    hood.ellipse(cx, 21, 14.5f, 14.f);
    hood.polygon({{cx - 6, 9}, {cx, 1.5f}, {cx + 6, 9}});
    hood.polygon({{cx - 15, 22}, {cx - 17, 33}, {cx - 8, 30}});
    hood.polygon({{cx + 15, 22}, {cx + 17, 33}, {cx + 8, 30}});
    armour(
        c, hood,
        [&](float x, float y) {
            // Brighter towards the moon at the upper left, deep violet below right.
            float toward = clamp01(0.55f - ((x - cx) + (y - 20)) / 34.f);
            Col b = mix(hex(0x4A1678), hex(0xB450E0), toward);
            return b * (0.85f + 0.3f * fbm(x * 0.18f, y * 0.18f, 77, 3));
        },
        2.5f, 3.5f, 0.7f);
    face.ellipse(cx, 23, 9.f, 8.5f);
    c.paint(face, [&](float, float y) {
        // Deep in the hood, darkest under its upper rim.
        float d = clamp01((y - 15) / 14.f);
        return mix(hex(0x12061E), hex(0x2A0E3E), d);
    });
    // Glowing eyes and the chest gem, which pulse together.
    float pulse = 0.5f + 0.5f * std::sin(ph);
    Mask eyes(W, H);
    eyes.ellipse(cx - 4.5f, 23, 3.1f, 1.9f, 0.35f);
    eyes.ellipse(cx + 4.5f, 23, 3.1f, 1.9f, -0.35f);
    c.glow(cx - 4.5f, 23, 5.f, kAlienGreen * (0.5f + 0.5f * pulse), 0.45f);
    c.glow(cx + 4.5f, 23, 5.f, kAlienGreen * (0.5f + 0.5f * pulse), 0.45f);
    c.paint(eyes, mix(kAlienGreen, kWhite, 0.2f + 0.35f * pulse));
    Mask setting(W, H), gem(W, H);
    setting.circle(cx, 39, 4.6f);
    armour(c, setting, solid(hex(0xC8A040)), 0.6f, 2.f);
    gem.circle(cx, 39, 3.f);
    c.paint(gem, [&](float x, float y) {
        float d = std::hypot(x - cx + 0.8f, y - 38.2f) / 3.f;
        return mix(mix(kWhite, kAlienYellow, 0.4f - 0.3f * pulse), hex(0xC07010), clamp01(d));
    });
    c.glow(cx, 39, 8, kAlienYellow * pulse, 0.6f);
    return finishSprite(c, 1.2f);
}

Image drone(int frame) {
    if (frame == 5) return hitTint(drone(1));
    // A compact armoured drone filling its box: four iron horns at its
    // corners, a ring of eight green armour plates lit from the upper
    // left, each with a rim light, and an iron collar of four vanes round
    // a domed eye. The lights chase round and the collar turns; the rest
    // is the same in every frame.
    const int W = 60, H = 54;
    Canvas c(W, H);
    const float cx = 30, cy = 27;
    Mask horns(W, H);
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 4 + float(k) * kPi / 2;
        float sx = std::cos(a) > 0 ? 1.f : -1.f, sy = std::sin(a) > 0 ? 1.f : -1.f;
        horns.polygon({{cx + sx * 27.8f, cy + sy * 24.8f},
                       {cx + std::cos(a + 0.34f) * 20, cy + std::sin(a + 0.34f) * 18},
                       {cx + std::cos(a - 0.34f) * 20, cy + std::sin(a - 0.34f) * 18}});
    }
    armour(
        c, horns,
        [&](float x, float y) {
            float d = std::hypot((x - cx) / 30, (y - cy) / 27);
            return mix(kIron1 * 1.3f, hex(0xC8CCD4), smoothstep(0.7f, 1.f, d));
        },
        0.8f, 2.5f);
    // The plates: an octagon ring cut into eight, a dark seam between each.
    auto octR = [&](float x, float y) {
        float a = std::atan2((y - cy) / 24.5f, (x - cx) / 27.5f) + 4 * kPi;
        float f = std::fmod(a + kPi / 8, kPi / 4) - kPi / 8;
        return std::hypot((x - cx) / 27.5f, (y - cy) / 24.5f) * std::cos(f) / std::cos(kPi / 8);
    };
    Mask plates(W, H), underlay(W, H);
    underlay.shape(0, 0, float(W), float(H), [&](float x, float y) { return octR(x, y) < 1.f; });
    c.paint(underlay, hex(0x0E2412));
    for (int k = 0; k < 8; ++k) {
        Mask plate(W, H);
        float a0 = float(k) * kPi / 4 - kPi / 8;
        plate.shape(0, 0, float(W), float(H), [&](float x, float y) {
            float r = octR(x, y);
            if (r > 0.96f || r < 0.5f) return false;
            float a = std::atan2(y - cy, x - cx) - a0 + 6 * kPi;
            float f = std::fmod(a, 2 * kPi);
            // A gap between the plates, a pixel wide at every radius.
            float gap = 0.9f / (r * 24.f);
            return f > gap && f < kPi / 4 - gap;
        });
        armour(
            c, plate,
            [&](float x, float y) {
                float n = fbm(x * 0.3f, y * 0.3f, 81, 3);
                float scratch = fbm(x * 0.9f, y * 0.25f, 83, 2);
                Col b = mix(hex(0x1C6A2C), hex(0x36B04C), n);
                if (scratch > 0.72f) b = b * 1.25f;
                return b;
            },
            1.6f, 3.5f, 0.7f);
        plates.combine(plate, Op::Union);
    }
    // Rivets near each plate's outer edge.
    Mask rivets(W, H), glints(W, H);
    for (int k = 0; k < 8; ++k)
        for (float da : {-0.24f, 0.24f}) {
            float a = float(k) * kPi / 4 + da;
            float rx = cx + std::cos(a) * 23.f, ry = cy + std::sin(a) * 20.5f;
            rivets.circle(rx, ry, 1.f);
            glints.circle(rx - 0.35f, ry - 0.35f, 0.45f);
        }
    c.paint(rivets, hex(0x0E2A14));
    c.paint(glints, hex(0xB8F0B0));
    // Rim lights: two opposite ones burn bright and chase round, the rest
    // glow faintly; four frames carry the pair half way, to the same look.
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * kPi / 4;
        int step = (k - (frame - 1) + 8) % 4;  // 0 lit, 1 fading, 2..3 dark
        Mask lamp(W, H), lens(W, H);
        float lx = cx + std::cos(a) * 17.5f, ly = cy + std::sin(a) * 15.8f;
        lamp.circle(lx, ly, 2.7f);
        lens.circle(lx, ly, 2.f);
        c.paint(lamp, hex(0x1A1C22));
        Col col = step == 0 ? kDanger : (step == 3 ? kDanger * 0.7f : kDangerDark * 0.6f);
        c.paint(lens, col);
        if (step == 0) {
            Mask hot(W, H);
            hot.circle(lx - 0.4f, ly - 0.4f, 1.1f);
            c.paint(hot, mix(kFire0, kWhite, 0.5f));
            c.glow(lx, ly, 7.5f, kDanger, 0.9f);
        }
        if (step == 3) c.glow(lx, ly, 4.5f, kDanger * 0.8f, 0.35f);
    }
    // A collar of four vanes turns around the dome, an eighth of a turn
    // per frame; after four frames it has turned by half, which looks the
    // same, so the loop closes without a jump.
    const float turn = float(frame - 1) * kPi / 8;
    Mask collar(W, H), vanes(W, H);
    collar.circle(cx, cy, 13);
    for (int k = 0; k < 4; ++k) {
        float a = turn + float(k) * kPi / 2;
        vanes.polygon({{cx + std::cos(a - 0.2f) * 8.5f, cy + std::sin(a - 0.2f) * 8.5f},
                       {cx + std::cos(a - 0.12f) * 13, cy + std::sin(a - 0.12f) * 13},
                       {cx + std::cos(a + 0.4f) * 13, cy + std::sin(a + 0.4f) * 13},
                       {cx + std::cos(a + 0.34f) * 8.5f, cy + std::sin(a + 0.34f) * 8.5f}});
    }
    vanes.multiply(collar);
    armour(c, collar, solid(kIron0 * 1.1f), 1.5f, 3.f);
    armour(c, vanes, solid(mix(kIron1, kCraft1, 0.35f) * 1.3f), 0.6f, 2.5f, 0.8f);
    Mask dome(W, H);
    dome.circle(cx, cy, 8.5f);
    armour(c, dome, solid(kIron1 * 1.1f), 2.f, 3.f, 0.7f);
    // The eye's pupil follows the vanes round.
    Mask eye(W, H);
    eye.circle(cx, cy + 0.5f, 5.f);
    c.paint(eye, [&](float x, float y) {
        return mix(kWhite, kAlienYellow, clamp01(std::hypot(x - cx + 1, y - cy + 0.5f) / 4.5f));
    });
    c.glow(cx, cy, 8, kAlienYellow * 0.6f, 0.4f);
    Mask pupil(W, H);
    pupil.ellipse(cx + std::cos(turn * 2) * 1.8f, cy + 0.5f + std::sin(turn * 2) * 1.8f, 1.8f,
                  1.8f);
    c.paint(pupil, hex(0x6A2A08));
    return finishSprite(c, 1.2f);
}

Image lateWasp() {
    // Armoured hornet of the late levels: bigger than the wasp, head down
    // the screen, its abdomen in crimson and black plates with bone spikes,
    // smoky barbed wings, sickle mandibles and glowing poison-green eyes.
    const int W = 90, H = 80;
    Canvas c(W, H);
    const float cx = 45;
    Mask wings(W, H), veins(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        wings.polygon({{cx + s * 5, 33},
                       {cx + s * 18, 23},
                       {cx + s * 34, 15},
                       {cx + s * 44.5f, 14},
                       {cx + s * 41, 23},
                       {cx + s * 28, 36},
                       {cx + s * 8, 44}});
        wings.polygon({{cx + s * 6, 44},
                       {cx + s * 22, 43},
                       {cx + s * 36, 48},
                       {cx + s * 40, 55},
                       {cx + s * 28, 57},
                       {cx + s * 8, 50}});
        veins.polyline({{cx + s * 6, 38}, {cx + s * 24, 26}, {cx + s * 43, 16}}, 0.8f);
        veins.polyline({{cx + s * 8, 41}, {cx + s * 26, 32}, {cx + s * 38, 24}}, 0.6f);
        veins.line(cx + s * 24, 26, cx + s * 26, 32, 0.6f);
        veins.line(cx + s * 34, 20, cx + s * 34, 27, 0.6f);
        veins.polyline({{cx + s * 8, 47}, {cx + s * 24, 48}, {cx + s * 38, 54}}, 0.7f);
        veins.line(cx + s * 24, 48, cx + s * 27, 55, 0.5f);
    }
    veins.multiply(wings);
    c.paint(
        wings,
        [&](float x, float y) {
            float n = fbm(x * 0.15f, y * 0.15f, 91, 3);
            Col film = mix(hex(0x2A0E3E), hex(0x6A2A8E), n);
            // Upper-left wings catch a sheen of moonlight.
            return film * (1.15f - 0.35f * clamp01((y - 14) / 44.f));
        },
        0.92f);
    c.paint(veins, hex(0x12060E));
    rimAround(c, wings, 1.f, kAlienPink * 0.9f, 0.7f);
    // Spiked legs under the thorax.
    Mask legs(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float s = float(side), y0 = 42 + float(k) * 4;
            legs.polyline({{cx + s * 6, y0},
                           {cx + s * (16 + float(k) * 2), y0 + 3},
                           {cx + s * (19 + float(k) * 2), y0 + 13}},
                          1.6f);
            legs.polygon({{cx + s * (15 + float(k) * 2), y0 + 2},
                          {cx + s * (18 + float(k) * 2), y0 - 2},
                          {cx + s * (17 + float(k) * 2), y0 + 4}});
        }
    armour(c, legs, solid(hex(0x2A0C36)), 0.8f, 2.f);
    // Stinger.
    Mask sting(W, H);
    sting.polygon({{cx - 3, 11}, {cx, 0.6f}, {cx + 3, 11}});
    armour(
        c, sting, [](float, float y) { return mix(hex(0x3A0A1A), hex(0xE8D8A0), y / 11); }, 0.6f,
        2.f);
    // Bone spikes along the sides of the abdomen, one per plate.
    Mask spikes(W, H);
    for (int k = 0; k < 5; ++k) {
        float y = 12 + float(k) * 5.4f, hw = 6.5f + float(k) * 1.6f;
        for (int side : {-1, 1}) {
            float s = float(side);
            spikes.polygon({{cx + s * (hw - 2), y - 1.5f},
                            {cx + s * (hw + 7 + float(k) * 0.6f), y - 5.5f},
                            {cx + s * (hw - 1), y + 2.5f}});
        }
    }
    armour(
        c, spikes,
        [&](float x, float) {
            float out = clamp01((std::fabs(x - cx) - 8) / 12);
            return mix(hex(0xC8A040), hex(0xFFF0B0), out);
        },
        0.6f, 2.f);
    // Abdomen: overlapping plates, those nearer the thorax on top.
    for (int k = 0; k < 5; ++k) {
        Mask plate(W, H);
        float y = 12 + float(k) * 5.4f, hw = 6.5f + float(k) * 1.6f;
        plate.ellipse(cx, y + 1, hw, 5.2f);
        plate.polygon({{cx - hw + 1, y}, {cx, y - 5.5f}, {cx + hw - 1, y}});
        Col base = k % 2 == 0 ? hex(0x800A30) : hex(0x2A0A30);
        armour(
            c, plate,
            [&, base, y](float, float yy) {
                // A thin toxic-yellow band along each plate's lower rim.
                if (yy > y + 4.2f) return mix(base, kAlienYellow, 0.55f);
                return base;
            },
            1.5f, 3.f);
    }
    // Thorax: a hexagonal shield with shoulder spikes and a lit ridge.
    Mask shoulder(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        shoulder.polygon({{cx + s * 9, 37}, {cx + s * 21, 30}, {cx + s * 12, 43}});
    }
    armour(c, shoulder, solid(hex(0xD8C080)), 0.6f, 2.f);
    Mask thorax(W, H);
    thorax.polygon(
        {{cx - 13, 42}, {cx - 8, 35}, {cx + 8, 35}, {cx + 13, 42}, {cx + 9, 51}, {cx - 9, 51}});
    armour(c, thorax, solid(hex(0x3A1052)), 2.f, 3.5f);
    Mask ridge(W, H);
    ridge.line(cx, 36.5f, cx, 50, 1.f);
    c.paint(ridge, hex(0x9A5AC8), 0.8f);
    // Mandibles: curved sickles reaching forward.
    Mask mand(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        mand.polyline({{cx + s * 5, 64}, {cx + s * 9, 70}, {cx + s * 7, 75}, {cx + s * 2.5f, 78}},
                      2.2f);
    }
    armour(c, mand, solid(hex(0xC8B070)), 0.6f, 2.f);
    // Head: a crimson helmet with a crest.
    Mask head(W, H);
    head.polygon(
        {{cx - 12, 52}, {cx + 12, 52}, {cx + 10, 61}, {cx + 5, 69}, {cx - 5, 69}, {cx - 10, 61}});
    armour(c, head, solid(hex(0x7A0A2E)), 2.f, 3.5f);
    Mask crest(W, H);
    crest.polygon({{cx - 2.2f, 53}, {cx + 2.2f, 53}, {cx, 63}});
    c.paint(crest, hex(0x2A0A30));
    // Compound eyes, glowing poison green with a white glint.
    Mask eyes(W, H);
    eyes.ellipse(cx - 7.2f, 59, 3.6f, 5, 0.5f);
    eyes.ellipse(cx + 7.2f, 59, 3.6f, 5, -0.5f);
    c.paint(eyes, [&](float x, float y) {
        float ex = x < cx ? cx - 7.2f : cx + 7.2f;
        float d = std::hypot(x - ex, y - 59) / 5;
        return mix(hex(0xD8FFB0), hex(0x1A8A2A), clamp01(d * 1.2f));
    });
    for (float ex : {cx - 8.2f, cx + 6.2f}) {
        Mask glint(W, H);
        glint.circle(ex, 57, 0.9f);
        c.paint(glint, kWhite);
    }
    return finishSprite(c, 1.2f);
}

Image lateCrab() {
    // Armoured crab of the late levels: a dark emerald shell ringed with
    // spikes, spiked legs and two heavy pincers reaching down the screen,
    // red eyes on stalks and a magenta glow from the vents on its back.
    const int W = 76, H = 72;
    Canvas c(W, H);
    const float cx = 38, cy = 27;
    Col shellDark = hex(0x0B3A1C), shellMid = hex(0x16733A);
    Mask legs(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float s = float(side), y0 = cy - 8 + float(k) * 6.5f;
            float kx = cx + s * (26 + float(k)), ky = y0 - 9 + float(k) * 3;
            float tx = cx + s * (32.5f - float(k) * 0.5f), ty = y0 + 5 + float(k) * 5;
            legs.polyline({{cx + s * 12, y0}, {kx, ky}}, 3.4f);
            legs.polyline({{kx, ky}, {tx, ty}}, 2.4f);
            legs.polygon(
                {{tx - s * 1.3f, ty - 2}, {tx + s * 0.6f, ty + 4.5f}, {tx + s * 1.3f, ty}});
            // A thorn on every knee.
            legs.polygon({{kx - s * 2, ky}, {kx + s * 1.5f, ky - 6}, {kx + s * 2, ky + 1}});
        }
    armour(c, legs, solid(hex(0x124A24)), 1.f, 2.5f);
    Mask joints(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float s = float(side), y0 = cy - 8 + float(k) * 6.5f;
            joints.circle(cx + s * (26 + float(k)), y0 - 9 + float(k) * 3, 1.4f);
        }
    c.paint(joints, hex(0xB8E040), 0.8f);
    // Pincers: a spiked arm, a heavy hand and two fingers round a gap.
    Mask arms(W, H), claws(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        arms.polyline({{cx + s * 10, cy + 10}, {cx + s * 23, cy + 18}, {cx + s * 21, cy + 27}},
                      4.6f);
        arms.polygon({{cx + s * 20, cy + 15}, {cx + s * 27, cy + 10}, {cx + s * 24, cy + 19}});
        claws.ellipse(cx + s * 19, cy + 32, 8.5f, 6.5f, s * 0.5f);
        claws.polygon({{cx + s * 25, cy + 31},
                       {cx + s * 20, cy + 40},
                       {cx + s * 10, cy + 40.5f},
                       {cx + s * 16, cy + 37}});
        claws.polygon({{cx + s * 13, cy + 28}, {cx + s * 6, cy + 38}, {cx + s * 13, cy + 35}});
    }
    for (int side : {-1, 1}) {
        float s = float(side);
        // The gap between the fingers, with teeth along it.
        claws.polygon({{cx + s * 17, cy + 33},
                       {cx + s * 8, cy + 39},
                       {cx + s * 12, cy + 41},
                       {cx + s * 18, cy + 37}},
                      Op::Cut);
    }
    armour(c, arms, solid(shellMid), 1.2f, 3.f);
    armour(
        c, claws,
        [&](float, float y) { return mix(shellMid, hex(0xD0E060), clamp01((y - cy - 34) / 9)); },
        2.f, 3.5f);
    // The shell: a wide shield with spikes round its front and sides.
    Mask shell(W, H);
    std::vector<Pt> pts;
    const int n = 24;
    for (int k = 0; k < n; ++k) {
        float a = (float(k) + 0.5f) / float(n) * 2 * kPi;
        float r = 0.92f;
        if (k % 2 == 0 && std::sin(a) > -0.8f) r = 1.3f;
        pts.push_back({cx + std::cos(a) * 20 * r, cy + std::sin(a) * 16.5f * r});
    }
    shell.polygon(pts);
    armour(
        c, shell,
        [&](float x, float y) {
            float d = std::hypot((x - cx) / 24, (y - cy) / 20);
            float n = fbm(x * 0.25f, y * 0.25f, 101, 3);
            Col b = mix(shellMid, shellDark, clamp01(d * 0.9f + 0.3f * (n - 0.5f)));
            // Grooves between the shell's plates: bands across the back
            // and a ridge down the middle.
            for (float gy : {-9.f, -2.f, 5.f}) {
                float g = y - cy - gy - 0.012f * (x - cx) * (x - cx);
                if (std::fabs(g) < 0.7f) b = b * 0.4f;
                if (g > 0.7f && g < 1.8f) b = b * 1.35f;
            }
            if (std::fabs(x - cx) < 0.7f && y < cy + 9) b = b * 0.45f;
            if (x - cx > 0.7f && x - cx < 1.8f && y < cy + 9) b = b * 1.3f;
            // Thorny tubercles on the plates.
            float tx = std::fmod(x - cx + 60, 5.f) - 2.5f, ty = std::fmod(y - cy + 61, 7.f) - 3.5f;
            if (tx * tx + ty * ty < 1.1f && d < 0.7f) b = mix(b, hex(0x8AD860), 0.5f);
            return b;
        },
        3.f, 4.f);
    rimAround(c, shell, 0.8f, hex(0x9AF070), 0.35f);
    // Vents glowing magenta on its back, and the ridge's lit edge.
    Mask vents(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        vents.ellipse(cx + s * 8, cy - 11, 1.6f, 3, s * 0.9f);
    }
    c.paint(vents, [&](float x, float y) {
        float d = std::hypot(x - cx - (x < cx ? -8.f : 8.f), (y - cy + 11) * 0.6f) / 1.8f;
        return mix(hex(0xFFC8FF), hex(0x9A1AC8), clamp01(d));
    });
    // Eyes on short stalks at the front.
    Mask stalks(W, H), eyes(W, H);
    for (int side : {-1, 1}) {
        float s = float(side);
        stalks.line(cx + s * 4, cy + 10, cx + s * 6, cy + 17, 2.2f);
        eyes.circle(cx + s * 6, cy + 17.5f, 2.8f);
    }
    armour(c, stalks, solid(shellDark), 0.6f, 2.f);
    c.paint(eyes, [&](float x, float y) {
        float d = std::hypot(x - cx - (x < cx ? -6.f : 6.f) + 0.8f, y - cy - 16.7f) / 3;
        return mix(hex(0xFFE0B0), hex(0xC0101A), clamp01(d * 1.4f));
    });
    return finishSprite(c, 1.2f);
}

Image lateSpinner() {
    // A saw disc that spins in play at any angle, so nothing on it is lit
    // from one side: hooked teeth with bright cutting edges, a machined
    // blade shining at its rim, six armour plates with rivets and a
    // glowing poison-green hub. Every tooth and plate is the same.
    const int W = 72, H = 72;
    Canvas c(W, H);
    const float cx = 36, cy = 36;
    const int teeth = 12;
    const float step = 2 * kPi / float(teeth);
    Mask saw(W, H);
    std::vector<Pt> pts;
    for (int k = 0; k < teeth; ++k) {
        float a0 = float(k) * step;
        // Gullet, then the back of the tooth rising to a hooked tip and a
        // steep cutting face falling back.
        const float prof[][2] = {{0.f, 25.f},   {0.15f, 27.f},  {0.35f, 30.5f}, {0.55f, 33.5f},
                                 {0.7f, 35.3f}, {0.76f, 35.4f}, {0.8f, 31.f},   {0.88f, 27.f}};
        for (auto& p : prof) {
            float a = a0 + p[0] * step;
            pts.push_back({cx + std::cos(a) * p[1], cy + std::sin(a) * p[1]});
        }
    }
    saw.polygon(pts);
    c.paint(saw, [&](float x, float y) {
        float r = std::hypot(x - cx, y - cy);
        // Brushed rings from the machining, brighter out at the rim.
        float rings = 0.92f + 0.08f * std::sin(r * 2.3f);
        Col b = mix(hex(0x24103A), hex(0x6E3A9E), smoothstep(18, 34, r)) * rings;
        float a = std::atan2(y - cy, x - cx) + 4 * kPi;
        float ph = std::fmod(a / step, 1.f);
        // Teeth tips red-hot magenta along the cutting face.
        if (r > 28) b = mix(b, hex(0xE03AB0), smoothstep(28, 35, r) * smoothstep(0.4f, 0.76f, ph));
        return b;
    });
    rimAround(c, saw, 1.f, hex(0xF0B8FF), 0.75f);
    // Armour ring: six plates with rivets, dark seams between them.
    Mask plates(W, H);
    plates.shape(cx - 24, cy - 24, cx + 24, cy + 24, [&](float x, float y) {
        float r = std::hypot(x - cx, y - cy);
        if (r < 12.5f || r > 22.5f) return false;
        float a = std::atan2(y - cy, x - cx) + 4 * kPi;
        float ph = std::fmod(a / (kPi / 3), 1.f);
        return ph > 0.06f && ph < 0.94f;
    });
    Mask plateShadow = plates.dilated(1.2f);
    c.paint(plateShadow, hex(0x14061C), 0.9f);
    c.paint(plates, [&](float x, float y) {
        float r = std::hypot(x - cx, y - cy);
        float n = fbm(x * 0.3f, y * 0.3f, 111, 2);
        return mix(hex(0x5A0A26), hex(0x9A1440), 0.5f + 0.5f * std::sin((r - 12.5f) / 10 * kPi)) *
               (0.85f + 0.3f * n);
    });
    rimAround(c, plates, 0.9f, hex(0xFF6A9A), 0.55f);
    Mask rivets(W, H), glints(W, H);
    for (int k = 0; k < 6; ++k) {
        float a = (float(k) + 0.5f) * kPi / 3;
        rivets.circle(cx + std::cos(a) * 17.5f, cy + std::sin(a) * 17.5f, 1.9f);
        glints.circle(cx + std::cos(a) * 17.5f, cy + std::sin(a) * 17.5f, 0.8f);
    }
    c.paint(rivets, hex(0x3A2A44));
    c.paint(glints, hex(0xE8E0F0));
    // Hub: a dark iron collar with six glowing vents round a bright core.
    Mask collar(W, H);
    collar.circle(cx, cy, 11.5f);
    c.paint(collar, hex(0x1E1A28));
    rimAround(c, collar, 0.8f, hex(0x8A80A0), 0.8f);
    Mask vents(W, H);
    for (int k = 0; k < 6; ++k) {
        float a = float(k) * kPi / 3;
        vents.circle(cx + std::cos(a) * 9, cy + std::sin(a) * 9, 1.5f);
    }
    c.paint(vents, hex(0x9AFF7A));
    Mask core(W, H);
    core.circle(cx, cy, 6.5f);
    c.paint(core, [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / 6.5f;
        return mix(hex(0xF4FFE0), hex(0x1E9A2E), clamp01(d * d * 1.1f));
    });
    c.glow(cx, cy, 9, kAlienGreen * 0.6f, 0.5f);
    return finishSprite(c, 1.2f);
}

}  // namespace ag::art
