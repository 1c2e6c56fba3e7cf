// SPDX-License-Identifier: GPL-3.0-or-later
// The large opaque pictures: the gate under the play area in its three
// states, the fortress walls around it, the title picture and the menu
// background.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_util.h"
#include "tools/assetgen/font.h"

namespace ag::art {

namespace {

constexpr int kBgSs = 3;  // backgrounds are large: three by three samples per pixel

// The colour of moonlight on a grey surface.
const Col kMoonTint{0.9f, 0.98f, 1.12f};

float hash01(int a, int b, uint32_t seed) {
    uint32_t h = uint32_t(a) * 0x27d4eb2du ^ uint32_t(b) * 0x165667b1u ^ seed * 0x9e3779b9u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return float(h & 0xFFFFFF) / 16777216.f;
}

// Masonry: blocks of bw x bh in running bond. Returns the stone colour, or
// the mortar colour in the joints, with pits and a per-block tone.
Col masonry(float x, float y, float bw, float bh, uint32_t seed, Col lo, Col hi) {
    int row = int(std::floor(y / bh));
    float off = (row & 1) ? bw * 0.5f : 0.f;
    int col = int(std::floor((x + off) / bw));
    float u = x + off - float(col) * bw, v = y - float(row) * bh;
    float edge = std::min({u, bw - u, v, bh - v});
    float tone = hash01(col, row, seed);
    float n = fbm(x * 0.09f, y * 0.09f, seed + 1, 4);
    float pits = fbm(x * 0.4f, y * 0.4f, seed + 2, 2);
    Col c = mix(lo, hi, 0.25f + 0.5f * tone + 0.35f * (n - 0.5f));
    if (pits < 0.25f) c = c * 0.78f;
    // Bevelled block edges: lit on the upper left, shaded on the lower right.
    if (u < 2.f || v < 2.f) c = c * 1.12f;
    if (bw - u < 2.f || bh - v < 2.f) c = c * 0.72f;
    if (edge < 1.0f) c = mix(lo * 0.45f, lo * 0.6f, n);
    return c;
}

}  // namespace

// ---------------------------------------------------------------- gate

Image gate(int variant) {
    const int S = 470;
    Canvas c(S, S, kBgSs);
    const float doorL = 82, doorR = 388, doorT = 26, doorB = 392, seam = 235;
    const float bands[3][2] = {{66, 82}, {196, 212}, {326, 342}};
    const float plankW = 21.85f;
    // The repaired gate's new planks: one length of plank between two
    // bands here and there.
    auto newPlank = [&](float x, float y) {
        if (variant != 2 || x < doorL || x >= doorR || y < doorT || y >= doorB) return false;
        int plank = int(std::floor((x - doorL) / plankW));
        int length = 0;
        for (auto& b : bands) length += y >= b[0];
        return (plank == 2 && length == 1) || (plank == 8 && length == 2) ||
               (plank == 11 && length == 0) || (plank == 5 && length == 3);
    };
    c.fill([&](float x, float y) -> Col {
        bool inDoor = x >= doorL && x < doorR && y >= doorT && y < doorB;
        if (inDoor) {
            int plank = int(std::floor((x - doorL) / plankW));
            float u = x - doorL - float(plank) * plankW;
            // Knots: up to two a plank. The grain flows around each one,
            // and the knot shows its own tight rings with a dark rim.
            float bend = 0, knotRing = -1;
            for (int k = 0; k < 2; ++k) {
                if (hash01(plank, k, 71) > 0.55f) continue;
                float kx = doorL + (float(plank) + 0.3f + 0.4f * hash01(plank, k, 73)) * plankW;
                float ky = doorT + 20 + hash01(plank, k, 75) * (doorB - doorT - 40);
                float r0 = 3.f + 2.6f * hash01(plank, k, 77);
                float dx = x - kx, dy = (y - ky) * 0.4f;
                float r = std::sqrt(dx * dx + dy * dy);
                bend += (dx < 0 ? -1.f : 1.f) * 7.f * r0 / (r + r0) * std::exp(-r / (4 * r0));
                float rr = std::hypot(dx, (y - ky) * 0.6f);
                if (rr < r0) knotRing = rr / r0;
            }
            float gx = x + bend;
            float grain = fbm(gx * 0.05f + float(plank) * 7.3f, y * 0.011f, 11, 5);
            float fine = fbm(gx * 0.6f, y * 0.03f, 13, 2);
            Col w = mix(kWood0, kWood2, 0.2f + 0.8f * grain);
            w = w * (0.85f + 0.3f * fine);
            // Fine late-wood lines along the grain.
            float lines = std::sin((gx + 6 * fbm(gx * 0.02f, y * 0.004f, 15, 2)) * 1.7f);
            w = w * (1.f - 0.2f * smoothstep(0.55f, 1.f, lines));
            if (knotRing >= 0) {
                float rings = 0.5f + 0.5f * std::sin(knotRing * 9.f);
                Col kc = mix(kWood1 * 0.85f, kWood2 * 0.95f, rings * (1 - knotRing * 0.5f));
                kc = mix(kc, kWood0 * 0.6f, smoothstep(0.7f, 1.f, knotRing));
                w = mix(w, kc, 0.85f);
            }
            if (newPlank(x, y)) {
                // New planks: pale fresh wood, keeping more of its colour
                // in the moonlight than the weathered planks.
                w = mix(hex(0xA47B48), hex(0xC89E64), grain) * (0.9f + 0.2f * fine);
            }
            if (u < 1.3f) w = w * 0.45f;
            if (u > plankW - 1.3f) w = w * 0.7f;
            if (u > 1.3f && u < 3.f) w = w * 1.12f;
            // Iron bands with studs, and their shadow on the wood below.
            for (auto& b : bands) {
                if (y >= b[0] && y < b[1]) {
                    float v = (y - b[0]) / (b[1] - b[0]);
                    float n = fbm(x * 0.2f, y * 0.2f, 23, 3);
                    Col iron = mix(kIron0, kIron1 * 1.4f, n) * (1.25f - 0.5f * v);
                    float sx = std::fmod(x - doorL + 400, 19.f) - 9.5f,
                          sy = y - (b[0] + b[1]) * 0.5f;
                    float d = std::sqrt(sx * sx + sy * sy);
                    if (d < 3.4f) {
                        float l = 1.3f - ((sx + sy) / 3.4f) * 0.5f;
                        iron = kIron1 * 1.5f * l;
                        if (sx + sy < -2.f) iron = kStone3 * 0.9f;
                    }
                    if (v < 0.12f) iron = iron * 1.3f;
                    if (v > 0.88f) iron = iron * 0.6f;
                    return iron;
                }
                if (y >= b[1] && y < b[1] + 5) w = w * (0.55f + 0.09f * (y - b[1]));
            }
            // The seam between the two doors and the great ring handles.
            if (std::fabs(x - seam) < 1.8f) return kWood0 * 0.3f;
            if (x > seam && x < seam + 4) w = w * 0.7f;
            for (float hx : {seam - 14.f, seam + 14.f}) {
                float d = std::hypot(x - hx, y - 262);
                if (std::fabs(d - 9) < 1.8f) {
                    float l = 1.f - 0.35f * ((x - hx) + (y - 262)) / 9.f;
                    return kIron1 * 1.5f * l;
                }
                if (std::hypot(x - hx, y - 250) < 4) return kIron1 * 1.2f;
                if (std::fabs(d - 9) < 3.5f && y > 262) w = w * 0.6f;
            }
            return w;
        }
        // Stone arch framing the doors.
        bool inFrame = x >= doorL - 20 && x < doorR + 20 && y >= doorT - 20 && y < doorB;
        if (inFrame) {
            Col s = masonry(x, y, 20, 14, 29, kStone1, kStone3);
            if (y < doorT && std::fabs(x - seam) < 14)
                s = masonry(x, y, 28, 20, 31, kStone2, kStone3) * 1.1f;
            // Inner edge in shadow from the doors' recess.
            if (x >= doorR && x < doorR + 6) s = s * (0.5f + 0.08f * (x - doorR));
            if (y >= doorB - 4) s = s * 0.8f;
            return s;
        }
        if (y >= doorB) {
            // Paving where the ship hovers: large worn flagstones.
            Col p = masonry(x * 0.9f + 7, y, 46, 26, 37, kStone0, kStone2);
            float moss = fbm(x * 0.03f, y * 0.05f, 39, 3);
            if (moss > 0.62f) p = mix(p, hex(0x3F5A3A), (moss - 0.62f) * 1.5f);
            return p * 0.95f;
        }
        // Wall tops left and right, with merlons along the inner edge.
        Col s = masonry(x, y, 26, 18, 41, kStone0, kStone2) * 0.9f;
        bool leftWall = x < doorL - 20;
        float inner = leftWall ? (doorL - 20) - x : x - (doorR + 20);
        if (inner < 14) {
            int m = int(std::floor(y / 34));
            bool merlon = (m & 1) == 0;
            s = merlon ? masonry(x, y, 14, 17, 43, kStone1, kStone3) * 1.1f : s * 0.55f;
            if (!merlon && std::fmod(y, 34.f) < 5) s = s * 0.7f;
        }
        if (inner >= 14 && inner < 18) s = s * 0.6f;
        return s;
    });
    // Night grade: the moon takes most of the colour out of the wood and
    // the stone, lays a cool blue over everything and flattens the bands
    // and bricks, so the sprites read against a quiet ground. Only the
    // braziers' fire near the gate foot shows the wood and stone warm.
    const Pt braziers[2] = {{34, 428}, {436, 428}};
    for (int Y = 0; Y < c.H; ++Y)
        for (int X = 0; X < c.W; ++X) {
            float x = (float(X) + 0.5f) / kBgSs, y = (float(Y) + 0.5f) / kBgSs;
            Px& q = c.at(X, Y);
            Col t{q.r, q.g, q.b};
            float l = 0.299f * t.r + 0.587f * t.g + 0.114f * t.b;
            float dx = (x - 235) / 235, dy = (y - 235) / 235;
            float vig = 1.f - 0.3f * (dx * dx + dy * dy);
            float moon = 1.f + 0.1f * (1 - (x + y) / 470.f);
            float ln = 0.2f + (l - 0.2f) * 0.6f;
            Col night =
                mix(kMoonTint * l, t, newPlank(x, y) ? 0.5f : 0.26f) * (ln / std::max(l, 0.02f));
            night = night * (0.56f * vig * moon);
            float warm = 0;
            for (Pt b : braziers) {
                float d = std::hypot(x - b.x, y - b.y) / 110.f;
                warm += std::exp(-d * d * 2.f);
            }
            warm = std::min(1.f, warm);
            Col fire = t * Col{1.2f, 0.8f, 0.48f};
            Col g = mix(night, fire, warm * 0.7f);
            q.r = g.r;
            q.g = g.g;
            q.b = g.b;
        }
    // Braziers beside the gate foot and their fire.
    for (Pt b : braziers) {
        Mask bowl(S, S, kBgSs), coals(S, S, kBgSs);
        bowl.circle(b.x, b.y, 16);
        coals.circle(b.x - 1, b.y - 1, 11);
        Relief rb(bowl, 3.f, 3.f);
        c.paint(bowl, [&](float x, float y) { return kIron1 * (0.45f + 0.45f * rb.light(x, y)); });
        c.paint(coals, [&](float x, float y) {
            return fireRamp(1.1f - std::hypot(x - b.x, y - b.y + 1) / 14 +
                            (fbm(x * 0.4f, y * 0.4f, 47, 2) - 0.5f) * 0.6f);
        });
        c.glow(b.x, b.y - 1, 30, kFire1 * 0.45f, 1.f);
        c.glow(b.x, b.y - 1, 55, kFire2 * 0.1f, 1.f);
    }
    if (variant == 1) {
        // Struck: where the blows landed the planks are charred black along
        // their grain, and the wood has split open along the grain, the
        // splits glowing with the fire still in them.
        const Pt hits[4] = {{150, 128}, {318, 150}, {262, 300}, {128, 330}};
        const float hitR[4] = {36, 30, 40, 26};
        auto char01 = [&](float x, float y) {
            float n = fbm(x * 0.12f, y * 0.025f, 81, 4);
            float best = 0;
            for (int k = 0; k < 4; ++k) {
                float d = std::hypot((x - hits[k].x) / hitR[k], (y - hits[k].y) / (hitR[k] * 1.6f));
                best = std::max(best, smoothstep(1.25f, 0.55f, d + 0.6f * (n - 0.5f)));
            }
            return best;
        };
        Mask charred(S, S, kBgSs);
        charred.shape(doorL, doorT, doorR, doorB,
                      [&](float x, float y) { return char01(x, y) > 0.f; });
        c.shade(charred, [&](float x, float y) {
            float n = fbm(x * 0.3f, y * 0.05f, 83, 3);
            return lerp(1.f, 0.16f + 0.22f * n, char01(x, y));
        });
        // Embers still smoulder in the charred wood, in streaks along the grain.
        c.add(charred, [&](float x, float y) {
            float n = fbm(x * 0.25f, y * 0.04f, 89, 3);
            return kFire3 * (0.55f * smoothstep(0.58f, 0.8f, n) * char01(x, y));
        });
        // Splits: straight cracks along the planks, widest at the blow and
        // thinning out up and down the grain; iron bands hold, so a split
        // stops at a band.
        Mask splits(S, S, kBgSs), hot(S, S, kBgSs);
        Rng rng(85);
        for (int k = 0; k < 4; ++k) {
            int n = 2 + rng.below(3);
            for (int j = 0; j < n; ++j) {
                float x0 = hits[k].x + rng.range(-0.8f, 0.8f) * hitR[k];
                float up = hitR[k] * rng.range(1.2f, 2.6f), down = hitR[k] * rng.range(1.2f, 2.6f);
                float y0 = hits[k].y + rng.range(-0.3f, 0.3f) * hitR[k];
                float wid =
                    rng.range(1.6f, 3.0f) * (1.f - 0.5f * std::fabs(x0 - hits[k].x) / hitR[k]);
                float lo = doorT + 2, hi = doorB - 2;
                for (auto& b : bands) {
                    if (b[1] <= y0) lo = std::max(lo, b[1]);
                    if (b[0] >= y0) hi = std::min(hi, b[0]);
                }
                float seedPhase = rng.range(0, 10);
                std::vector<Pt> pts;
                for (float y = std::max(lo, y0 - up); y <= std::min(hi, y0 + down); y += 2.f)
                    pts.push_back({x0 + 1.2f * (fbm(seedPhase, y * 0.05f, 91, 2) - 0.5f), y});
                for (size_t i = 1; i < pts.size(); ++i) {
                    float f = std::fabs(pts[i].y - y0) / std::max(up, down);
                    // The split opens and closes along its length.
                    float open =
                        smoothstep(0.3f, 0.55f, fbm(seedPhase + 3, pts[i].y * 0.07f, 93, 2));
                    float w = wid * std::max(0.25f, 1.f - f) * (0.35f + 0.65f * open);
                    splits.line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, w);
                    if (f < 0.35f)
                        hot.line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, w * 0.45f);
                }
            }
        }
        // Red heat soaks into the wood beside the splits, then the splits
        // themselves glow, yellow-white in their hottest middles.
        Mask halo = splits.dilated(2.f).blurred(3.f);
        c.add(halo, [](float, float) { return kFire3 * 0.4f; });
        c.paint(splits, [&](float x, float y) {
            float near = 0;
            for (int k = 0; k < 4; ++k)
                near = std::max(near, 1.f - std::hypot(x - hits[k].x, (y - hits[k].y) * 0.5f) /
                                                (hitR[k] * 1.6f));
            return fireRamp(0.35f + 0.5f * near + 0.2f * (fbm(x * 0.3f, y * 0.3f, 87, 2) - 0.5f));
        });
        c.paint(
            hot, [](float, float) { return fireRamp(0.95f); }, 0.85f);
        for (int k = 0; k < 4; ++k) c.glow(hits[k].x, hits[k].y, hitR[k] * 1.4f, kFire2, 0.18f);
    }
    if (variant == 2) {
        // Repaired: the new planks glimmer green, and nothing else changes.
        Mask fresh(S, S, kBgSs);
        fresh.shape(doorL, doorT, doorR, doorB, newPlank);
        c.add(fresh, [](float x, float y) {
            float n = fbm(x * 0.08f, y * 0.03f, 57, 3);
            return kRepair * (0.015f + 0.06f * smoothstep(0.45f, 0.8f, n));
        });
    }
    return c.downsample();
}

