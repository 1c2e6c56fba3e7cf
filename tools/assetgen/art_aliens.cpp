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

}  // namespace

Image wasp(int frame) {
    if (frame == 5) return hitTint(wasp(2));
    // Flies head first down the screen; the wings beat through four frames
    // of one stroke: raised (seen short, catching the light), sweeping
    // forward at full length, lowered (short again, in the body's shadow)
    // and swinging back at full length.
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
        float l1 = 38 * (0.35f + 0.65f * reach), l2 = 28 * (0.4f + 0.6f * reach);
        wing(wings, cx + float(side) * 5, 36, a1, l1, 8.5f * (0.75f + 0.25f * reach));
        wing(wings, cx + float(side) * 5, 40, a2, l2, 6.5f * (0.75f + 0.25f * reach));
        for (int k = 0; k < 2; ++k) {
            float a = k == 0 ? a1 : a2, len = (k == 0 ? l1 : l2) - 2;
            veins.line(cx + float(side) * 5, 37, cx + float(side) * 5 + std::cos(a) * len,
                       37 + std::sin(a) * len, 0.6f);
            // A cross vein near the wing's tip.
            float tx = cx + float(side) * 5 + std::cos(a) * len * 0.7f,
                  ty = 37 + std::sin(a) * len * 0.7f;
            veins.line(tx - std::sin(a) * 3, ty + std::cos(a) * 3, tx + std::sin(a) * 3,
                       ty - std::cos(a) * 3, 0.5f);
        }
    }
    veins.multiply(wings);
    // Raised wings are lit by the moon, lowered ones darker and bluer.
    const float wingLight = 0.9f + 0.12f * lift;
    c.paint(wings, [&](float x, float y) {
        float n = fbm(x * 0.2f, y * 0.2f, 61, 2);
        Col film = mix(hex(0x9FF5C8), hex(0xDFFFF0), n);
        film = mix(film, hex(0x8FC8E0), 0.15f * (1 - lift));
        float edge = clamp01((y - 28) / 14.f);
        return film * (wingLight * (1.f - 0.12f * edge));
    });
    c.paint(veins, kAlienGreenDark, 0.8f);
    // Legs.
    Mask legs(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float y0 = 38 + float(k) * 4;
            float sway = std::sin(ph + float(k) * 1.6f + (side < 0 ? 0.f : kPi)) * 1.8f;
            legs.polyline({{cx + float(side) * 4, y0},
                           {cx + float(side) * (12 + float(k) * 2), y0 + 4 + sway},
                           {cx + float(side) * (14 + float(k) * 2), y0 + 12}},
                          1.4f);
        }
    c.paint(legs, kAlienPurple * 1.2f);
    // Abdomen (top, with the sting), thorax, head (bottom).
    Mask abdomen(W, H), thorax(W, H), head(W, H), sting(W, H);
    abdomen.ellipse(cx, 20, 10, 16);
    sting.polygon({{cx - 2.5f, 6}, {cx + 2.5f, 6}, {cx, 0.5f}});
    thorax.ellipse(cx, 40, 8, 7.5f);
    head.ellipse(cx, 54, 8.5f, 7.5f);
    Relief ra(abdomen, 3.f, 3.f), rt(thorax, 2.f, 3.f), rh(head, 2.f, 3.f);
    c.paint(sting, kAlienPurple);
    c.paint(abdomen, [&](float x, float y) {
        float stripe = std::sin((y - 8) * 0.75f) > 0.1f ? 1.f : 0.f;
        Col base = stripe > 0 ? kAlienYellow : kAlienPurple * 0.85f;
        return lit(base, ra, 1.2f, 0.7f)(x, y);
    });
    c.paint(thorax, [&](float x, float y) { return lit(kAlienGreenDark, rt, 1.3f, 0.6f)(x, y); });
    c.paint(head, [&](float x, float y) { return lit(kAlienGreen * 0.85f, rh, 1.3f, 0.6f)(x, y); });
    Mask eyes(W, H), mand(W, H);
    eyes.ellipse(cx - 4.5f, 55, 3.2f, 4, 0.4f);
    eyes.ellipse(cx + 4.5f, 55, 3.2f, 4, -0.4f);
    mand.polyline({{cx - 3, 60}, {cx - 1.5f, 65}, {cx - 0.5f, 63}}, 1.3f);
    mand.polyline({{cx + 3, 60}, {cx + 1.5f, 65}, {cx + 0.5f, 63}}, 1.3f);
    c.paint(mand, kAlienPurple * 1.3f);
    c.paint(eyes, [&](float x, float y) {
        float d = std::hypot(x - cx + (x < cx ? 4.5f : -4.5f) + 1, y - 54);
        return mix(kWhite, kDanger, clamp01(d / 2.5f));
    });
    return finishSprite(c, 1.f);
}

