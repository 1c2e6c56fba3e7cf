// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's glyph source: SDL_ttf glyphs in the face that fontconfig
// gives for the game's "MS Sans Serif", cached per size and character so that
// the status texts of every frame cost no allocation once each glyph has been
// seen; PrepareText renders them at start-up, before the first frame that
// draws them.
#include "platform/sdl/text.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/devices.h"

namespace platform {
namespace {

struct TtfGlyph {
    int advance = 0;
    int width = 0, height = 0;  // of the rendered box, height = font height
    std::vector<uint8_t> coverage;
    // The part of the box with any coverage (the rest blends to nothing).
    int inkLeft = 0, inkTop = 0, inkWidth = 0, inkHeight = 0;
};

void FindInk(TtfGlyph& g) {
    int left = g.width, right = 0, top = g.height, bottom = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.coverage[static_cast<size_t>(y) * g.width + x]) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    if (left >= right) return;
    g.inkLeft = left, g.inkTop = top, g.inkWidth = right - left, g.inkHeight = bottom - top;
}

struct TtfFace {
    TTF_Font* font = nullptr;
    std::map<uint32_t, TtfGlyph> glyphs;
    // The glyphs of the ASCII characters once seen, found without a search:
    // every text the game lays out walks them.
    const TtfGlyph* ascii[128] = {};
    // Kerning of pairs of characters as looked up last, by a hash of the
    // pair: the status texts ask for the same few pairs every frame.
    struct Kerning {
        uint64_t pair = ~uint64_t{0};
        int value = 0;
    };
    std::vector<Kerning> kerning = std::vector<Kerning>(512);

    int KerningOf(uint32_t previous, uint32_t ch) {
        const uint64_t pair = uint64_t{previous} << 32 | ch;
        Kerning& k = kerning[(previous * 31 + ch) % kerning.size()];
        if (k.pair != pair) k = {pair, TTF_GetFontKerningSizeGlyphs32(font, previous, ch)};
        return k.value;
    }
};

// The file of the best match for a family name, or "" when fontconfig finds
// none. With `exact`, only a face of that very family counts (fontconfig
// otherwise answers every request with its default face).
std::string MatchFont(const char* family, bool exact = false) {
    std::string result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return result;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pattern, &res);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                          found &&
                          FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family)) == 0;
        if ((!exact || sameFamily) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

const TtfGlyph& GlyphFor(TtfFace& face, uint32_t ch) {
    if (ch < 128 && face.ascii[ch]) return *face.ascii[ch];
    auto it = face.glyphs.find(ch);
    if (it != face.glyphs.end()) return it->second;
    TtfGlyph& g = face.glyphs[ch];
    if (ch < 128) face.ascii[ch] = &g;  // the map's elements stay where they are
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(face.font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, ch, white);
    if (s) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (argb) {
            g.width = argb->w;
            g.height = argb->h;
            g.coverage.resize(static_cast<size_t>(g.width) * g.height);
            SDL_LockSurface(argb);
            for (int y = 0; y < g.height; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < g.width; ++x)
                    g.coverage[static_cast<size_t>(y) * g.width + x] = row[x] >> 24;
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            FindInk(g);
        }
    }
    return g;
}

}  // namespace

std::string GameFontFile() {
    // The game's face is MS Sans Serif. Where it is missing, a narrow face of
    // about its widths keeps the status texts inside the 470-pixel play area
    // ("Level 12 z 12" at size 15 from x = 362): Liberation Sans Narrow, then
    // DejaVu Sans Condensed, then DejaVu Sans (or whatever fontconfig gives).
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans Narrow",
                               "DejaVu Sans Condensed"}) {
        std::string file = MatchFont(family, true);
        if (!file.empty()) return file;
    }
    std::string file = MatchFont("DejaVu Sans");
    return file.empty() ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : file;
}

namespace {

// The glyph source of the desktop: SDL_ttf's faces, by point size.
class SdlGlyphSource final : public GlyphSource {
   public:
    ~SdlGlyphSource() override { Close(); }

    bool Open(std::string& error) override {
        if (TTF_Init() != 0) {
            error = std::string("cannot start the text renderer: ") + TTF_GetError();
            return false;
        }
        ttfOpen_ = true;
        fontFile_ = GameFontFile();
        if (FILE* f = std::fopen(fontFile_.c_str(), "rb")) {
            fontBytes_.clear();
            uint8_t buffer[65536];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                fontBytes_.insert(fontBytes_.end(), buffer, buffer + n);
            const bool read = !std::ferror(f) && !fontBytes_.empty();
            std::fclose(f);
            if (read) return true;
            error = "cannot read the font " + fontFile_ + " for the game's texts";
            return false;
        }
        error = "no font found for the game's texts (" + fontFile_ +
                "); install the Debian package fonts-liberation or fonts-dejavu-core";
        return false;
    }

    void Close() override {
        for (auto& [size, face] : faces_)
            if (face.font) TTF_CloseFont(face.font);
        faces_.clear();
        if (ttfOpen_) TTF_Quit();
        ttfOpen_ = false;
    }

    const void* Face(int size) override {
        if (size < 1) size = 1;
        auto it = faces_.find(size);
        if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
        TtfFace& face = faces_[size];
        SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
        face.font = rw ? TTF_OpenFontDPIRW(rw, 1, size, 96, 96) : nullptr;
        if (!face.font) {
            std::fprintf(stderr, "obrana: cannot open the font %s at size %d: %s\n",
                         fontFile_.c_str(), size, TTF_GetError());
            return nullptr;
        }
        return &face;
    }

    Glyph GlyphOf(const void* face, uint32_t ch) override {
        const TtfGlyph& g = GlyphFor(*static_cast<TtfFace*>(const_cast<void*>(face)), ch);
        Glyph out;
        out.advance = g.advance;
        if (g.inkWidth <= 0) return out;
        out.left = g.inkLeft;
        out.top = g.inkTop;
        out.width = g.inkWidth;
        out.height = g.inkHeight;
        out.pitch = g.width;
        out.coverage = g.coverage.data() + static_cast<size_t>(g.inkTop) * g.width + g.inkLeft;
        return out;
    }

    int Kerning(const void* face, uint32_t left, uint32_t right) override {
        return static_cast<TtfFace*>(const_cast<void*>(face))->KerningOf(left, right);
    }

   private:
    bool ttfOpen_ = false;
    std::string fontFile_;
    // The font file's bytes, read once: FreeType then loads each glyph from
    // memory rather than by reads and seeks on the file, at about half the
    // cost. Every size's face reads from them while it is open.
    std::vector<uint8_t> fontBytes_;
    std::map<int, TtfFace> faces_;  // by point size
};

}  // namespace

GlyphSource* CreateGlyphSource() {
    return new SdlGlyphSource();
}

}  // namespace platform
