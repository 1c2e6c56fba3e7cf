// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the browser build's glyph table, written at build time
// by obrana-glyphs from the desktop's font file through the desktop's text
// renderer (SDL_ttf at 96 dots per inch), so that the browser draws the same
// coverage without a font service.
#pragma once

#include <cstdint>

namespace platform::web {

// One glyph: the advance and the box of its non-zero coverage, placed at
// (left, top) in the glyph's full box (whose top is the text's top).
struct GlyphEntry {
    uint32_t code;
    int16_t advance;
    int8_t left, top;
    uint8_t width, height;
    uint32_t offset;  // into kCoverage, width x height bytes, rows top to bottom
};

// Kerning between two characters, non-zero pairs only, sorted by left then right.
struct KernEntry {
    uint32_t left, right;
    int8_t amount;
};

// A size: glyphs sorted by code; the last one is the font's glyph for
// characters that it does not have.
struct FaceTable {
    int size;
    const GlyphEntry* glyphs;
    int glyphCount;
    const KernEntry* kerns;
    int kernCount;
};

extern const FaceTable kFaces[];
extern const int kFaceCount;
extern const uint8_t kCoverage[];

}  // namespace platform::web