Image figure(int frame) {
    if (frame == 5) return hitTint(figure(1));
    // A hooded creature hovering with swaying arms and trailing tendrils.
    const int W = 66, H = 74;
    Canvas c(W, H);
    const float cx = 33;
    float ph = float(frame - 1) * kPi / 2;
    Mask limbs(W, H);
    for (int side : {-1, 1}) {
        // Arms reach out sideways from the shoulders and sway in turn.
        float sway = std::sin(ph + (side < 0 ? 0 : kPi)) * 0.62f;
        std::vector<Pt> arm;
        Pt at{cx + float(side) * 9.5f, 30};
        for (int k = 0; k <= 8; ++k) {
            arm.push_back(at);
            float t = float(k) / 8;
            // From level, curling down; the forearm lags behind the
            // shoulder so the arm waves rather than swings stiffly.
            float lag = std::sin(ph - 1.2f + (side < 0 ? 0 : kPi)) * 0.35f * t;
            float a = 0.05f + sway + lag + t * 1.1f;
            at.x += float(side) * std::cos(a) * 2.15f;
            at.y += std::sin(a) * 2.4f;
        }
        limbs.polyline(arm, 3.6f);
        limbs.circle(at.x, at.y, 3.4f);
    }
    for (int k = -1; k <= 1; ++k) {
        std::vector<Pt> tail;
        for (int j = 0; j <= 8; ++j) {
            float t = float(j) / 8;
            // A wave runs down each tendril, so the tips trail behind.
            float wave = std::sin(ph - t * 3.6f + float(k) * 1.1f) * (1.2f + 5.5f * t * t);
            tail.push_back({cx + float(k) * 7 + wave, 48 + t * (23 - 1.5f * std::fabs(wave) / 6)});
        }
        limbs.polyline(tail, 3.4f - 0.3f * float(std::abs(k)));
        limbs.circle(tail.back().x, tail.back().y, 1.9f);
    }
    Relief rl(limbs, 1.2f, 2.f);
    c.paint(limbs, [&](float x, float y) {
        return lit(mix(kAlienPink, kAlienPurple, 0.4f), rl, 1.2f)(x, y);
    });
    Mask body(W, H);
    body.ellipse(cx, 22, 14, 15);
    body.polygon({{cx - 13, 24}, {cx + 13, 24}, {cx + 9, 52}, {cx - 9, 52}});
    Relief rb(body, 3.f, 3.f);
    c.paint(body, [&](float x, float y) {
        float n = fbm(x * 0.15f, y * 0.15f, 71, 3);
        Col base = mix(kAlienPink, kAlienPurple, clamp01((y - 10) / 40.f) + (n - 0.5f) * 0.4f);
        return lit(base, rb, 1.3f, 0.8f)(x, y);
    });
    // Glowing eyes and a chest light that pulses.
    Mask eyes(W, H);
    eyes.ellipse(cx - 6, 22, 3.6f, 2.4f, 0.3f);
    eyes.ellipse(cx + 6, 22, 3.6f, 2.4f, -0.3f);
    float pulse = 0.5f + 0.5f * std::sin(ph);
    c.paint(eyes, mix(kAlienGreen * (0.75f + 0.25f * pulse), kWhite, 0.15f + 0.3f * pulse));
    c.glow(cx - 6, 22, 4.5f, kAlienGreen * pulse, 0.35f);
    c.glow(cx + 6, 22, 4.5f, kAlienGreen * pulse, 0.35f);
    Mask gem(W, H);
    gem.circle(cx, 38, 3.2f);
    c.paint(gem, mix(kAlienYellow * (0.8f + 0.2f * pulse), kWhite, pulse * 0.6f));
    c.glow(cx, 38, 8, kAlienYellow * pulse, 0.7f);
    return finishSprite(c, 1.f);
}

