// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/font.h"

#include <map>

namespace ag {

namespace {

// Sets text as strokes painted into a mask. A string is decoded into code points, each is looked
// up in a table of polylines on a small grid, and the points are scaled to pixels by the text
// style before the mask draws them. Measuring and drawing step along the line by the same rule,
// and both centring and fitting rely on the measured width. The table is built on first use and
// only read afterwards, so the calls share no other state and need no set-up.
enum class Accent { None, Acute, Caron, Ring };

// Grid y runs downwards: 0 is the top of a capital and 6 the baseline. Each stroke is one
// polyline, and a stroke of a single point stands for a dot. The width spans stroke centres, so a
// glyph of width 0, such as I, still takes up the thickness of its stroke.
struct Glyph {
    float width;  // in grid units; capitals are 4 wide, 6 tall
    std::vector<std::vector<Pt>> strokes;
    Accent accent = Accent::None;
    char32_t base = 0;
};

using S = std::vector<Pt>;

// The static local runs the lambda once, on the first call, and later calls return the same map.
// References to its glyphs therefore stay valid until the program ends.
const std::map<char32_t, Glyph>& glyphs() {
    static const std::map<char32_t, Glyph> table = [] {
        std::map<char32_t, Glyph> g;
        // A closed outline repeats its first point at the end. This one is shared by O, Q and the
        // zero.
        const S O = {{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}};
        g[U'A'] = {
            4,
            {{{0, 6}, {0, 1.2f}, {1.2f, 0}, {2.8f, 0}, {4, 1.2f}, {4, 6}}, {{0, 3.4f}, {4, 3.4f}}}};
        g[U'B'] = {4,
                   {{{0, 6}, {0, 0}, {3, 0}, {4, 0.9f}, {4, 2}, {3, 2.9f}, {0, 2.9f}},
                    {{3, 2.9f}, {4, 3.9f}, {4, 5.1f}, {3, 6}, {0, 6}}}};
        g[U'C'] = {4, {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}}};
        g[U'D'] = {4, {{{0, 0}, {0, 6}, {2.8f, 6}, {4, 4.8f}, {4, 1.2f}, {2.8f, 0}, {0, 0}}}};
        g[U'E'] = {4, {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 2.9f}, {3, 2.9f}}}};
        g[U'F'] = {4, {{{4, 0}, {0, 0}, {0, 6}}, {{0, 2.9f}, {3, 2.9f}}}};
        g[U'G'] = {4,
                   {{{4, 1},
                     {3, 0},
                     {1, 0},
                     {0, 1},
                     {0, 5},
                     {1, 6},
                     {3, 6},
                     {4, 5},
                     {4, 3.2f},
                     {2.2f, 3.2f}}}};
        g[U'H'] = {4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}};
        g[U'I'] = {0, {{{0, 0}, {0, 6}}}};
        g[U'J'] = {4, {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}};
        g[U'K'] = {4, {{{0, 0}, {0, 6}}, {{4, 0}, {1.2f, 3}, {0, 3}}, {{1.2f, 3}, {4, 6}}}};
        g[U'L'] = {4, {{{0, 0}, {0, 6}, {4, 6}}}};
        g[U'M'] = {5, {{{0, 6}, {0, 0}, {2.5f, 3.2f}, {5, 0}, {5, 6}}}};
        g[U'N'] = {4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}};
        g[U'O'] = {4, {O}};
        g[U'P'] = {4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.3f}, {3, 3.3f}, {0, 3.3f}}}};
        g[U'Q'] = {4, {O, {{2.4f, 4.4f}, {4.3f, 6.3f}}}};
        g[U'R'] = {4,
                   {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.3f}, {3, 3.3f}, {0, 3.3f}},
                    {{2.2f, 3.3f}, {4, 6}}}};
        g[U'S'] = {4,
                   {{{4, 1},
                     {3, 0},
                     {1, 0},
                     {0, 1},
                     {0, 2},
                     {1, 2.9f},
                     {3, 2.9f},
                     {4, 3.9f},
                     {4, 5},
                     {3, 6},
                     {1, 6},
                     {0, 5}}}};
        g[U'T'] = {4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}};
        g[U'U'] = {4, {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}};
        g[U'V'] = {4, {{{0, 0}, {2, 6}, {4, 0}}}};
        g[U'W'] = {5, {{{0, 0}, {1.2f, 6}, {2.5f, 2.4f}, {3.8f, 6}, {5, 0}}}};
        g[U'X'] = {4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}};
        g[U'Y'] = {4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}};
        g[U'Z'] = {4, {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}};
        g[U'0'] = {4, {O, {{1.2f, 4.4f}, {2.8f, 1.6f}}}};
        g[U'1'] = {3, {{{0.3f, 1.3f}, {1.7f, 0}, {1.7f, 6}}, {{0.2f, 6}, {3, 6}}}};
        g[U'2'] = {4, {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.1f}, {0, 6}, {4, 6}}}};
        g[U'3'] = {
            4,
            {{{0, 0}, {4, 0}, {1.8f, 2.6f}, {3, 2.6f}, {4, 3.6f}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}};
        g[U'4'] = {4, {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}};
        g[U'5'] = {
            4, {{{4, 0}, {0, 0}, {0, 2.6f}, {3, 2.6f}, {4, 3.6f}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}};
        g[U'6'] = {4,
                   {{{3.6f, 0},
                     {1, 0},
                     {0, 1},
                     {0, 5},
                     {1, 6},
                     {3, 6},
                     {4, 5},
                     {4, 3.8f},
                     {3, 2.8f},
                     {0, 2.8f}}}};
        g[U'7'] = {4, {{{0, 0}, {4, 0}, {1.4f, 6}}}};
        g[U'8'] = {
            4,
            {{{1, 0}, {3, 0}, {4, 0.9f}, {4, 2}, {3, 2.9f}, {1, 2.9f}, {0, 2}, {0, 0.9f}, {1, 0}},
             {{1, 2.9f}, {0, 3.9f}, {0, 5.1f}, {1, 6}, {3, 6}, {4, 5.1f}, {4, 3.9f}, {3, 2.9f}}}};
        g[U'9'] = {4,
                   {{{0.4f, 6},
                     {3, 6},
                     {4, 5},
                     {4, 1},
                     {3, 0},
                     {1, 0},
                     {0, 1},
                     {0, 2.2f},
                     {1, 3.2f},
                     {4, 3.2f}}}};
        g[U'%'] = {4,
                   {{{0, 6}, {4, 0}},
                    {{0.4f, 0.4f}, {1.2f, 0.4f}, {1.2f, 1.4f}, {0.4f, 1.4f}, {0.4f, 0.4f}},
                    {{2.8f, 4.6f}, {3.6f, 4.6f}, {3.6f, 5.6f}, {2.8f, 5.6f}, {2.8f, 4.6f}}}};
        g[U'-'] = {3, {{{0, 3.2f}, {3, 3.2f}}}};
        g[U'.'] = {0, {{{0, 6}}}};
        g[U'!'] = {0, {{{0, 0}, {0, 3.8f}}, {{0, 6}}}};
        g[U':'] = {0, {{{0, 2}}, {{0, 5.6f}}}};
        g[U'/'] = {3, {{{0, 6.2f}, {3, -0.2f}}}};
        g[U'_'] = {4, {{{0, 6.4f}, {4, 6.4f}}}};
        g[U'('] = {1.5f, {{{1.5f, -0.3f}, {0, 1.5f}, {0, 4.5f}, {1.5f, 6.3f}}}};
        g[U')'] = {1.5f, {{{0, -0.3f}, {1.5f, 1.5f}, {1.5f, 4.5f}, {0, 6.3f}}}};
        // With no strokes, this glyph advances by its width alone. It must stay in the table,
        // because glyphFor falls back to it.
        g[U' '] = {2.2f, {}};
        // Copies the base glyph, so adding the accent leaves the plain letter unchanged. The base
        // has to be in the table already: g[base] would otherwise insert an empty glyph and the
        // accented letter would have no strokes.
        auto accented = [&](char32_t c, char32_t base, Accent a) {
            Glyph x = g[base];
            x.accent = a;
            x.base = base;
            g[c] = x;
        };
        accented(U'Á', U'A', Accent::Acute);
        accented(U'É', U'E', Accent::Acute);
        accented(U'Í', U'I', Accent::Acute);
        accented(U'Ó', U'O', Accent::Acute);
        accented(U'Ú', U'U', Accent::Acute);
        accented(U'Ý', U'Y', Accent::Acute);
        accented(U'Č', U'C', Accent::Caron);
        accented(U'Ď', U'D', Accent::Caron);
        accented(U'Ě', U'E', Accent::Caron);
        accented(U'Ň', U'N', Accent::Caron);
        accented(U'Ř', U'R', Accent::Caron);
        accented(U'Š', U'S', Accent::Caron);
        accented(U'Ť', U'T', Accent::Caron);
        accented(U'Ž', U'Z', Accent::Caron);
        accented(U'Ů', U'U', Accent::Ring);
        return g;
    }();
    return table;
}

