// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's glyph source: the game's face from the glyph table written at
// build time (web/glyphs.h), with the desktop's advances and kerning.
#include <algorithm>
#include <cstdlib>

#include "platform/core/devices.h"
#include "platform/web/glyphs.h"

namespace platform {
namespace {

using web::FaceTable;
using web::GlyphEntry;
using web::KernEntry;

// The table's size nearest to the one asked for (the game asks for the
// table's sizes only).
const FaceTable& FaceFor(int size) {
    const FaceTable* best = &web::kFaces[0];
    for (int i = 1; i < web::kFaceCount; ++i)
        if (std::abs(web::kFaces[i].size - size) < std::abs(best->size - size))
            best = &web::kFaces[i];
    return *best;
}

// The glyph of a character, or the font's glyph for missing characters.
const GlyphEntry& GlyphFor(const FaceTable& face, uint32_t code) {
    const GlyphEntry* end = face.glyphs + face.glyphCount;
    const GlyphEntry* g = std::lower_bound(
        face.glyphs, end, code, [](const GlyphEntry& e, uint32_t c) { return e.code < c; });
    return g != end && g->code == code ? *g : end[-1];
}

int KerningOf(const FaceTable& face, uint32_t left, uint32_t right) {
    const KernEntry* end = face.kerns + face.kernCount;
    const KernEntry* k = std::lower_bound(
        face.kerns, end, KernEntry{left, right, 0}, [](const auto& a, const auto& b) {
            return a.left != b.left ? a.left < b.left : a.right < b.right;
        });
    return k != end && k->left == left && k->right == right ? k->amount : 0;
}

// The glyph source of the browser: the table's faces.
class TableGlyphSource final : public GlyphSource {
   public:
    bool Open(std::string& error) override {
        if (web::kFaceCount > 0) return true;
        error = "the glyph table is empty; build the game again with make web";
        return false;
    }
    void Close() override {}
    const void* Face(int size) override { return &FaceFor(size); }
    Glyph GlyphOf(const void* face, uint32_t ch) override {
        const GlyphEntry& g = GlyphFor(*static_cast<const FaceTable*>(face), ch);
        Glyph out;
        out.advance = g.advance;
        out.left = g.left;
        out.top = g.top;
        out.width = g.width;
        out.height = g.height;
        out.pitch = g.width;
        out.coverage = web::kCoverage + g.offset;
        return out;
    }
    int Kerning(const void* face, uint32_t left, uint32_t right) override {
        return KerningOf(*static_cast<const FaceTable*>(face), left, right);
    }
};

}  // namespace

GlyphSource* CreateGlyphSource() {
    return new TableGlyphSource();
}

}  // namespace platform