// ---------------------------------------------------------------- frame

namespace {

// The fortress around the play area, seen from above at night. Heights are
// in pixels above the wall walk; the gate far below lies deep under it.
constexpr float kFramePlayL = 85, kFramePlayR = 555, kFramePlayB = 471;
constexpr float kTowerR = 42, kRoofR = 31;
const Pt kTowers[] = {{40, 70}, {40, 400}, {600, 70}, {600, 400}};

// What a point of the frame picture shows: the play area or a piece of the fortress.
enum class FrameRegion { Play, Walk, Merlon, Crenel, TowerMerlon, TowerCrenel, Roof };

struct FramePoint {
    FrameRegion region;
    float h;
    int tower;  // index into kTowers, or -1
};

FramePoint fortressAt(float x, float y) {
    for (int k = 0; k < 4; ++k) {
        float dx = x - kTowers[k].x, dy = y - kTowers[k].y;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r >= kTowerR) continue;
        if (r < kRoofR) return {FrameRegion::Roof, 16 + (kRoofR - r) * 0.95f, k};
        // Eleven merlons round the tower's parapet.
        float a = std::atan2(dy, dx) / (2 * kPi) * 11.f + 11.f;
        bool merlon = a - std::floor(a) < 0.6f;
        return {merlon ? FrameRegion::TowerMerlon : FrameRegion::TowerCrenel, merlon ? 24.f : 16.f,
                k};
    }
    bool inPlay = x >= kFramePlayL && x < kFramePlayR && y >= 1 && y < kFramePlayB;
    if (inPlay) return {FrameRegion::Play, -60, -1};
    // Parapets: along the inner edges facing the gate, along the outer
    // edges of the screen, and along the wall under the gate's paving.
    auto crenellated = [](float along, float phase) {
        float t = (along + phase) / 26.f;
        return t - std::floor(t) < 0.62f;
    };
    float alongY = y, alongX = x;
    if (y >= kFramePlayB && x >= kFramePlayL - 19 && x < kFramePlayR + 19)
        return crenellated(alongX, 4) ? FramePoint{FrameRegion::Merlon, 10, -1}
                                      : FramePoint{FrameRegion::Crenel, 2, -1};
    if (y < 1) return {FrameRegion::Merlon, 10, -1};
    bool innerParapet =
        (x >= kFramePlayL - 19 && x < kFramePlayL) || (x >= kFramePlayR && x < kFramePlayR + 19);
    bool outerParapet = x < 9 || x >= 631;
    if (innerParapet || outerParapet)
        return crenellated(alongY, outerParapet ? 13.f : 0.f)
                   ? FramePoint{FrameRegion::Merlon, 10, -1}
                   : FramePoint{FrameRegion::Crenel, 2, -1};
    return {FrameRegion::Walk, 0, -1};
}