// Accent strokes centred on x = 0 above the capital (negative y).
std::vector<S> accentStrokes(Accent a) {
    switch (a) {
        case Accent::Acute:
            return {{{-0.6f, -0.9f}, {0.9f, -2.2f}}};
        case Accent::Caron:
            return {{{-1.3f, -2.2f}, {0, -1.0f}, {1.3f, -2.2f}}};
        case Accent::Ring:
            return {{{-0.5f, -1.1f}, {0.5f, -1.1f}, {0.5f, -2.1f}, {-0.5f, -2.1f}, {-0.5f, -1.1f}}};
        case Accent::None:
            break;
    }
    return {};
}

}  // namespace

// The lead byte tells the length and supplies the top bits; each following byte adds six more. For
// Č, the bytes C4 8C give 4, then 4 * 64 + 12 = 268, which is U+010C. The input is expected to be
// well-formed, as continuation bytes are masked without being checked.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        // The bound on s.size() keeps a sequence cut off at the end of the string from reading
        // past it; the bits gathered so far are still pushed.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

bool hasGlyph(char32_t c) {
    return glyphs().count(c) != 0;
}

// A character without a glyph, lower-case letters included, is set as a space. Callers that need
// to notice this can ask hasGlyph first.
static const Glyph& glyphFor(char32_t c) {
    auto& g = glyphs();
    auto it = g.find(c);
    return it != g.end() ? it->second : g.at(U' ');
}

