// SPDX-License-Identifier: GPL-3.0-or-later
// Text: the pen walks the UTF-8 text over the glyph source of the build
// (SDL_ttf's on the desktop, the glyph table in the browser), kerning each
// pair, and the glyphs' coverage is blended into the back buffer in the
// text's colour.
//
// The game draws the same few texts frame after frame, so each text is laid
// out once into coverage masks of its whole box, kept in a cache of fixed
// size, and blended from there in one pass over the rows' inked parts. Where
// glyphs of a text ink the same pixel (kerned into each other), the later
// one goes into a mask of its own, blended after the first: every pixel
// comes out as blending glyph after glyph gives it. A text drawn twice (a
// shadow and the text over it) is the same entry blended twice, the second
// time moved and in the second colour.
#include "platform/core/text_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/core/platform.h"
#include "platform/core/raster.h"
#include "platform/core/trace.h"
#include "platform/core/utf8.h"
#include "platform/display.h"

using platform::core;

namespace {

// Texts longer than this, or larger than an entry holds, are drawn glyph by
// glyph (the same pixels, more slowly).
constexpr int kMaxText = 96;
constexpr int kMaxRows = 64;
constexpr int kEntries = 32;
constexpr size_t kEntryBytes = 24 * 1024;
// Bytes read past a mask's row (the blend reads sixteen at a time).
constexpr size_t kOverRead = 16;

// What a lookup compares, apart from the entries' masks, so that finding a
// text reads one small table.
struct Key {
    uint64_t hash = 0;  // 0: empty
    unsigned lastUse = 0;
};

struct Entry {
    const void* face = nullptr;
    int size = 0;
    char text[kMaxText] = {};
    // The box relative to the text's (x, y), and its masks (0: drawn glyph
    // by glyph), each with the inked part of each of its rows.
    int left = 0, top = 0, width = 0, height = 0;
    int masks = 0;
    platform::Span spans[platform::kMaxMasks * kMaxRows];
    uint8_t coverage[kEntryBytes + kOverRead];
};

// Made with the program, before the first frame: no allocation while
// drawing.
Key keys[kEntries];
Entry cache[kEntries];
unsigned uses = 0;

struct Placed {
    platform::Glyph glyph;
    int x;  // the glyph's box relative to the text's (x, y)
};

uint64_t HashOf(const char* text, const void* face, int size) {
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ *p) * 1099511628211ull;
    for (const uint64_t v : {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(face)),
                             static_cast<uint64_t>(static_cast<uint32_t>(size))})
        h = (h ^ v) * 1099511628211ull;
    return h | 1;
}

// The pen's walk over the text: each inked glyph with its place. Returns the
// number of glyphs, or -1 when the text has more than fit.
int Layout(const void* face, const char* text, int x, Placed* placed, int room) {
    int pen = x, count = 0;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const uint32_t ch = platform::NextCodePoint(p);
        if (previous) pen += core.run.glyphs->Kerning(face, previous, ch);
        const platform::Glyph g = core.run.glyphs->GlyphOf(face, ch);
        if (g.width > 0 && g.height > 0) {
            if (count == room) return -1;
            placed[count++] = {g, pen + g.left};
        }
        pen += g.advance;
        previous = ch;
    }
    return count;
}

typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// The byte lanes' numbers, for keeping the first few.
constexpr Bytes16 kIota = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

bool Any(Bytes16 v) {
    uint64_t words[2];
    std::memcpy(words, &v, sizeof words);
    return (words[0] | words[1]) != 0;
}

// The lanes of the first n bytes.
Bytes16 FirstLanes(int n) {
    return reinterpret_cast<Bytes16>(kIota < static_cast<uint8_t>(n));
}

// Mask k of the entry, emptied when it is new; null when the entry has no
// room for it.
uint8_t* Mask(Entry& e, int k) {
    const size_t plane = static_cast<size_t>(e.width) * e.height;
    if (k >= platform::kMaxMasks || (k + 1) * plane > kEntryBytes) return nullptr;
    uint8_t* mask = e.coverage + k * plane;
    if (k == e.masks) {
        std::memset(mask, 0, plane);
        for (int row = 0; row < e.height; ++row) e.spans[k * e.height + row] = {0, 0};
        ++e.masks;
    }
    return mask;
}

