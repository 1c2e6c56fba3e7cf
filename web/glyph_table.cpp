// SPDX-License-Identifier: GPL-3.0-or-later
// obrana-glyphs: writes the browser build's glyph table (a C++ source) from
// the desktop's font file, rendered as the desktop renders its texts:
// SDL_ttf at 96 dots per inch, each glyph blended in white and its alpha
// taken as coverage, the advance from the glyph metrics and the kerning of
// every pair.
//
//   obrana-glyphs OUT.cpp
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/text.h"

namespace {

// The sizes of the status display's texts.
constexpr int kSizes[] = {10, 12, 15};

// The characters: Latin-1 and Latin Extended-A (all of Czech), the dashes,
// quotes and ellipsis, the euro sign; then a code no font has, whose
// rendering is the font's glyph for missing characters.
struct Range {
    uint32_t first, last;
};
constexpr Range kRanges[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};
constexpr uint32_t kMissing = 0x10FFFD;

struct Glyph {
    uint32_t code;
    int advance = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

Glyph Render(TTF_Font* font, uint32_t code) {
    Glyph g;
    g.code = code;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, code, white);
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!argb) return g;
    auto alpha = [&](int x, int y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    SDL_LockSurface(argb);
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        g.left = x0, g.top = y0, g.width = x1 - x0 + 1, g.height = y1 - y0 + 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) g.coverage.push_back(alpha(x, y));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "obrana-glyphs: usage: obrana-glyphs OUT.cpp\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "obrana-glyphs: cannot start the text renderer: %s\n", TTF_GetError());
        return 1;
    }
    const std::string fontFile = platform::GameFontFile();
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "obrana-glyphs: %s: cannot write the table\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by obrana-glyphs from %s; do not edit.\n", fontFile.c_str());
    std::fprintf(out, "#include \"platform/web/glyphs.h\"\n\nnamespace platform::web {\n\n");
    std::vector<uint8_t> coverage;
    std::string faces;
    for (int size : kSizes) {
        TTF_Font* font = TTF_OpenFontDPI(fontFile.c_str(), size, 96, 96);
        if (!font) {
            std::fprintf(stderr, "obrana-glyphs: cannot open the font %s at size %d: %s\n",
                         fontFile.c_str(), size, TTF_GetError());
            return 1;
        }
        std::vector<Glyph> glyphs;
        for (const Range& r : kRanges)
            for (uint32_t c = r.first; c <= r.last; ++c)
                if (TTF_GlyphIsProvided32(font, c)) glyphs.push_back(Render(font, c));
        glyphs.push_back(Render(font, kMissing));
        std::fprintf(out, "static const GlyphEntry kGlyphs%d[] = {\n", size);
        for (const Glyph& g : glyphs) {
            std::fprintf(out, "    {0x%X, %d, %d, %d, %d, %d, %zu},\n", g.code, g.advance, g.left,
                         g.top, g.width, g.height, coverage.size());
            coverage.insert(coverage.end(), g.coverage.begin(), g.coverage.end());
        }
        std::fprintf(out, "};\nstatic const KernEntry kKerns%d[] = {\n", size);
        int kerns = 0;
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                if (a.code == kMissing || b.code == kMissing) continue;
                const int k = TTF_GetFontKerningSizeGlyphs32(font, a.code, b.code);
                if (k == 0) continue;
                std::fprintf(out, "    {0x%X, 0x%X, %d},\n", a.code, b.code, k);
                ++kerns;
            }
        if (kerns == 0) std::fprintf(out, "    {0, 0, 0},\n");
        std::fprintf(out, "};\n\n");
        faces += "    {" + std::to_string(size) + ", kGlyphs" + std::to_string(size) + ", " +
                 std::to_string(glyphs.size()) + ", kKerns" + std::to_string(size) + ", " +
                 std::to_string(kerns) + "},\n";
        TTF_CloseFont(font);
    }
    std::fprintf(out, "const FaceTable kFaces[] = {\n%s};\n", faces.c_str());
    std::fprintf(out, "const int kFaceCount = %zu;\n\n", std::size(kSizes));
    std::fprintf(out, "const uint8_t kCoverage[] = {");
    for (size_t i = 0; i < coverage.size(); ++i)
        std::fprintf(out, "%s%u,", i % 24 ? "" : "\n    ", coverage[i]);
    std::fprintf(out, "\n};\n\n}  // namespace platform::web\n");
    TTF_Quit();
    return std::fclose(out) == 0 ? 0 : 1;
}
