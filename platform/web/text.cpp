// Text in the browser: the game's face drawn from the glyph table written at
// build time (web/glyphs.h), with the desktop's advances and kerning.
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/shared.h"
#include "platform/core/trace.h"
#include "platform/core/utf8.h"
#include "platform/display.h"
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

}  // namespace

bool InitText(std::string& error) {
    if (web::kFaceCount > 0) return true;
    error = "the glyph table is empty; build the game again with make web";
    return false;
}

void ShutdownText() {}

const std::string& TextFontFile() {
    static const std::string kTable = "the glyph table";
    return kTable;
}

}  // namespace platform

using platform::core;

// The glyph table is made at build time: every glyph is ready already.
void PrepareText(const char*, int) {}

void DrawText(int x, int y, const char* text, int size, Colour colour) {
    if (Tracing())
        platform::Trace("\"text\",%d,%d,%s,%d,%u", x, y, platform::JsonString(text).c_str(), size,
                        static_cast<unsigned>(colour));
    if (!core.displayStarted) return;
    const platform::web::FaceTable& face = platform::FaceFor(size);
    int pen = x;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t ch = platform::NextCodePoint(p);
        if (previous) pen += platform::KerningOf(face, previous, ch);
        const platform::web::GlyphEntry& g = platform::GlyphFor(face, ch);
        if (g.width > 0)
            platform::BlendMask(core.backBuffer, platform::web::kCoverage + g.offset, g.width,
                                g.height, g.width, pen + g.left, y + g.top, colour);
        pen += g.advance;
        previous = ch;
    }
}