// Widens a span to take in [from, to).
void Widen(platform::Span& span, int from, int to) {
    if (span.from < span.to) from = std::min<int>(from, span.from), to = std::max<int>(to, span.to);
    span = {static_cast<int16_t>(from), static_cast<int16_t>(to)};
}

// Puts one glyph at (gx, gy) of the entry's box into its masks: an inked
// pixel's coverage goes into the first mask the glyphs before left empty
// there. A glyph right of every glyph before it (the pen goes left to right)
// inks none of their pixels and goes into the first mask.
bool PutGlyph(Entry& e, const platform::Glyph& g, int gx, int gy, bool clear) {
    uint8_t* const bottom = Mask(e, 0);
    if (!bottom) return false;
    for (int row = 0; row < g.height; ++row) {
        const uint8_t* c = g.coverage + static_cast<size_t>(row) * g.pitch;
        const int y = gy + row;
        const size_t at = static_cast<size_t>(y) * e.width + gx;
        // Bytes readable from the row's start: up to the last row's end.
        const size_t readable = static_cast<size_t>(g.height - 1 - row) * g.pitch + g.width;
        for (int col = 0; col < g.width; col += 16) {
            const int n = std::min(16, g.width - col);
            Bytes16 v{};
            if (col + sizeof v <= readable) {
                std::memcpy(&v, c + col, sizeof v);
                v &= FirstLanes(n);
            } else {
                for (int b = 0; b < n; ++b) v[b] = c[col + b];
            }
            // Past the glyph's width the masks keep their bytes.
            Bytes16 old;
            if (clear) {
                std::memcpy(&old, bottom + at + col, sizeof old);
                old |= v;
                std::memcpy(bottom + at + col, &old, sizeof old);
                continue;
            }
            // The lanes still to put, each into the first mask empty there.
            Bytes16 pending = reinterpret_cast<Bytes16>(v != 0);
            for (int k = 0; Any(pending); ++k) {
                uint8_t* mask = Mask(e, k);
                if (!mask) return false;
                std::memcpy(&old, mask + at + col, sizeof old);
                const Bytes16 here = pending & reinterpret_cast<Bytes16>(old == 0);
                if (!Any(here)) continue;
                old |= v & here;
                std::memcpy(mask + at + col, &old, sizeof old);
                pending &= ~here;
                Widen(e.spans[k * e.height + y], gx + col, gx + col + n);
            }
        }
        if (clear) Widen(e.spans[y], gx, gx + g.width);
    }
    return true;
}

// Lays the text out into the entry's masks. False when it does not fit.
bool LayOut(Entry& e, const char* text) {
    Placed placed[kMaxText];
    const int count = Layout(e.face, text, 0, placed, kMaxText);
    if (count <= 0) return false;
    int x0 = placed[0].x, y0 = placed[0].glyph.top, x1 = x0, y1 = y0;
    for (int n = 0; n < count; ++n) {
        const platform::Glyph& g = placed[n].glyph;
        x0 = std::min(x0, placed[n].x), y0 = std::min(y0, g.top);
        x1 = std::max(x1, placed[n].x + g.width), y1 = std::max(y1, g.top + g.height);
    }
    e.left = x0, e.top = y0, e.width = x1 - x0, e.height = y1 - y0;
    if (e.height > kMaxRows) return false;
    int reach = 0;  // right of the glyphs put so far
    for (int n = 0; n < count; ++n) {
        const platform::Glyph& g = placed[n].glyph;
        const int gx = placed[n].x - x0;
        if (!PutGlyph(e, g, gx, g.top - y0, gx >= reach)) return false;
        reach = std::max(reach, gx + g.width);
    }
    return true;
}

