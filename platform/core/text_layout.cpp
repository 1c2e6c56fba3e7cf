// SPDX-License-Identifier: GPL-3.0-or-later
// Text: the pen walks the UTF-8 text over the glyph source of the build
// (SDL_ttf's on the desktop, the glyph table in the browser), kerning each
// pair, and the glyphs' coverage is blended into the back buffer in the
// text's colour.
//
// The game draws the same few texts frame after frame, so each text is laid
// out once into a coverage mask of its whole box, kept in a cache of fixed
// size, and blended from there in one pass. Where two glyphs of a text ink
// the same pixel, the later one goes into a mask of its own, blended after
// the first: every pixel comes out as blending glyph after glyph gives it. A
// text drawn twice (a shadow and the text over it) is one entry of both
// copies' masks, blended in one pass too.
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
// Masks of one copy of a text (glyphs inking the same pixel need more than one).
constexpr int kMaxCopyMasks = platform::kMaxMasks / 2;
constexpr int kEntries = 32;
constexpr size_t kEntryBytes = 24 * 1024;

struct Entry {
    uint64_t hash = 0;  // 0: empty
    const void* face = nullptr;
    int size = 0;
    bool twice = false;
    int dx = 0, dy = 0;
    char text[kMaxText] = {};
    unsigned lastUse = 0;
    // The box relative to the text's (x, y), and its masks.
    int left = 0, top = 0, width = 0, height = 0;
    int masks = 0;
    int copyOf[platform::kMaxMasks] = {};  // 0: the first copy's colour, 1: the second's
    uint8_t coverage[kEntryBytes];
};

// Made with the program, before the first frame: no allocation while
// drawing.
Entry cache[kEntries];
unsigned uses = 0;

struct Placed {
    platform::Glyph glyph;
    int x;  // the glyph's box relative to the text's (x, y)
};

uint64_t HashOf(const char* text, const void* face, int size, int dx, int dy) {
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ *p) * 1099511628211ull;
    for (const uint64_t v : {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(face)),
                             static_cast<uint64_t>(static_cast<uint32_t>(size)),
                             static_cast<uint64_t>(static_cast<uint32_t>(dx)),
                             static_cast<uint64_t>(static_cast<uint32_t>(dy))})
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

// Puts the glyphs into the entry's masks (those of its first copy). False
// when they need more masks than an entry has.
bool PutGlyphs(Entry& e, const Placed* placed, int count) {
    const size_t plane = static_cast<size_t>(e.width) * e.height;
    int masks = 0;
    int reach = 0;  // right of the glyphs put so far
    for (int n = 0; n < count; ++n) {
        const platform::Glyph& g = placed[n].glyph;
        const int gx = placed[n].x - e.left, gy = g.top - e.top;
        // The first mask after every mask that inks one of the
        // glyph's inked pixels. The pen goes left to right, so a glyph that
        // starts right of every glyph before it inks none of their pixels.
        int into = 0;
        const bool clear = gx >= reach;
        reach = std::max(reach, gx + g.width);
        for (int k = masks - 1; k >= 0 && !clear; --k) {
            int inks = 0;
            for (int row = 0; row < g.height; ++row) {
                const uint8_t* c = g.coverage + static_cast<size_t>(row) * g.pitch;
                const uint8_t* m =
                    e.coverage + k * plane + static_cast<size_t>(gy + row) * e.width + gx;
                for (int col = 0; col < g.width; ++col) inks |= (c[col] != 0) & (m[col] != 0);
            }
            if (inks) {
                into = k + 1;
                break;
            }
        }
        if (into == masks) {
            if (masks == kMaxCopyMasks || (masks + 1) * plane > kEntryBytes) return false;
            std::memset(e.coverage + masks * plane, 0, plane);
            e.copyOf[masks++] = 0;
        }
        for (int row = 0; row < g.height; ++row) {
            const uint8_t* c = g.coverage + static_cast<size_t>(row) * g.pitch;
            uint8_t* m = e.coverage + into * plane + static_cast<size_t>(gy + row) * e.width + gx;
            for (int col = 0; col < g.width; ++col) m[col] |= c[col];  // 0 where c inks
        }
    }
    e.masks = masks;
    return true;
}

// The entry of the text at this face, drawn once or twice (the second copy
// moved by dx, dy), laid out now if the cache has it not; null when it
// does not fit an entry.
const Entry* Cached(const void* face, int size, const char* text, bool twice, int dx, int dy) {
    const size_t length = std::strlen(text);
    if (length >= kMaxText) return nullptr;
    if (!twice) dx = dy = 0;
    const uint64_t hash = HashOf(text, face, size, dx, dy);
    ++uses;
    Entry* oldest = &cache[0];
    for (Entry& e : cache) {
        if (e.hash == hash && e.face == face && e.size == size && e.twice == twice && e.dx == dx &&
            e.dy == dy && std::memcmp(e.text, text, length + 1) == 0) {
            e.lastUse = uses;
            return e.masks > 0 ? &e : nullptr;
        }
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    Entry& e = *oldest;
    e.hash = hash;
    e.face = face;
    e.size = size;
    e.twice = twice;
    e.dx = dx, e.dy = dy;
    std::memcpy(e.text, text, length + 1);
    e.lastUse = uses;
    e.masks = 0;  // until laid out: drawn glyph by glyph
    Placed placed[kMaxText];
    const int count = Layout(face, text, 0, placed, kMaxText);
    if (count <= 0) return nullptr;
    int x0 = placed[0].x, y0 = placed[0].glyph.top, x1 = x0, y1 = y0;
    for (int n = 0; n < count; ++n) {
        const platform::Glyph& g = placed[n].glyph;
        for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
            const int gx = placed[n].x + copy * dx, gy = g.top + copy * dy;
            x0 = std::min(x0, gx), y0 = std::min(y0, gy);
            x1 = std::max(x1, gx + g.width), y1 = std::max(y1, gy + g.height);
        }
    }
    e.left = x0, e.top = y0, e.width = x1 - x0, e.height = y1 - y0;
    if (!PutGlyphs(e, placed, count)) {
        e.masks = 0;
        return nullptr;
    }
    if (twice) {
        // The second copy's masks are the first's, moved by (dx, dy).
        const int masks = e.masks;
        const size_t plane = static_cast<size_t>(e.width) * e.height;
        if (2 * masks * plane > kEntryBytes) {
            e.masks = 0;
            return nullptr;
        }
        const int from = std::max(0, -dx), to = std::min(e.width, e.width - dx);
        for (int k = 0; k < masks; ++k) {
            uint8_t* out = e.coverage + (masks + k) * plane;
            const uint8_t* in = e.coverage + k * plane;
            std::memset(out, 0, plane);
            for (int row = std::max(0, dy); row < std::min(e.height, e.height + dy); ++row)
                if (to > from)
                    std::memcpy(out + static_cast<size_t>(row) * e.width + from + dx,
                                in + static_cast<size_t>(row - dy) * e.width + from,
                                static_cast<size_t>(to - from));
            e.copyOf[masks + k] = 1;
        }
        e.masks = 2 * masks;
    }
    return &e;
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
    if (const Entry* e = Cached(face, size, text, twice, dx, dy)) {
        uint32_t colours[platform::kMaxMasks];
        for (int k = 0; k < e->masks; ++k) colours[k] = e->copyOf[k] ? second : first;
        platform::BlendMasks(core.run.backBuffer, e->coverage, e->masks,
                             static_cast<size_t>(e->width) * e->height, e->width, e->height,
                             e->width, x + e->left, y + e->top, colours);
        core.run.backdrop.Drawn(x + e->left, y + e->top, e->width, e->height);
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
