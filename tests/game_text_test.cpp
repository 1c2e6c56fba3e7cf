// SPDX-License-Identifier: GPL-3.0-or-later
// Texts drawn from the cache of laid-out texts show the pixels of their
// glyphs blended one after another, once or twice over (a shadowed text),
// whether the cache lays them out anew, has them already, or cannot hold
// them.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/platform.h"
#include "platform/core/raster.h"
#include "platform/core/utf8.h"
#include "platform/display.h"

namespace {

using platform::core;

// The text glyph after glyph through BlendMask, as written out: the pen
// walks the text with the glyph source's kerning. True when two glyphs ink
// the same pixel.
bool GlyphByGlyph(platform::Surface565& s, int x, int y, const std::string& text, int size,
                  Colour colour) {
    const void* face = core.run.glyphs->Face(size);
    std::vector<int> inked(s.pixels.size());
    bool overlap = false;
    int pen = x;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str()); *p;) {
        const uint32_t ch = platform::NextCodePoint(p);
        if (previous) pen += core.run.glyphs->Kerning(face, previous, ch);
        const platform::Glyph g = core.run.glyphs->GlyphOf(face, ch);
        if (g.width > 0) {
            platform::BlendMask(s, g.coverage, g.width, g.height, g.pitch, pen + g.left, y + g.top,
                                colour);
            for (int r = 0; r < g.height; ++r)
                for (int c = 0; c < g.width; ++c) {
                    const int px = pen + g.left + c, py = y + g.top + r;
                    if (g.coverage[r * g.pitch + c] == 0 || px < 0 || py < 0 || px >= s.width ||
                        py >= s.height)
                        continue;
                    overlap = overlap || inked[py * s.width + px] == 1;
                    inked[py * s.width + px] = 1;
                }
        }
        pen += g.advance;
        previous = ch;
    }
    return overlap;
}

// The first pixel where two pictures differ, as text; "" when none does.
std::string FirstDifference(const platform::Surface565& a, const platform::Surface565& b) {
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i])
            return "pixel " + std::to_string(i % a.width) + "," + std::to_string(i / a.width);
    return "";
}

void Paint(platform::Surface565& s) {
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint16_t>(i * 2749);
}

class Texts : public GameTest {};

TEST_F(Texts, CachedTextsShowTheirGlyphsBlendedOneAfterAnother) {
    const struct {
        std::string text;
        int size, x, y;
        bool twice;
        int dx, dy;
    } cases[] = {
        {"Doba utoku 4321", 15, 0, 440, true, 2, 2},
        {"Prepinani Klavesnice/Mys - F1", 10, 132, 0, false, 0, 0},
        {"NAPIŠ JAK SE TI TO LÍBILO", 15, 2, 150, false, 0, 0},
        {"AVAVA Tyj fff W.", 40, 10, 200, false, 0, 0},    // kerned into each other
        {"AVAVA Tyj fff W.", 40, 10, 200, true, 1, 0},     // and its copy over it
        {"AVAVA ffff", 20, 10, 200, false, 0, 0},          // as small: laid out
        {"AVAVA ffff", 20, 10, 200, true, 1, 0},           // and its copy over it
        {"Wfffj", 25, 10, 200, true, 1, 1},                // a copy down and right
        {"Level 12 z 12", 15, 600, 470, true, -2, -3},     // cut at the corner
        {"100 % pevnost brany", 12, -30, -5, true, 0, 0},  // twice at one place
        {std::string(120, 'W'), 12, 0, 300, true, 2, 2},   // longer than the cache holds
        {"", 12, 5, 5, true, 2, 2},
    };
    bool overlapSeen = false;
    for (int round = 0; round < 2; ++round)  // laid out, then from the cache
        for (const auto& c : cases) {
            platform::Surface565& back = core.run.backBuffer;
            Paint(back);
            platform::Surface565 expected = back;
            if (c.twice) {
                DrawTextTwice(c.x, c.y, c.text.c_str(), c.size, 0x000000, c.dx, c.dy, 0xFFFF00);
                overlapSeen |= GlyphByGlyph(expected, c.x, c.y, c.text, c.size, 0x000000);
                GlyphByGlyph(expected, c.x + c.dx, c.y + c.dy, c.text, c.size, 0xFFFF00);
            } else {
                DrawText(c.x, c.y, c.text.c_str(), c.size, 0x00FFFF);
                overlapSeen |= GlyphByGlyph(expected, c.x, c.y, c.text, c.size, 0x00FFFF);
            }
            ASSERT_EQ(FirstDifference(back, expected), "")
                << "\"" << c.text << "\" at size " << c.size << (c.twice ? ", twice" : "")
                << (round ? ", from the cache" : "");
        }
    EXPECT_TRUE(overlapSeen);  // the glyphs inking the same pixel were drawn
}

TEST_F(Texts, ATextPushedOutOfTheCacheIsLaidOutAgain) {
    // More texts than the cache holds, each drawn in its turn, then the first
    // of them again.
    platform::Surface565& back = core.run.backBuffer;
    for (int n = 0; n <= 80; ++n) {
        const std::string text = "Doba utoku " + std::to_string(n % 70);
        Paint(back);
        platform::Surface565 expected = back;
        DrawText(3, 20, text.c_str(), 15, 0xFF00FF);
        GlyphByGlyph(expected, 3, 20, text, 15, 0xFF00FF);
        ASSERT_EQ(FirstDifference(back, expected), "") << text;
    }
}

}  // namespace
