// SPDX-License-Identifier: GPL-3.0-or-later
// Banners, menu entries, gauges, the repair pickup and the window icon.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"
#include "tools/assetgen/font.h"

namespace ag::art {

namespace {

// A dark bevelled plate with a thin gold rim.
void plate(Canvas& c, float x0, float y0, float x1, float y1, float r, Col tint) {
    Mask m(c.w, c.h, c.ss);
    m.roundRect(x0, y0, x1, y1, r);
    Mask inner = m.eroded(1.6f);
    Relief rel(m, 2.5f, 3.f);
    c.paint(m, [&](float x, float y) {
        float l = rel.light(x, y);
        return mix(kGold * 0.9f, kFire2 * 0.6f, clamp01((y - y0) / (y1 - y0))) * (0.5f + 0.6f * l);
    });
    Relief ri(inner, 3.f, 2.f);
    c.paint(inner, [&](float x, float y) {
        float t = clamp01((y - y0) / (y1 - y0));
        float n = fbm(x * 0.12f, y * 0.12f, 211, 3);
        Col base = mix(mix(kNight2, tint, 0.35f), kNight0, t) * (0.85f + 0.3f * n);
        return base * (0.7f + 0.35f * ri.light(x, y));
    });
}

// Bevelled letters with a dark outline, coloured top to bottom hi -> lo.
void letters(Canvas& c, const std::string& word, float cx, float cy, const TextStyle& st, Col hi,
             Col lo) {
    Mask text(c.w, c.h, c.ss);
    drawTextCentred(text, word, cx, cy, st);
    Mask edge = text.dilated(std::max(0.9f, st.capHeight * 0.07f));
    c.paint(edge, kOutline);
    Relief r(text, std::max(0.6f, st.capHeight * 0.05f), 3.5f);
    float top = cy - st.capHeight * 0.5f, h = st.capHeight;
    c.paint(text, [&](float x, float y) {
        float t = clamp01((y - top) / h);
        float l = r.light(x, y);
        Col base = mix(hi, lo, t);
        float s = std::pow(std::max(0.f, l - 1.1f), 2.f) * 0.6f;
        return base * (0.6f + 0.5f * l) + Col{s, s, s};
    });
}

}  // namespace

Image banner(const std::string& word, int w, int h, bool danger) {
    // Designed as it is shown, 200 x 50, then averaged to the stored size.
    Canvas c(200, 50, 4);
    plate(c, 2, 3, 198, 47, 9, danger ? kDangerDark : kNight2);
    TextStyle st = fitText(word, 172, 26, TextStyle{26, 0.24f, 0.18f, 1});
    Col hi = danger ? kFire0 : hex(0xFFF2B0), lo = danger ? kDanger : kGold;
    letters(c, word, 100, 28, st, hi, lo);
    return c.resample(w, h);
}

Image menuEntry(const std::string& word) {
    Canvas c(250, 50, 4);
    plate(c, 2, 2, 248, 48, 10, kNight2);
    // Room above the capitals for the accents (HRÁT).
    TextStyle st = fitText(word, 200, 24, TextStyle{24, 0.24f, 0.2f, 1});
    letters(c, word, 125, 30, st, hex(0xFFF2B0), kFire2);
    return c.downsample();
}

Image gauge(int kind) {
    const int sizes[4][2] = {{89, 48}, {82, 44}, {175, 48}, {158, 56}};
    const char* words[4] = {"ŽIVOT", "ZBRANĚ", "BRÁNA", "BOSS"};
    int W = sizes[kind][0], H = sizes[kind][1];
    Canvas c(W, H, 4);
    plate(c, 1, 1, float(W) - 1, float(H) - 1, 7, kind == 3 ? kDangerDark : kNight2);
    // Icon in a round socket at the left. The weapons gauge is the
    // narrowest plate with the longest word: its icon is smaller, so the
    // word can be set large enough to read when the gauge fades.
    float ir = float(H) * (kind == 1 ? 0.22f : 0.3f), ix = (kind == 1 ? 2.5f : 6.f) + ir,
          iy = float(H) * 0.5f;
    Mask icon(W, H);
    Col ic;
    switch (kind) {
        case 0: {  // heart
            icon.circle(ix - ir * 0.42f, iy - ir * 0.25f, ir * 0.5f);
            icon.circle(ix + ir * 0.42f, iy - ir * 0.25f, ir * 0.5f);
            icon.polygon({{ix - ir * 0.9f, iy - ir * 0.05f},
                          {ix + ir * 0.9f, iy - ir * 0.05f},
                          {ix, iy + ir * 0.95f}});
            ic = kDanger;
            break;
        }
        case 1: {  // crossed guns
            icon.line(ix - ir * 0.8f, iy + ir * 0.8f, ix + ir * 0.7f, iy - ir * 0.7f, ir * 0.32f);
            icon.line(ix + ir * 0.8f, iy + ir * 0.8f, ix - ir * 0.7f, iy - ir * 0.7f, ir * 0.32f);
            icon.rect(ix - ir * 0.9f, iy + ir * 0.35f, ix - ir * 0.35f, iy + ir * 0.95f);
            icon.rect(ix + ir * 0.35f, iy + ir * 0.35f, ix + ir * 0.9f, iy + ir * 0.95f);
            ic = kCraft1;
            break;
        }
        case 2: {  // the gate: a stone arch, its two doors painted below
            icon.rect(ix - ir * 0.95f, iy - ir * 0.2f, ix + ir * 0.95f, iy + ir);
            icon.circle(ix, iy - ir * 0.2f, ir * 0.95f);
            ic = kStone2 * 1.1f;
            break;
        }
        default: {  // skull
            icon.circle(ix, iy - ir * 0.15f, ir * 0.8f);
            icon.roundRect(ix - ir * 0.45f, iy + ir * 0.3f, ix + ir * 0.45f, iy + ir * 0.95f,
                           ir * 0.15f);
            icon.circle(ix - ir * 0.32f, iy - ir * 0.15f, ir * 0.24f, Op::Cut);
            icon.circle(ix + ir * 0.32f, iy - ir * 0.15f, ir * 0.24f, Op::Cut);
            icon.polygon({{ix, iy + ir * 0.1f},
                          {ix + ir * 0.12f, iy + ir * 0.35f},
                          {ix - ir * 0.12f, iy + ir * 0.35f}},
                         Op::Cut);
            ic = kStone3;
            break;
        }
    }
    Mask edge = icon.dilated(1.f);
    c.paint(edge, kOutline);
    Relief ri(icon, 1.f, 3.f);
    c.paint(icon, lit(ic, ri, 1.3f, 0.8f));
    if (kind == 2) {
        // Two wooden doors in the arch, an iron band across them and the
        // dark seam between them.
        Mask doors(W, H);
        doors.rect(ix - ir * 0.62f, iy - ir * 0.2f, ix + ir * 0.62f, iy + ir);
        doors.circle(ix, iy - ir * 0.2f, ir * 0.62f);
        Relief rd(doors, 0.8f, 2.f);
        c.paint(doors, [&](float x, float y) {
            Col w = lit(kWood2 * 1.25f, rd, 1.2f, 0.5f)(x, y);
            if (std::fabs(y - (iy + ir * 0.3f)) < ir * 0.1f) w = kIron1 * 1.3f;
            if (std::fabs(x - ix) < ir * 0.07f) w = kWood0 * 0.5f;
            return w;
        });
    }
    float tx0 = ix + ir + (kind == 1 ? 2.5f : 4.f), tx1 = float(W) - (kind == 1 ? 3.5f : 6.f);
    // The weapons word is set narrow and tall, with bolder strokes and
    // tighter spacing, and sits a little low to leave room for the caron.
    TextStyle base = kind == 1 ? TextStyle{20, 0.27f, 0.12f, 0.7f} : TextStyle{20, 0.24f, 0.16f, 1};
    TextStyle st = fitText(words[kind], tx1 - tx0, float(H) * (kind == 1 ? 0.42f : 0.36f), base);
    letters(c, words[kind], (tx0 + tx1) * 0.5f, float(H) * (kind == 1 ? 0.58f : 0.56f), st,
            hex(0xFFF2B0), kGold);
    return c.downsample();
}

Image repairPickup() {
    const int W = 51, H = 46;
    Canvas c(W, H);
    const float cx = 25.5f, cy = 23;
    Mask shield(W, H);
    shield.polygon({{cx, 2}, {cx + 19, 8}, {cx + 17, 26}, {cx, 44}, {cx - 17, 26}, {cx - 19, 8}});
    Relief rs(shield, 2.5f, 3.f);
    c.paint(shield, [&](float x, float y) {
        return lit(mix(kRepair, hex(0x1E8A55), clamp01((y - 2) / 42)), rs, 1.3f, 0.9f)(x, y);
    });
    Mask cross(W, H);
    cross.rect(cx - 3.5f, cy - 13, cx + 3.5f, cy + 11);
    cross.rect(cx - 11, cy - 4.5f, cx + 11, cy + 2.5f);
    Mask edge = cross.dilated(1.f);
    c.paint(edge, hex(0x5A3A08));
    Relief rc(cross, 1.f, 3.f);
    c.paint(cross, lit(kGold, rc, 1.3f, 1.f));
    c.glow(cx - 6, 10, 8, kWhite * 0.6f, 0.6f);
    return finishSprite(c, 1.f);
}

// The window and desktop icon: the player's craft on a night disc with a gold ring,
// drawn on a 32-unit grid scaled to the size asked for.
Image iconAt(int size) {
    const float k = size / 32.f;
    Canvas c(size, size, 4);
    Mask disc(size, size);
    disc.circle(16 * k, 16 * k, 15.5f * k);
    Relief rd(disc, 2.f * k, 2.f * k);
    c.paint(disc, [&](float x, float y) {
        return mix(kNight2, kNight0, clamp01(y / size)) * (0.7f + 0.4f * rd.light(x, y));
    });
    Mask ring(size, size);
    ring.circle(16 * k, 16 * k, 15.5f * k);
    ring.circle(16 * k, 16 * k, 14 * k, Op::Cut);
    c.paint(ring, kGold);
    // The craft itself, as it flies in the game.
    static const Canvas craft = shipCanvas(0);
    stamp(c, craft.p, craft.W, craft.H, craft.ss, 16 * k, 16.5f * k, 24.f * k / 70.f);
    return c.downsample();
}

Image icon() {
    return iconAt(32);
}

}  // namespace ag::art