// With the default style (cap height 20, stroke 0.22) a grid unit is 3.33 pixels and the stroke
// 4.4, so H measures 4 * 3.33 + 4.4 = 17.7. HH measures 38.7, with one gap of 3.2 between the
// letters and none after the last. Empty text gives 0.
float textWidth(const std::string& text, const TextStyle& st) {
    float unit = st.capHeight / 6.f, strokePx = st.stroke * st.capHeight;
    float w = 0;
    auto cps = decodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        const Glyph& g = glyphFor(cps[i]);
        float gw = g.strokes.empty() ? g.width * unit : g.width * unit + strokePx;
        w += gw * st.widthScale;
        if (i + 1 < cps.size()) w += st.spacing * st.capHeight * st.widthScale;
    }
    return w;
}

// The returned advance includes the gap after the last letter, so it exceeds textWidth by one
// spacing for any text that isn't empty. Adding it to x gives the place where further text would
// continue.
float drawText(Mask& m, const std::string& text, float x, float baseline, const TextStyle& st,
               Op op) {
    float unit = st.capHeight / 6.f, strokePx = st.stroke * st.capHeight;
    float top = baseline - st.capHeight, x0 = x;
    auto cps = decodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        const Glyph& g = glyphFor(cps[i]);
        float half = strokePx * 0.5f;
        // Moving the grid right by half a stroke puts the left edge of the ink, rather than the
        // stroke's centre, at x.
        auto map = [&](Pt p) {
            return Pt{x + (half + p.x * unit) * st.widthScale, top + half * 0.0f + p.y * unit};
        };
        // Vertical extent: grid 0..6 maps to top..baseline, strokes centred on it,
        // so pull the grid in by half a stroke to keep the ink inside.
        float inner = (st.capHeight - strokePx) / st.capHeight;
        // At cap height 20 and stroke 4.4, inner is 0.78: grid y 0 lands 2.2 below the top and
        // grid y 6 lands 17.8 below it, so the ink spans exactly 0 to 20. Points beyond 6, such as
        // the underscore's, still fall lower.
        auto mapV = [&](Pt p) {
            Pt q = map(p);
            q.y = top + half + p.y * unit * inner;
            return q;
        };
        for (auto& s : g.strokes) {
            S pts;
            for (auto p : s) pts.push_back(mapV(p));
            // Narrowed letters get thinner strokes so that they don't clog: a widthScale of 0.5
            // gives 0.775 of the full thickness. Stretched letters stay at full thickness.
            m.polyline(pts, strokePx * std::min(1.f, 0.55f + 0.45f * st.widthScale), op);
        }
        if (g.accent != Accent::None) {
            // The middle of the glyph's ink, found with the same half-stroke shift as the letter
            // itself, so the accent also sits centred over the zero-width I.
            float cx = x + (half + g.width * 0.5f * unit) * st.widthScale;
            for (auto& s : accentStrokes(g.accent)) {
                S pts;
                // Accents are placed from the top of the capital without the inward pull, and rise
                // above it. At cap height 20 the caron's tips lie about 7.3 pixels higher, plus
                // half its stroke, so the mask needs room there.
                for (auto p : s) pts.push_back({cx + p.x * unit * st.widthScale, top + p.y * unit});
                m.polyline(pts, strokePx * 0.8f, op);
            }
        }
        // This advance has to match the one in textWidth; if only one of them changes, centred and
        // fitted text no longer lines up with its measured width.
        float gw = g.strokes.empty() ? g.width * unit : g.width * unit + strokePx;
        x += gw * st.widthScale + st.spacing * st.capHeight * st.widthScale;
    }
    return x - x0;
}

void drawTextCentred(Mask& m, const std::string& text, float cx, float cy, const TextStyle& st,
                     Op op) {
    // Measured with textWidth because its result has no trailing gap, which would push the text to
    // the left. Accents don't count towards the vertical centre.
    float w = textWidth(text, st);
    drawText(m, text, cx - w * 0.5f, cy + st.capHeight * 0.5f, st, op);
}

// Replaces the cap height in base and keeps its other proportions. Glyph widths, stroke and
// spacing all scale with the cap height, so a single division is exact: text 125 wide at cap
// height 20 fits a maxW of 100 at cap height 16. Text that already fits stays at maxCap and is
// never enlarged beyond it.
TextStyle fitText(const std::string& text, float maxW, float maxCap, TextStyle base) {
    base.capHeight = maxCap;
    float w = textWidth(text, base);
    if (w > maxW) base.capHeight *= maxW / w;
    return base;
}

}  // namespace ag
