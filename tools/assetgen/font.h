// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own display lettering: a bold stroke font drawn on a grid of
// 4 x 6 units per capital, with the Czech accented capitals (acute, caron,
// ring) built from their base letters.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/raster.h"

namespace ag {

struct TextStyle {
    float capHeight = 20;   // pixels from the top of a capital to the baseline
    float stroke = 0.22f;   // stroke width as a fraction of the cap height
    float spacing = 0.16f;  // gap between letters as a fraction of the cap height
    float widthScale = 1;   // horizontal stretch of the letters
};

// Code points of a UTF-8 string.
std::vector<char32_t> decodeUtf8(const std::string& s);
// True when the font has a glyph for the character.
bool hasGlyph(char32_t c);
// Width in pixels of the text set in the style.
float textWidth(const std::string& text, const TextStyle& st);
// Draws the text with its baseline at y, starting at x; returns the width.
float drawText(Mask& m, const std::string& text, float x, float baseline, const TextStyle& st,
               Op op = Op::Union);
// Draws the text centred on (cx, the middle of the capitals).
void drawTextCentred(Mask& m, const std::string& text, float cx, float cy, const TextStyle& st,
                     Op op = Op::Union);
// Largest style of the given shape whose text fits into maxW x maxCap.
TextStyle fitText(const std::string& text, float maxW, float maxCap, TextStyle base);

}  // namespace ag