float fortressHeight(float x, float y) {
    return fortressAt(x, y).h;
}

// Moonlight on a surface: cold, dim, the light coming from the upper left.
Col moonlit(Col c, float k) {
    return Col{c.r * 0.5f * k, c.g * 0.55f * k, c.b * 0.66f * k};
}

Col fortressColour(float x, float y) {
    FramePoint fp = fortressAt(x, y);
    if (fp.region == FrameRegion::Play) return kNight0;
    Col c;
    float light = 1.f;
    switch (fp.region) {
        case FrameRegion::Walk:
            // Worn flagstones of the wall walk, laid across the wall.
            c = masonry(y, x, 24, 17, 101, kStone0, kStone2) * 0.78f;
            break;
        case FrameRegion::Merlon:
        case FrameRegion::Crenel: {
            // Each merlon is capped by one dressed stone; the crenels
            // between them are lower, rougher and in the merlons' shade.
            bool across = y >= kFramePlayB || y < 1;
            float along = across ? x : y;
            int block = int(std::floor((along + (x < 9 || x >= 631 ? 13.f : 0.f) + 4) / 26.f));
            float tone = hash01(block, int(x / 100), 103);
            float n = fbm(x * 0.25f, y * 0.25f, 105, 3);
            c = mix(kStone1, kStone2, 0.35f + 0.35f * tone + 0.4f * (n - 0.5f));
            if (fp.region == FrameRegion::Crenel) c = mix(kStone0, kStone1, n) * 0.55f;
            if (fbm(x * 0.5f, y * 0.5f, 106, 2) < 0.28f) c = c * 0.8f;
            break;
        }
        case FrameRegion::TowerMerlon:
        case FrameRegion::TowerCrenel: {
            // Dressed stones round the ring of the tower's parapet.
            Pt t = kTowers[fp.tower];
            float r = std::hypot(x - t.x, y - t.y);
            float n = fbm(x * 0.25f, y * 0.25f, 107 + uint32_t(fp.tower), 3);
            c = mix(kStone1, kStone3, 0.3f + 0.4f * (n - 0.5f));
            if (std::fabs(r - kRoofR - 0.6f) < 0.6f) c = c * 0.5f;
            if (fp.region == FrameRegion::TowerCrenel) c = mix(kStone0, kStone1, n) * 0.55f;
            if (fbm(x * 0.5f, y * 0.5f, 108, 2) < 0.28f) c = c * 0.8f;
            break;
        }
        case FrameRegion::Roof: {
            // A conical roof of dark red shingles, shaded as a cone lit
            // from the upper left, with a moonlit sheen on the lit flank.
            Pt t = kTowers[fp.tower];
            float dx = x - t.x, dy = y - t.y;
            float r = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
            const float s = 0.95f;
            float nx = dx / r * s, ny = dy / r * s, nz = 1.f;
            float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
            float lam = std::max(0.f, (nx * lx + ny * ly + nz * lz) / nl);
            float row = r / 4.2f;
            int ri = int(std::floor(row));
            float v = row - float(ri);
            float count = std::max(6.f, std::floor(2 * kPi * float(ri + 1) * 4.2f / 6.f));
            float ang = (std::atan2(dy, dx) + kPi) / (2 * kPi) * count + (ri & 1) * 0.5f;
            int si = int(std::floor(ang));
            float u = ang - float(si);
            float tone = hash01(si, ri, 109 + uint32_t(fp.tower));
            Col tile = mix(hex(0x3C1714), hex(0x7E3326), 0.3f + 0.5f * tone);
            // Each shingle's rounded lower edge throws a thin shadow on the
            // row below it; the seams between shingles are dark.
            float scallop = 0.78f + 0.18f * (1.f - (2 * u - 1) * (2 * u - 1));
            if (v > scallop) tile = tile * 0.45f;
            if (u < 0.08f || u > 0.94f) tile = tile * 0.6f;
            if (v < 0.2f) tile = tile * 1.15f;
            c = tile * (0.28f + 1.25f * lam);
            float sheen = std::pow(lam, 6.f) * 0.35f;
            c = c + Col{sheen * 0.7f, sheen * 0.8f, sheen};
            light = 1.15f;
            if (r < 2.6f) c = mix(kIron1, kStone3, clamp01(0.6f - (dx + dy) * 0.3f));
            break;
        }
        default:
            break;
    }
    // Bevelled edges: what rises towards the upper left catches the moon,
    // the edges dropping away to the lower right fall into shade.
    float h = fp.h;
    if (fp.region != FrameRegion::Roof) {
        if (fortressHeight(x - 1.3f, y - 1.3f) < h - 0.5f) light *= 1.55f;
        if (fortressHeight(x + 1.3f, y + 1.3f) < h - 0.5f) light *= 0.55f;
    }
    // Shadows of the parapets and towers, thrown to the lower right.
    float shade = 1.f;
    for (float d = 0.8f; d < 30.f; d += 0.8f) {
        float hh = fortressHeight(x - d, y - d);
        if (hh > h + d * 1.5f) {
            shade = 0.38f;
            break;
        }
    }
    // Walls grow darker away from the inner edges, so the eye stays on the
    // gate.
    float toPlay = std::min(std::fabs(x - kFramePlayL), std::fabs(x - kFramePlayR));
    if (y >= kFramePlayB) toPlay = std::min(toPlay, y - kFramePlayB);
    float fall = 0.72f + 0.28f * clamp01(1.f - toPlay / 80.f);
    return moonlit(c, light * shade * fall);
}

}  // namespace