Image drone(int frame) {
    if (frame == 5) return hitTint(drone(1));
    // A compact armoured drone; its rim lights chase around in four steps.
    const int W = 60, H = 54;
    Canvas c(W, H);
    const float cx = 30, cy = 27;
    Mask spikes(W, H);
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 4 + float(k) * kPi / 2;
        spikes.polygon({{cx + std::cos(a) * 29, cy + std::sin(a) * 26},
                        {cx + std::cos(a + 0.3f) * 17, cy + std::sin(a + 0.3f) * 16},
                        {cx + std::cos(a - 0.3f) * 17, cy + std::sin(a - 0.3f) * 16}});
    }
    Relief rs(spikes, 1.f, 2.f);
    c.paint(spikes, lit(kIron1 * 1.5f, rs, 1.2f, 0.6f));
    Mask shell(W, H);
    std::vector<Pt> oct;
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * kPi / 4 + kPi / 8;
        oct.push_back({cx + std::cos(a) * 22, cy + std::sin(a) * 20});
    }
    shell.polygon(oct);
    Relief rsh(shell, 3.f, 3.f);
    c.paint(shell, [&](float x, float y) {
        float n = fbm(x * 0.25f, y * 0.25f, 81, 3);
        return lit(mix(kAlienGreenDark * 0.8f, kAlienGreenDark * 1.2f, n), rsh, 1.3f, 0.8f)(x, y);
    });
    // Armour plate seams.
    Mask seams(W, H);
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * kPi / 4;
        seams.line(cx + std::cos(a) * 10, cy + std::sin(a) * 9, cx + std::cos(a) * 21,
                   cy + std::sin(a) * 19, 0.8f);
    }
    seams.multiply(shell);
    c.paint(seams, kIron0 * 1.3f);
    // A collar of four vanes turns around the dome, an eighth of a turn
    // per frame; after four frames it has turned by half, which looks the
    // same, so the loop closes without a jump.
    const float turn = float(frame - 1) * kPi / 8;
    Mask collar(W, H), vanes(W, H);
    collar.circle(cx, cy, 14);
    for (int k = 0; k < 4; ++k) {
        float a = turn + float(k) * kPi / 2;
        vanes.polygon({{cx + std::cos(a - 0.2f) * 9, cy + std::sin(a - 0.2f) * 9},
                       {cx + std::cos(a - 0.12f) * 14, cy + std::sin(a - 0.12f) * 14},
                       {cx + std::cos(a + 0.34f) * 14, cy + std::sin(a + 0.34f) * 14},
                       {cx + std::cos(a + 0.3f) * 9, cy + std::sin(a + 0.3f) * 9}});
    }
    vanes.multiply(collar);
    Relief rc(collar, 1.5f, 3.f), rv(vanes, 0.6f, 2.5f);
    c.paint(collar, lit(kIron0 * 1.2f, rc, 1.3f, 0.5f));
    c.paint(vanes, lit(mix(kIron1, kCraft1, 0.35f) * 1.35f, rv, 1.4f, 0.9f));
    Mask dome(W, H);
    dome.circle(cx, cy, 9.5f);
    Relief rd(dome, 2.f, 3.f);
    c.paint(dome, lit(kIron1 * 1.1f, rd, 1.4f, 1.f));
    // The eye's pupil follows the vanes round.
    Mask eye(W, H);
    eye.circle(cx, cy + 1, 4.5f);
    c.paint(eye, [&](float x, float y) {
        return mix(kWhite, kAlienYellow, clamp01(std::hypot(x - cx + 1, y - cy) / 4.f));
    });
    Mask pupil(W, H);
    pupil.ellipse(cx + std::cos(turn * 2) * 1.6f, cy + 1 + std::sin(turn * 2) * 1.6f, 1.6f, 1.6f);
    c.paint(pupil, hex(0x8A4A10));
    // Rim lights: two opposite ones burn bright and chase round, the rest
    // glow faintly; four frames carry the pair half way, to the same look.
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * kPi / 4 + kPi / 8;
        int step = (k - (frame - 1) + 8) % 4;  // 0 lit, 1 fading, 2..3 dark
        Mask light(W, H);
        float lx = cx + std::cos(a) * 17.5f, ly = cy + std::sin(a) * 16;
        light.circle(lx, ly, 2.1f);
        Col col = step == 0 ? kDanger : (step == 3 ? kDanger * 0.7f : kDangerDark * 0.6f);
        c.paint(light, col);
        if (step == 0) {
            Mask hot(W, H);
            hot.circle(lx - 0.3f, ly - 0.3f, 1.1f);
            c.paint(hot, mix(kFire0, kWhite, 0.5f));
            c.glow(lx, ly, 7, kDanger, 0.8f);
        }
        if (step == 3) c.glow(lx, ly, 4.5f, kDanger * 0.8f, 0.35f);
    }
    return finishSprite(c, 1.f);
}