// The entry of the text at this face, laid out now if the cache has it not;
// null when it does not fit an entry.
const Entry* Cached(const void* face, int size, const char* text) {
    const uint64_t hash = HashOf(text, face, size);
    ++uses;
    int oldest = 0;
    for (int n = 0; n < kEntries; ++n) {
        if (keys[n].hash == hash) {
            Entry& e = cache[n];
            if (e.face == face && e.size == size && std::strncmp(e.text, text, kMaxText) == 0) {
                keys[n].lastUse = uses;
                return e.masks > 0 ? &e : nullptr;
            }
        }
        if (keys[n].lastUse < keys[oldest].lastUse) oldest = n;
    }
    const size_t length = std::strlen(text);
    if (length >= kMaxText) return nullptr;
    keys[oldest] = {hash, uses};
    Entry& e = cache[oldest];
    e.face = face;
    e.size = size;
    std::memcpy(e.text, text, length + 1);
    e.masks = 0;
    if (!LayOut(e, text)) e.masks = 0;  // drawn glyph by glyph
    return e.masks > 0 ? &e : nullptr;
}

// Glyph after glyph, straight into `target`.
void BlendGlyphs(platform::Surface565& target, const void* face, int x, int y, const char* text,
                 Colour colour) {
    int pen = x;
    uint32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t ch = platform::NextCodePoint(p);
        if (previous) pen += core.run.glyphs->Kerning(face, previous, ch);
        const platform::Glyph g = core.run.glyphs->GlyphOf(face, ch);
        if (g.width > 0) {
            platform::BlendMask(target, g.coverage, g.width, g.height, g.pitch, pen + g.left,
                                y + g.top, colour);
            if (&target == &core.run.backBuffer)
                core.run.backdrop.Drawn(pen + g.left, y + g.top, g.width, g.height);
        }
        pen += g.advance;
        previous = ch;
    }
}

void TraceText(int x, int y, const char* text, int size, Colour colour) {
    platform::Trace("\"text\",%d,%d,%s,%d,%u", x, y, platform::JsonString(text).c_str(), size,
                    static_cast<unsigned>(colour));
}

// The text once in `first` at (x, y) and, when twice, again in `second` at
// (x + dx, y + dy).
void Draw(int x, int y, const char* text, int size, Colour first, bool twice, int dx, int dy,
          Colour second) {
    if (!core.run.displayStarted) return;
    const void* face = core.run.glyphs->Face(size);
    if (!face) return;
    if (const Entry* e = Cached(face, size, text)) {
        const size_t plane = static_cast<size_t>(e->width) * e->height;
        platform::BlendLayers(core.run.backBuffer, e->coverage, e->masks, plane, e->width,
                              e->height, x + e->left, y + e->top, e->spans, first);
        core.run.backdrop.Drawn(x + e->left, y + e->top, e->width, e->height);
        if (twice) {
            platform::BlendLayers(core.run.backBuffer, e->coverage, e->masks, plane, e->width,
                                  e->height, x + dx + e->left, y + dy + e->top, e->spans, second);
            core.run.backdrop.Drawn(x + dx + e->left, y + dy + e->top, e->width, e->height);
        }
        return;
    }
    BlendGlyphs(core.run.backBuffer, face, x, y, text, first);
    if (twice) BlendGlyphs(core.run.backBuffer, face, x + dx, y + dy, text, second);
}

}  // namespace

namespace platform {

// What the platform writes over the picture, rarely: glyph after glyph.
void BlendText(Surface565& target, int x, int y, const char* text, int size, uint32_t rgb) {
    if (const void* face = core.run.glyphs->Face(size)) BlendGlyphs(target, face, x, y, text, rgb);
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

void PrepareText(const char* characters, int size) {
    const void* face = core.run.glyphs->Face(size);
    if (!face) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(characters); *p;)
        core.run.glyphs->GlyphOf(face, platform::NextCodePoint(p));
}

void DrawText(int x, int y, const char* text, int size, Colour colour) {
    if (Tracing()) TraceText(x, y, text, size, colour);
    Draw(x, y, text, size, colour, false, 0, 0, colour);
}

void DrawTextTwice(int x, int y, const char* text, int size, Colour first, int dx, int dy,
                   Colour second) {
    if (Tracing()) {
        TraceText(x, y, text, size, first);
        TraceText(x + dx, y + dy, text, size, second);
    }
    Draw(x, y, text, size, first, true, dx, dy, second);
}