Image framePicture() {
    const int W = 640, H = 482;
    Canvas c(W, H, kBgSs);
    c.fill(fortressColour);
    // Torches on the inner parapets, two a side between the towers, each
    // throwing a warm pool of light on the stone around it.
    const Pt torches[] = {{58, 188}, {58, 284}, {582, 188}, {582, 284}};
    for (Pt t : torches) {
        c.glow(t.x, t.y, 64, kFire2 * 0.26f, 1.f);
        c.glow(t.x, t.y, 24, kFire1 * 0.3f, 1.f);
        Mask cup(W, H, kBgSs), bracket(W, H, kBgSs), flame(W, H, kBgSs), core(W, H, kBgSs);
        bracket.line(t.x + (t.x < 320 ? 9.f : -9.f), t.y + 2, t.x, t.y + 2, 2.f);
        cup.ellipse(t.x, t.y + 1, 3.6f, 2.6f);
        Mask under = cup;
        under.combine(bracket, Op::Union);
        c.paint(under.shifted(1.5f, 2.f).blurred(1.f), Col{0.02f, 0.02f, 0.03f}, 0.6f);
        c.paint(bracket, kIron0);
        c.paint(cup, [&](float x, float y) {
            return mix(kIron1 * 1.3f, kIron0 * 0.7f, clamp01(0.5f + (x - t.x + y - t.y) * 0.2f));
        });
        // The flame leans a little away from the wind off the walls.
        flame.shape(t.x - 5, t.y - 12, t.x + 5, t.y + 2, [&](float x, float y) {
            float v = (t.y + 1 - y) / 12.f;
            if (v < 0 || v > 1) return false;
            float cx = t.x + 1.2f * v * v;
            float half = 3.1f * std::sqrt(v) * (1.f - v) * 1.6f;
            return std::fabs(x - cx) < half;
        });
        c.paint(flame, [&](float x, float y) {
            float v = (t.y + 1 - y) / 12.f;
            return fireRamp(1.05f - 0.75f * v - 0.08f * std::fabs(x - t.x));
        });
        core.ellipse(t.x, t.y - 2, 1.3f, 2.4f);
        c.paint(core, kFire0, 0.9f);
        c.glow(t.x, t.y - 3, 9, kFire1 * 0.7f, 1.f);
    }
    return c.downsample();
}