Image lateWasp() {
    // Armoured hornet of the late levels: darker, spiked, bigger.
    const int W = 90, H = 80;
    Canvas c(W, H);
    const float cx = 45;
    Mask wings(W, H);
    for (int side : {-1, 1}) {
        float base = side < 0 ? kPi : 0.f;
        wing(wings, cx + float(side) * 6, 40, base - float(side) * 0.45f, 42, 9);
        wing(wings, cx + float(side) * 6, 45, base + float(side) * 0.2f, 32, 7);
    }
    c.paint(wings, [&](float x, float y) {
        float n = fbm(x * 0.2f, y * 0.2f, 91, 3);
        return mix(hex(0x6A2C8A), hex(0xB07CE0), n);
    });
    Mask spikes(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 4; ++k) {
            float y = 12 + float(k) * 8;
            spikes.polygon({{cx + float(side) * 9, y},
                            {cx + float(side) * 20, y - 4},
                            {cx + float(side) * 9, y + 5}});
        }
    c.paint(spikes, kAlienYellow * 0.9f);
    Mask abdomen(W, H), thorax(W, H), head(W, H);
    abdomen.ellipse(cx, 24, 12, 20);
    abdomen.polygon({{cx - 3, 6}, {cx + 3, 6}, {cx, 0.5f}});
    thorax.ellipse(cx, 48, 10, 9);
    head.polygon({{cx - 11, 56}, {cx + 11, 56}, {cx + 7, 70}, {cx, 74}, {cx - 7, 70}});
    Relief ra(abdomen, 3.f, 3.5f), rt(thorax, 2.f, 3.f), rh(head, 2.f, 3.f);
    c.paint(abdomen, [&](float x, float y) {
        float plate = std::fmod(y + 40, 8.f) < 1.2f ? 0.55f : 1.f;
        return lit(hex(0x8A1040) * plate, ra, 1.4f, 1.f)(x, y);
    });
    c.paint(thorax, lit(hex(0x4A1A6A), rt, 1.4f, 0.8f));
    c.paint(head, lit(hex(0x5A1060), rh, 1.4f, 0.8f));
    Mask eyes(W, H);
    eyes.ellipse(cx - 5, 63, 3.5f, 2.5f, 0.5f);
    eyes.ellipse(cx + 5, 63, 3.5f, 2.5f, -0.5f);
    c.paint(eyes, mix(kAlienYellow, kWhite, 0.4f));
    c.glow(cx, 63, 10, kAlienYellow * 0.6f, 0.4f);
    return finishSprite(c, 1.f);
}

