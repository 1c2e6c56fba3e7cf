// Text: the pen walks the UTF-8 text over the glyph source of the build
// (SDL_ttf's on the desktop, the glyph table in the browser), kerning each
// pair and blending each glyph's coverage into the back buffer in the
// text's colour.
#include "platform/core/text_layout.h"

#include "platform/core/platform.h"
#include "platform/core/trace.h"
#include "platform/core/utf8.h"
#include "platform/display.h"

using platform::core;

void PrepareText(const char* characters, int size) {
    const void* face = core.run.glyphs->Face(size);
    if (!face) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(characters); *p;)
        core.run.glyphs->GlyphOf(face, platform::NextCodePoint(p));
}

namespace platform {

void BlendText(Surface565& target, int x, int y, const char* text, int size, uint32_t rgb) {
    const void* face = core.run.glyphs->Face(size);
    if (!face) return;
    int pen = x;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t ch = NextCodePoint(p);
        if (previous) pen += core.run.glyphs->Kerning(face, previous, ch);
        const Glyph g = core.run.glyphs->GlyphOf(face, ch);
        if (g.width > 0)
            BlendMask(target, g.coverage, g.width, g.height, g.pitch, pen + g.left, y + g.top, rgb);
        pen += g.advance;
        previous = ch;
    }
}

int TextWidth(const char* text, int size) {
    const void* face = core.run.glyphs->Face(size);
    if (!face) return 0;
    int pen = 0;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t ch = NextCodePoint(p);
        if (previous) pen += core.run.glyphs->Kerning(face, previous, ch);
        pen += core.run.glyphs->GlyphOf(face, ch).advance;
        previous = ch;
    }
    return pen;
}

}  // namespace platform

void DrawText(int x, int y, const char* text, int size, Colour colour) {
    if (Tracing())
        platform::Trace("\"text\",%d,%d,%s,%d,%u", x, y, platform::JsonString(text).c_str(), size,
                        static_cast<unsigned>(colour));
    if (!core.run.displayStarted) return;
    platform::BlendText(core.run.backBuffer, x, y, text, size, colour);
}