// ---------------------------------------------------------------- sky

namespace {

Col nightSky(float x, float y, float horizon) {
    float t = clamp01(y / horizon);
    Col sky = mix(kNight0, kNight2, t * t);
    float n = fbm(x * 0.006f, y * 0.012f, 81, 4);
    sky = sky * (0.85f + 0.3f * n);
    // Stars.
    int gx = int(x / 3), gy = int(y / 3);
    float h = hash01(gx, gy, 83);
    if (h > 0.994f && y < horizon) {
        float lx = std::fmod(x, 3.f) - 1.5f, ly = std::fmod(y, 3.f) - 1.5f;
        if (lx * lx + ly * ly < 1.4f) sky = mix(sky, kCraft0, (h - 0.994f) * 160);
    }
    return sky;
}

// Silhouette of the fortress on the horizon, height above the baseline.
float skyline(float x, float base) {
    float h = 22 + 6 * fbm(x * 0.02f, 0, 85, 2);
    // Towers.
    for (float tx : {60.f, 170.f, 470.f, 580.f}) {
        if (std::fabs(x - tx) < 22) h = 70;
        if (std::fabs(x - tx) < 26 && std::fabs(x - tx) >= 22) h = std::max(h, 60.f);
    }
    // Gatehouse in the middle.
    if (std::fabs(x - 320) < 70) h = 54;
    // Crenellations.
    if (std::fmod(x, 12.f) < 6) h += 5;
    return base - h;
}

void lettering(Canvas& c, const std::string& word, float cx, float cy, TextStyle st, Col lo,
               Col hi) {
    Mask text(c.w, c.h, c.ss);
    drawTextCentred(text, word, cx, cy, st);
    Mask shadow =
        text.dilated(st.capHeight * 0.06f).shifted(st.capHeight * 0.05f, st.capHeight * 0.07f);
    c.paint(shadow.blurred(st.capHeight * 0.04f), Col{0.02f, 0.02f, 0.05f}, 0.8f);
    Mask edge = text.dilated(st.capHeight * 0.05f);
    c.paint(edge, hex(0x2A1608));
    Relief r(text, st.capHeight * 0.05f, 4.f);
    float top = cy - st.capHeight * 0.6f, bot = cy + st.capHeight * 0.6f;
    c.paint(text, [&, top, bot](float x, float y) {
        float t = clamp01((y - top) / (bot - top));
        Col base = mix(hi, lo, t);
        float l = r.light(x, y);
        return base * (0.55f + 0.55f * l) +
               Col{1, 1, 1} * std::pow(std::max(0.f, l - 1.1f), 2.f) * 0.5f;
    });
}

}  // namespace