Image lateCrab() {
    // Spiky crab-like walker with raised claws.
    const int W = 76, H = 72;
    Canvas c(W, H);
    const float cx = 38, cy = 34;
    Mask legs(W, H);
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            float y0 = cy - 4 + float(k) * 7;
            legs.polyline({{cx + float(side) * 14, y0},
                           {cx + float(side) * 28, y0 - 6 + float(k) * 2},
                           {cx + float(side) * 34, y0 + 8 + float(k) * 3}},
                          2.6f);
        }
    // Claws reach forward (down the screen).
    for (int side : {-1, 1}) {
        legs.polyline({{cx + float(side) * 10, cy + 10},
                       {cx + float(side) * 20, cy + 22},
                       {cx + float(side) * 16, cy + 30}},
                      4.f);
        legs.ellipse(cx + float(side) * 14, cy + 32, 6, 4, float(side) * 0.6f);
    }
    Relief rl(legs, 1.5f, 2.5f);
    c.paint(legs, lit(hex(0x1F7A30), rl, 1.3f, 0.7f));
    Mask shell(W, H);
    std::vector<Pt> pts;
    for (int k = 0; k < 20; ++k) {
        float a = float(k) / 20 * 2 * kPi;
        float r = (k % 2 == 0) ? 1.f : 0.8f;
        pts.push_back({cx + std::cos(a) * 19 * r, cy + std::sin(a) * 17 * r});
    }
    shell.polygon(pts);
    Relief rs(shell, 3.f, 3.5f);
    c.paint(shell, [&](float x, float y) {
        float n = fbm(x * 0.2f, y * 0.2f, 101, 3);
        Col base = mix(hex(0x23913A), hex(0x0F4F1E), n);
        return lit(base, rs, 1.5f, 0.9f)(x, y);
    });
    Mask marks(W, H);
    marks.polygon({{cx, cy - 10}, {cx + 6, cy}, {cx, cy + 9}, {cx - 6, cy}});
    c.paint(marks, kAlienPink);
    Mask eyes(W, H);
    eyes.circle(cx - 6, cy + 13, 2.6f);
    eyes.circle(cx + 6, cy + 13, 2.6f);
    c.paint(eyes, kAlienYellow);
    return finishSprite(c, 1.f);
}

Image lateSpinner() {
    // A saw-toothed disc, the same from every side so it spins cleanly.
    const int W = 72, H = 72;
    Canvas c(W, H);
    const float cx = 36, cy = 36;
    Mask saw(W, H);
    std::vector<Pt> pts;
    const int teeth = 10;
    for (int k = 0; k < teeth * 2; ++k) {
        float a = float(k) * kPi / float(teeth);
        float r = k % 2 == 0 ? 35.f : 23.f;
        float lean = k % 2 == 0 ? 0.12f : 0.f;
        pts.push_back({cx + std::cos(a + lean) * r, cy + std::sin(a + lean) * r});
    }
    saw.polygon(pts);
    Relief rs(saw, 2.f, 3.f);
    c.paint(saw, [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / 35;
        return lit(mix(hex(0x9B2BD8), hex(0x3A0F5A), d), rs, 1.3f, 0.8f)(x, y);
    });
    Mask ring(W, H);
    ring.circle(cx, cy, 17);
    ring.circle(cx, cy, 13, Op::Cut);
    c.paint(ring, kAlienYellow);
    Mask hub(W, H);
    hub.circle(cx, cy, 10);
    Relief rh(hub, 2.f, 3.f);
    c.paint(hub, lit(kIron1 * 1.3f, rh, 1.4f, 1.f));
    Mask core(W, H);
    core.circle(cx, cy, 5);
    c.paint(core, [&](float x, float y) {
        return mix(kWhite, kAlienGreen, clamp01(std::hypot(x - cx, y - cy) / 5));
    });
    c.glow(cx, cy, 12, kAlienGreen * 0.7f, 0.5f);
    return finishSprite(c, 1.f);
}

}  // namespace ag::art