// The one moon of the title and the menu: a crescent in the upper left,
// where all the game's light comes from, with its cold halo.
void paintMoon(Canvas& c) {
    Mask moon(c.w, c.h, c.ss);
    moon.circle(88, 72, 26);
    moon.circle(99, 65, 23, Op::Cut);
    c.paint(moon, [](float x, float y) {
        return mix(kStone3, kCraft0, fbm(x * 0.08f, y * 0.08f, 93, 3));
    });
    c.glow(88, 72, 80, kCraft1 * 0.22f, 1.f);
}

// The attackers of the game, small and diving at the fortress: the wasps,
// figures and drones as they fly, each with a faint glow of its colour.
void paintAttackers(Canvas& c, uint64_t seed, int count, float x0, float x1, float y0, float y1,
                    const std::function<bool(float, float)>& keepClear, float small = 0.22f,
                    float large = 0.4f) {
    static const Image kinds[3] = {wasp(2), figure(1), drone(1)};
    const Col glowOf[3] = {kAlienGreen, kAlienPink, kAlienYellow};
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        float x = rng.range(x0, x1), y = rng.range(y0, y1), size = rng.range(small, large);
        int kind = rng.below(3);
        if (keepClear(x, y)) continue;
        const Image& img = kinds[kind];
        c.glow(x, y, 40 * size, glowOf[kind] * 0.25f, 0.8f);
        stamp(c, img.p, img.w, img.h, 1, x, y, size);
    }
}

Image logo() {
    // The fortress from above as the player defends it, the walls and the
    // gate in the moonlight, dimmed so that the title stands out, with the
    // attackers diving at the gate behind the title.
    const int W = 640, H = 480;
    Canvas c(W, H, kBgSs);
    c.fill(kNight0);
    const Image walls = framePicture(), doors = gate(0);
    stamp(c, walls.p, walls.w, walls.h, 1, float(walls.w) / 2, float(walls.h) / 2, 1.f);
    stamp(c, doors.p, doors.w, doors.h, 1, kFramePlayL + float(doors.w) / 2, float(doors.h) / 2,
          1.f);
    Mask all(W, H, kBgSs);
    all.clear(1.f);
    c.shade(all, [](float x, float y) {
        float dx = (x - 320) / 320, dy = (y - 240) / 240;
        return 0.75f - 0.3f * (dx * dx + dy * dy);
    });
    paintAttackers(
        c, 95, 10, 110, 530, 30, 420, [](float, float) { return false; }, 0.45f, 0.75f);
    TextStyle st = fitText("OBRANA", 560, 112, TextStyle{112, 0.2f, 0.14f, 1});
    lettering(c, "OBRANA", 320, 190, st, kFire2, kFire0);
    return c.downsample();
}

Image menuBackground() {
    const int W = 640, H = 480;
    Canvas c(W, H, kBgSs);
    const float horizon = 430;
    c.fill([&](float x, float y) -> Col {
        float top = skyline(x * 0.9f + 30, horizon);
        if (y > top) {
            // Each tower and the gatehouse is built of its own courses,
            // the towers of smaller stones, the gatehouse of larger ones.
            const float sx = x * 0.9f + 30;
            Col s = masonry(x, y, 14, 8, 97, kNight1 * 0.8f, kStone0 * 0.8f);
            for (float tx : {60.f, 170.f, 470.f, 580.f})
                if (std::fabs(sx - tx) < 26)
                    s = masonry(x - (tx - 30) / 0.9f + 40, y + tx * 0.1f, 10, 6.5f,
                                98 + uint32_t(tx), kNight1 * 0.8f, kStone0 * 0.85f);
            if (std::fabs(sx - 320) < 70)
                s = masonry(x - 250 / 0.9f + 60, y + 3, 19, 10, 99, kNight1 * 0.8f, kStone0 * 0.9f);
            // Moonlight from the upper left: lit copings along the tops,
            // towers lit on their left faces, the walls darkening towards
            // their feet.
            float d = y - top;
            s = s * (1.15f - 0.45f * clamp01(d / 70.f));
            for (float tx : {60.f, 170.f, 470.f, 580.f, 320.f}) {
                float half = tx == 320.f ? 70.f : 22.f;
                float u = (x - tx) / half;
                if (std::fabs(u) < 1) s = s * (1.08f - 0.25f * u);
            }
            if (d < 2.2f) s = mix(s, kStone2 * 0.85f, 0.7f);
            int wx = int(x / 26), wy = int(y / 20);
            if (hash01(wx, wy, 99) > 0.8f && std::fmod(x, 26.f) < 3 && std::fmod(y, 20.f) < 6 &&
                y > top + 8)
                s = kFire1 * 0.8f;
            return s;
        }
        return nightSky(x, y, horizon);
    });
    paintMoon(c);
    // A sky full of falling attackers, leaving the middle clear for the
    // menu entries.
    paintAttackers(c, 101, 30, 10, 630, 20, 380, [](float x, float y) {
        return (x > 130 && x < 430 && y > 150 && y < 320) ||
               (std::fabs(x - 88) < 50 && std::fabs(y - 72) < 50);
    });
    // The fires of the siege on the walls.
    for (float fx : {150.f, 330.f, 520.f}) c.glow(fx, horizon - 20, 90, kFire2 * 0.2f, 1.f);
    // The sky dims softly behind the menu entries (centred on 280, 235),
    // with no edge of its own.
    Mask all(W, H, kBgSs);
    all.clear(1.f);
    c.shade(all, [](float x, float y) {
        float dx = (x - 280) / 200, dy = (y - 235) / 110;
        return 1.f - 0.4f * std::exp(-(dx * dx + dy * dy) * 1.6f);
    });
    return c.downsample();
}

}  // namespace ag::art
