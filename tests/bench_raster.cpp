// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser beside two libraries that draw the same sprites: SDL2's
// software renderer (SDL_RenderCopyEx onto an RGB565 surface) and pixman
// (affine transform, nearest filter, OVER into r5g6b5). All three draw the
// same draw lists in this one process, one after the other, on one core:
//
//   - a seeded synthetic frame: an opaque 470 x 470 background, 40
//     colour-keyed sprites and 60 scaled, turned and blended ones, among them
//     a 640 x 480 turned picture and a 290 x 290 disc at alpha 60;
//   - the game's own busiest frames of level 12 and of its boss fight, taken
//     from the trace of the replay tests/replays/boss-12.txt (the program is
//     run with --trace), drawn with the game's pictures.
//
// Printed: milliseconds a frame, nanoseconds a covered pixel (a surface pixel
// inside a drawn sprite, counted by the rasteriser's rule) and the ratios;
// the times are medians of 15 rounds of the thread's processor time, the
// drawers taking turns, on one core.
// Nothing is asserted.
//
//   obrana_raster_bench [SECONDS_PER_LIST]   (default 3)
//   obrana_raster_bench --profile FRAMES [LIST]
//       one list (synthetic, play or boss; default synthetic) drawn FRAMES
//       times over by the rasteriser alone, for a profiler; prints the
//       thread's processor time a frame
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "game/assets/catalogue.h"
#include "platform/core/data_folder.h"
#include "platform/core/platform.h"
#include "platform/core/raster.h"
#include "platform/formats/pictures.h"
#include "platform/harness_hooks.h"

using platform::Surface565;

namespace {

// One call of a draw list.
struct Draw {
    // The kind decides which of the later fields count: Fill reads the colour alone, Sprite the
    // picture, key and x, y, and Rotated all but the colour.
    enum Kind { Fill, Sprite, Rotated } kind = Sprite;
    const Surface565* picture = nullptr;
    bool colourKey = false;
    // For a Sprite, x and y are the top left corner; for a Rotated call they are the surface pixel
    // the pivot lands on. The angle counts 256 steps to a full turn, so 64 is a quarter turn.
    int x = 0, y = 0, width = 0, height = 0, angle = 0, alpha = 255;
    // The pivot as a fraction of the drawn width and height, not of the picture's own size.
    double centreX = 0.5, centreY = 0.5;
    uint16_t colour = 0;
};

// The frames hold bare pointers to pictures, so whatever owns the pictures has to outlive the list
// and must not move them.
struct DrawList {
    std::string name;
    int width = 470, height = 470;
    std::vector<std::vector<Draw>> frames;
    long covered = 0;  // over all frames
};

// The surface pixels inside one drawn sprite, by the rasteriser's rule.
long Covered(const Draw& d, int w, int h) {
    if (d.kind == Draw::Fill) return long(w) * h;
    if (d.kind == Draw::Sprite) {
        const int x0 = std::max(0, d.x), y0 = std::max(0, d.y);
        // The sprite's rectangle is cut to the surface: one 56 wide at x = -30 gives x0 = 0 and x1
        // = 26, so 26 columns count. With nothing left, x0 < x1 fails and the result is 0, not a
        // product of negative sides.
        const int x1 = std::min(w, d.x + d.picture->width),
                  y1 = std::min(h, d.y + d.picture->height);
        return x0 < x1 && y0 < y1 ? long(x1 - x0) * (y1 - y0) : 0;
    }
    if (d.alpha <= 0 || d.width <= 0 || d.height <= 0 || d.picture->width <= 0) return 0;
    // The double remainder brings negative angles into 0 to 255 too: -64 % 256 is -64, plus 256 is
    // 192.
    const int a = ((d.angle % 256) + 256) % 256;
    double c = std::cos(a * (2.0 * M_PI / 256.0)), s = std::sin(a * (2.0 * M_PI / 256.0));
    // At quarter turns cos and sin miss 0 by a tiny rounding error, which could tip pixels on an
    // edge in or out of the picture, so exact values are put in. The comma keeps both assignments
    // under the one if.
    if (a % 64 == 0) c = a == 0 ? 1 : a == 128 ? -1 : 0, s = a == 64 ? 1 : a == 192 ? -1 : 0;
    // The pivot is the middle of a pixel, hence the half: a width of 290 with centreX 0.5 gives
    // 145.5, and the surface pixel at d.x samples exactly there.
    const double px = std::floor(d.width * d.centreX) + 0.5;
    const double py = std::floor(d.height * d.centreY) + 0.5;
    // No point of the turned picture lies farther from a pivot inside it than its diagonal, which
    // is shorter than width + height. The loops therefore need to visit only this square, cut to
    // the surface.
    const int reach = d.width + d.height + 2;
    long n = 0;
    for (int dy = std::max(0, d.y - reach); dy < std::min(h, d.y + reach); ++dy)
        for (int dx = std::max(0, d.x - reach); dx < std::min(w, d.x + reach); ++dx) {
            const double rx = dx - d.x, ry = dy - d.y;
            // Turns the surface offset back into the unturned drawn rectangle. The test below is
            // half open, so u = 0 is inside and u = width is outside.
            const double u = rx * c + ry * s + px, v = -rx * s + ry * c + py;
            n += !(u < 0 || v < 0 || u >= d.width || v >= d.height);
        }
    return n;
}

// A quick upper bound of Covered, for picking the busiest frames.
long Reach(const Draw& d, int w, int h) {
    if (d.kind != Draw::Rotated) return Covered(d, w, h);
    if (d.alpha <= 0 || d.width <= 0 || d.height <= 0) return 0;
    // Half of width + height each way holds a picture turned about its middle: 640 x 480 gives
    // 560, while half its diagonal is 400. This takes no pixel loop, which matters because it runs
    // for each call of each traced frame that is considered.
    const long r = d.width + d.height;
    const long x0 = std::max(0L, d.x - r / 2), x1 = std::min(long(w), d.x + r / 2 + 1);
    const long y0 = std::max(0L, d.y - r / 2), y1 = std::min(long(h), d.y + r / 2 + 1);
    return x0 < x1 && y0 < y1 ? std::min(long(d.width) * d.height, (x1 - x0) * (y1 - y0)) : 0;
}

// ---- the three drawers ----

struct Drawer {
    virtual ~Drawer() = default;
    virtual const char* Name() const = 0;
    // The :: is needed because inside the drawers the name Draw means this method and hides the
    // struct.
    virtual void Draw(const std::vector<::Draw>& frame) = 0;
    // Called once at the end of each pass over a list, inside the timed span, for drawers that may
    // still hold queued work.
    virtual void Finish() {}
};

struct ObranaDrawer : Drawer {
    Surface565 surface;
    explicit ObranaDrawer(int w, int h) { surface.Resize(w, h); }
    const char* Name() const override { return "Obrana's rasteriser"; }
    void Draw(const std::vector<::Draw>& frame) override {
        for (const ::Draw& d : frame) {
            if (d.kind == ::Draw::Fill)
                platform::Fill(surface, d.colour);
            else if (d.kind == ::Draw::Sprite)
                platform::Blit(surface, *d.picture, d.x, d.y, d.colourKey);
            else
                platform::BlitRotated(surface, *d.picture, d.x, d.y, d.width, d.height, d.angle,
                                      d.alpha, d.centreX, d.centreY, d.colourKey);
        }
    }
};

struct SdlDrawer : Drawer {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The flag is part of the key because a picture drawn both with and without the colour key
    // needs two different textures. The address stands for the picture, so its pixels must not
    // change once a texture is made.
    std::map<std::pair<const Surface565*, bool>, SDL_Texture*> textures;

    SdlDrawer(int w, int h) {
        // SDL reads this hint when a texture is created, so it has to be set before the first call
        // of TextureOf.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) std::fprintf(stderr, "obrana_raster_bench: %s\n", SDL_GetError());
    }
    ~SdlDrawer() override {
        // Textures belong to the renderer and the renderer draws into the surface, so they are
        // released in that order.
        for (auto& [key, t] : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    const char* Name() const override { return "SDL2 software renderer"; }
    SDL_Texture* TextureOf(const Surface565* p, bool key) {
        // A new map entry starts as null, and the reference lets the texture made below be stored
        // straight into it. Later calls return it at once, so the conversion is paid for in the
        // warm-up and not in the measured rounds.
        auto& t = textures[{p, key}];
        if (t) return t;
        // This surface only borrows the picture's pixels, with rows of width * 2 bytes. The
        // texture takes its own copy, so the surface can be freed right after.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(p->pixels.data()), p->width,
                                               p->height, 16, p->width * 2, SDL_PIXELFORMAT_RGB565);
        if (key) SDL_SetColorKey(s, SDL_TRUE, 0);
        t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        return t;
    }
    void Draw(const std::vector<::Draw>& frame) override {
        for (const ::Draw& d : frame) {
            if (d.kind == ::Draw::Fill) {
                const uint32_t rgb = platform::From565(d.colour);
                SDL_SetRenderDrawColor(renderer, rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255);
                SDL_RenderClear(renderer);
                continue;
            }
            SDL_Texture* t = TextureOf(d.picture, d.colourKey);
            if (d.kind == ::Draw::Sprite) {
                SDL_SetTextureBlendMode(t, d.colourKey ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                // The texture is shared with Rotated calls, which may have left a lower alpha on
                // it; without this reset the plain sprite would be drawn see-through.
                SDL_SetTextureAlphaMod(t, 255);
                const SDL_Rect r{d.x, d.y, d.picture->width, d.picture->height};
                SDL_RenderCopy(renderer, t, nullptr, &r);
                continue;
            }
            if (d.alpha <= 0 || d.width <= 0 || d.height <= 0) continue;
            // Values above 255 are cut before the cast to Uint8, which would otherwise wrap: 256
            // would become 0 and the sprite would vanish.
            const int alpha = std::min(d.alpha, 255);
            SDL_SetTextureBlendMode(
                t, d.colourKey || alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha));
            // SDL wants the pivot relative to the target rectangle, so the rectangle is shifted
            // back by it: a width of 290 at x = 240 has its pivot at 145 and its left edge at 95.
            const int pivotX = static_cast<int>(std::floor(d.width * d.centreX));
            const int pivotY = static_cast<int>(std::floor(d.height * d.centreY));
            const SDL_Rect r{d.x - pivotX, d.y - pivotY, d.width, d.height};
            const SDL_Point centre{pivotX, pivotY};
            // Steps of 1/256 turn become degrees: 64 gives 90, and 11 gives about 15.5.
            SDL_RenderCopyEx(renderer, t, nullptr, &r, d.angle * (360.0 / 256.0), &centre,
                             SDL_FLIP_NONE);
        }
    }
    // SDL may queue render commands, so the flush makes the queued drawing happen within the time
    // being measured.
    void Finish() override { SDL_RenderFlush(renderer); }
};

struct PixmanDrawer : Drawer {
    Surface565 surface;
    pixman_image_t* target = nullptr;
    // The vector holds the converted pixels that the pixman image points into, so the two must
    // live together. A map never moves its entries, which keeps that pointer good as more pictures
    // are added.
    std::map<std::pair<const Surface565*, bool>, std::pair<pixman_image_t*, std::vector<uint32_t>>>
        images;
    std::map<int, pixman_image_t*> alphas;

    PixmanDrawer(int w, int h) {
        surface.Resize(w, h);
        // The image draws directly into surface.pixels, so the surface must not be resized
        // afterwards. Rows have to be a multiple of 4 bytes, which means an even width: 470 gives
        // 940.
        target = pixman_image_create_bits(
            PIXMAN_r5g6b5, w, h, reinterpret_cast<uint32_t*>(surface.pixels.data()), w * 2);
    }
    ~PixmanDrawer() override {
        for (auto& [key, image] : images) pixman_image_unref(image.first);
        for (auto& [a, image] : alphas) pixman_image_unref(image);
        pixman_image_unref(target);
    }
    const char* Name() const override { return "pixman"; }
    // Opaque pictures as r5g6b5; colour-keyed ones as a8r8g8b8 with black
    // made transparent.
    pixman_image_t* ImageOf(const Surface565* p, bool key) {
        auto& entry = images[{p, key}];
        if (entry.first) return entry.first;
        // A picture 145 wide has rows of 290 bytes, not a multiple of 4, so it takes the 32-bit
        // copy below even without a colour key. Even-width pictures without a key are used in
        // place.
        if (!key && p->width % 2 == 0) {  // pixman's rows are whole 32-bit words
            entry.first = pixman_image_create_bits(
                PIXMAN_r5g6b5, p->width, p->height,
                reinterpret_cast<uint32_t*>(const_cast<uint16_t*>(p->pixels.data())), p->width * 2);
            return entry.first;
        }
        entry.second.resize(p->pixels.size());
        // Only exact 0 becomes transparent, and only with the key; other pixels get full alpha.
        // The transparent value is 0 in all four channels because pixman expects colours already
        // multiplied by alpha.
        for (size_t i = 0; i < p->pixels.size(); ++i)
            entry.second[i] =
                key && p->pixels[i] == 0 ? 0 : 0xFF000000u | platform::From565(p->pixels[i]);
        entry.first = pixman_image_create_bits(PIXMAN_a8r8g8b8, p->width, p->height,
                                               entry.second.data(), p->width * 4);
        return entry.first;
    }
    pixman_image_t* AlphaOf(int alpha) {
        auto& a = alphas[alpha];
        if (!a) {
            // Multiplying by 257 stretches 8 bits over 16 exactly: 255 becomes 65535 and 60
            // becomes 15420. The colour can stay black since only the alpha of a mask is used.
            pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
            a = pixman_image_create_solid_fill(&colour);
        }
        return a;
    }
    void Draw(const std::vector<::Draw>& frame) override {
        for (const ::Draw& d : frame) {
            if (d.kind == ::Draw::Fill) {
                pixman_box32_t box{0, 0, surface.width, surface.height};
                const uint32_t rgb = platform::From565(d.colour);
                pixman_color_t colour{static_cast<uint16_t>((rgb >> 16) * 257),
                                      static_cast<uint16_t>(((rgb >> 8) & 255) * 257),
                                      static_cast<uint16_t>((rgb & 255) * 257), 0xFFFF};
                pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &colour, 1, &box);
                continue;
            }
            pixman_image_t* src = ImageOf(d.picture, d.colourKey);
            if (d.kind == ::Draw::Sprite) {
                // The image is cached and may still carry the transform of an earlier Rotated
                // call; null puts it back to plain copying.
                pixman_image_set_transform(src, nullptr);
                // OVER skips the transparent pixels of keyed pictures, while SRC copies opaque
                // ones without any blending.
                pixman_image_composite32(d.colourKey ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src, nullptr,
                                         target, 0, 0, 0, 0, d.x, d.y, d.picture->width,
                                         d.picture->height);
                continue;
            }
            if (d.alpha <= 0 || d.width <= 0 || d.height <= 0) continue;
            const int alpha = std::min(d.alpha, 255);
            const int a = ((d.angle % 256) + 256) % 256;
            const double c = std::cos(a * (2.0 * M_PI / 256.0)),
                         s = std::sin(a * (2.0 * M_PI / 256.0));
            const double px = std::floor(d.width * d.centreX) + 0.5;
            const double py = std::floor(d.height * d.centreY) + 0.5;
            // Picture pixels per drawn pixel: the 145 wide disc drawn 290 wide gives 0.5, so each
            // picture pixel is used for about two surface pixels across.
            const double sx = double(d.picture->width) / d.width;
            const double sy = double(d.picture->height) / d.height;
            // Surface point (X, Y), pixel centres at +0.5, to source point.
            const double ox = d.x + 0.5, oy = d.y + 0.5;
            // pixman asks where each target pixel comes from, so the matrix is the backward turn
            // followed by the scale. The third column makes the middle of surface pixel (d.x, d.y)
            // land on (sx * px, sy * py), the pivot in the picture.
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            t.matrix[0][0] = pixman_double_to_fixed(sx * c);
            t.matrix[0][1] = pixman_double_to_fixed(sx * s);
            t.matrix[0][2] = pixman_double_to_fixed(sx * (px - c * ox - s * oy));
            t.matrix[1][0] = pixman_double_to_fixed(-sy * s);
            t.matrix[1][1] = pixman_double_to_fixed(sy * c);
            t.matrix[1][2] = pixman_double_to_fixed(sy * (py + s * ox - c * oy));
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
            // Outside the picture the source then counts as transparent, so the corners of the box
            // around a turned picture leave the surface as it was.
            pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
            // The box of the turned picture on the surface.
            double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
            for (const double cu : {0.0, double(d.width)})
                for (const double cv : {0.0, double(d.height)}) {
                    // Here the turn runs forwards, from the drawn rectangle to the surface, to
                    // find how far its four corners spread.
                    const double u = cu - px, v = cv - py;
                    const double X = d.x + u * c - v * s, Y = d.y + u * s + v * c;
                    minX = std::min(minX, X), maxX = std::max(maxX, X);
                    minY = std::min(minY, Y), maxY = std::max(maxY, Y);
                }
            const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
            const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
            // The far sides get one extra pixel as a margin for rounding; what lies outside the
            // picture is transparent anyway.
            const int x1 = std::min(surface.width, static_cast<int>(std::ceil(maxX)) + 1);
            const int y1 = std::min(surface.height, static_cast<int>(std::ceil(maxY)) + 1);
            if (x0 >= x1 || y0 >= y1) continue;
            // Source and target start at the same x0, y0 because the transform takes surface
            // coordinates. Full alpha goes without a mask, which spares pixman the extra
            // multiplication.
            pixman_image_composite32(PIXMAN_OP_OVER, src, alpha < 255 ? AlphaOf(alpha) : nullptr,
                                     target, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        }
    }
};

// ---- the draw lists ----

Surface565 Noise(std::mt19937& random, int w, int h) {
    Surface565 s;
    s.Resize(w, h);
    // 0x0821 sets the lowest bit of red, green and blue, so no noise pixel can equal the colour
    // key by chance.
    for (auto& p : s.pixels) p = static_cast<uint16_t>(random() | 0x0821);  // never black
    return s;
}

// A round sprite: black (the colour key) outside its disc.
Surface565 Disc(std::mt19937& random, int w, int h) {
    Surface565 s = Noise(random, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured from pixel middles in units of the whole size, so the limit is 0.5 squared,
            // and unequal sides give an ellipse.
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            if (dx * dx + dy * dy > 0.25) s.pixels[static_cast<size_t>(y) * w + x] = 0;
        }
    return s;
}

DrawList Synthetic(std::vector<std::unique_ptr<Surface565>>& pictures) {
    // The fixed seed makes each run draw the same frame. Adding, removing or reordering calls of
    // random changes everything generated after them, so results would no longer compare with
    // earlier ones.
    std::mt19937 random(12);
    auto keep = [&pictures](Surface565 s) {
        // Each picture gets its own heap block, so the pointers in the frame stay good when the
        // vector grows.
        pictures.push_back(std::make_unique<Surface565>(std::move(s)));
        return pictures.back().get();
    };
    DrawList list;
    list.name = "synthetic";
    std::vector<Draw> frame;
    frame.push_back({Draw::Sprite, keep(Noise(random, 470, 470)), false, 0, 0});
    std::vector<const Surface565*> sprites;
    for (int i = 0; i < 8; ++i) {
        // Widths run from 56 to 119, and heights are 3/4, 4/4 or 5/4 of the width.
        const int size = 56 + static_cast<int>(random() % 64);
        sprites.push_back(
            keep(Disc(random, size, size * (3 + static_cast<int>(random() % 3)) / 4)));
    }
    for (int i = 0; i < 40; ++i) {
        Draw d{Draw::Sprite, sprites[random() % sprites.size()], true};
        // Positions run from -30 to 469, so some sprites are cut by the edges and the clipping is
        // exercised too.
        d.x = static_cast<int>(random() % 500) - 30;
        d.y = static_cast<int>(random() % 500) - 30;
        frame.push_back(d);
    }
    Draw big{Draw::Rotated, keep(Noise(random, 640, 480)), false, 235, 235, 640, 480, 11, 255};
    frame.push_back(big);
    // With the big picture before and the disc after, this makes the 60 Rotated calls.
    for (int i = 0; i < 58; ++i) {
        Draw d{Draw::Rotated, sprites[random() % sprites.size()], true};
        const double scale = 0.7 + (random() % 100) / 100.0;
        d.width = std::max(1, static_cast<int>(d.picture->width * scale));
        d.height = std::max(1, static_cast<int>(d.picture->height * scale));
        d.x = static_cast<int>(random() % 470);
        d.y = static_cast<int>(random() % 470);
        d.angle = static_cast<int>(random() % 256);
        // Every third one is opaque, 20 of the 58; the others get an alpha from 40 to 239.
        d.alpha = i % 3 == 0 ? 255 : 40 + static_cast<int>(random() % 200);
        frame.push_back(d);
    }
    Draw disc{Draw::Rotated, keep(Disc(random, 145, 145)), true, 240, 230, 290, 290, 0, 60};
    frame.push_back(disc);
    list.frames.push_back(frame);
    return list;
}

// Plays the replay through the program with --trace and keeps the busiest
// frames (most covered pixels) of the level's play and of its boss fight.
bool GameFrames(const std::string& replay, const std::string& options, int keep, DrawList& play,
                DrawList& boss, std::map<std::string, Surface565>& files) {
    const std::string command = std::string(OBRANA_EXE) + " --headless --nosound --data " +
                                OBRANA_BENCH_DATA + " --input " + replay + " " + options +
                                " --trace --dump-state /dev/stdout";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    // Follows one picture slot through the trace: a load only sets pending, and a restore makes it
    // current, so sprites drawn between the two still use the old picture.
    struct Slot {
        const Surface565* current = nullptr;
        const Surface565* pending = nullptr;
        bool transparent = false;
    };
    std::vector<Slot> slots[2];
    for (int l = 0; l < 2; ++l)
        for (const auto& s : platform::core.run.lists[l])
            slots[l].push_back({s.current.get(), nullptr, s.transparent});
    int width = 640, height = 480;
    struct Kept {
        long reach;
        std::vector<Draw> frame;
    };
    std::vector<Kept> kept[2];
    std::string line;
    char buffer[1 << 16];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        // fgets hands over at most one buffer at a time, so a longer line arrives in pieces and is
        // joined until its newline comes.
        if (line.back() != '\n') continue;
        // Parsing is told not to throw; a line that is not JSON comes back as discarded and is
        // skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        line.clear();
        if (j.is_discarded()) continue;
        std::vector<Draw> frame;
        for (const auto& call : j["calls"]) {
            const std::string what = call[0];
            if (what == "playArea") {
                width = call[3], height = call[4];
            } else if (what == "load") {
                const std::string name = call[3];
                auto it = files.find(name);
                if (it == files.end()) {
                    std::string error;
                    // The entry is made before loading, so a file that fails is reported once and
                    // stays an empty surface. Slots point into this map, whose entries do not
                    // move.
                    it = files.emplace(name, Surface565()).first;
                    const platform::Picture picture =
                        platform::LoadPictureFile(platform::ResolveDataPath(name), error);
                    if (picture)
                        it->second = *picture;
                    else
                        std::fprintf(stderr, "obrana_raster_bench: %s: %s\n", name.c_str(),
                                     error.c_str());
                }
                // The trace numbers the lists from 1, the array from 0.
                slots[int(call[1]) - 1][call[2]].pending = &it->second;
            } else if (what == "restore") {
                for (auto& list : slots)
                    for (auto& s : list)
                        if (s.pending) s.current = s.pending, s.pending = nullptr;
            } else if (what == "transparent") {
                slots[int(call[1]) - 1][call[2]].transparent = int(call[3]) != 0;
            } else if (what == "fill") {
                Draw d{Draw::Fill};
                d.colour = platform::To565(call[1]);
                frame.push_back(d);
            } else if (what == "sprite" || what == "rotated") {
                const Slot& s = slots[int(call[1]) - 1][call[2]];
                if (!s.current || s.current->width == 0) continue;
                Draw d{what == "sprite" ? Draw::Sprite : Draw::Rotated, s.current, s.transparent,
                       call[3], call[4]};
                if (d.kind == Draw::Rotated) {
                    d.width = call[5], d.height = call[6], d.angle = call[7], d.alpha = call[8];
                    d.centreX = call[9], d.centreY = call[10];
                }
                frame.push_back(d);
            }
        }
        // Checked only after the calls were followed, because loads and restores in frames left
        // out still decide what later frames draw.
        if (j.value("menuActive", 0) || j.value("introActive", 0) || width != 470) continue;
        // An attackTime of 0 marks the boss fight, index 1; a missing value counts as 1 and so as
        // play.
        const int which = j.value("attackTime", 1) == 0 ? 1 : 0;
        long reach = 0;
        for (const Draw& d : frame) reach += Reach(d, width, height);
        kept[which].push_back({reach, std::move(frame)});
        // Keep the busiest frames only.
        if (kept[which].size() > size_t(4 * keep)) {
            std::sort(kept[which].begin(), kept[which].end(),
                      [](const Kept& a, const Kept& b) { return a.reach > b.reach; });
            kept[which].resize(keep);
        }
    }
    pclose(pipe);
    DrawList* lists[2] = {&play, &boss};
    for (int w = 0; w < 2; ++w) {
        std::sort(kept[w].begin(), kept[w].end(),
                  [](const Kept& a, const Kept& b) { return a.reach > b.reach; });
        if (kept[w].size() > size_t(keep)) kept[w].resize(keep);
        for (Kept& k : kept[w]) {
            for (const Draw& d : k.frame) lists[w]->covered += Covered(d, width, height);
            lists[w]->frames.push_back(std::move(k.frame));
        }
    }
    // Both lists must have frames, even if the caller wants only one of them.
    return !play.frames.empty() && !boss.frames.empty();
}

// ---- measuring ----

// One round: the list drawn `times` times over; seconds of the thread's
// processor time a frame.
double Round(Drawer& drawer, const DrawList& list, long times) {
    const double start = bench::ThreadSeconds();
    for (long k = 0; k < times; ++k) {
        for (const auto& f : list.frames) drawer.Draw(f);
        drawer.Finish();
    }
    return (bench::ThreadSeconds() - start) / (times * list.frames.size());
}

// The medians over 15 rounds of the time of one frame of the list, ms. The
// drawers take turns round by round, so that what else the machine does
// weighs on all of them alike.
std::vector<double> MeasureMs(const std::vector<Drawer*>& drawers, const DrawList& list,
                              double seconds) {
    constexpr int kRounds = 15;
    std::vector<long> times;
    for (Drawer* d : drawers) {  // warm up, make the textures, and size a round
        // This untimed pass fills the drawer's caches, so that the sizing below does not mistake
        // conversion work for drawing.
        Round(*d, list, 1);
        long n = 1;
        // The count doubles until a round fills its share of the time: 3 seconds over 15 rounds
        // and 3 drawers is about 0.067 s. Round returns the time of one frame, so it is multiplied
        // back up.
        while (Round(*d, list, n) * n * list.frames.size() < seconds / kRounds / drawers.size())
            n *= 2;
        times.push_back(n);
    }
    std::vector<std::vector<double>> taken(drawers.size());
    for (int r = 0; r < kRounds; ++r)
        for (size_t i = 0; i < drawers.size(); ++i)
            taken[i].push_back(Round(*drawers[i], list, times[i]));
    std::vector<double> ms;
    for (auto& t : taken) ms.push_back(1000 * bench::Median(t));
    return ms;
}

void Report(const DrawList& list, double seconds) {
    const double covered = double(list.covered) / list.frames.size();
    std::printf("\n%s: %zu frame%s of %d x %d, %.2f M covered pixels a frame, %.0f calls a frame\n",
                list.name.c_str(), list.frames.size(), list.frames.size() == 1 ? "" : "s",
                list.width, list.height, covered / 1e6, [&list] {
                    double n = 0;
                    for (const auto& f : list.frames) n += f.size();
                    return n / list.frames.size();
                }());
    ObranaDrawer obrana(list.width, list.height);
    SdlDrawer sdl(list.width, list.height);
    PixmanDrawer pixman(list.width, list.height);
    // The order matters: the table below divides by ms[2], which has to be Obrana's own time.
    const std::vector<Drawer*> drawers = {&sdl, &pixman, &obrana};
    const std::vector<double> ms = MeasureMs(drawers, list, seconds);
    std::printf("  %-24s %10s %14s %12s\n", "drawer", "ms a frame", "ns a pixel", "Obrana is");
    for (int i = 0; i < 3; ++i)
        std::printf("  %-24s %10.4f %14.3f %11.2fx\n", drawers[i]->Name(), ms[i],
                    1e6 * ms[i] / covered, ms[i] / ms[2]);
}

}  // namespace

int main(int argc, char** argv) {
    const bool profile = argc > 2 && std::string(argv[1]) == "--profile";
    const double seconds = argc > 1 && !profile ? std::atof(argv[1]) : 3.0;
    if (!profile) bench::PinToOneCore("obrana_raster_bench");
    Options options;
    options.dataDir = OBRANA_BENCH_DATA;
    if (!StartPlatformForTests(RegisterAssets, options)) {
        std::fprintf(stderr, "obrana_raster_bench: %s\n", LastError().c_str());
        return 1;
    }
    // Owns the synthetic pictures, and so must live until the last drawing of that list.
    std::vector<std::unique_ptr<Surface565>> pictures;
    DrawList synthetic = Synthetic(pictures);
    for (const Draw& d : synthetic.frames[0]) synthetic.covered += Covered(d, 470, 470);
    const std::string profiled = profile && argc > 3 ? argv[3] : "synthetic";
    // A wrong name is turned down here, before the replay is run for nothing.
    if (profile && profiled != "synthetic" && profiled != "play" && profiled != "boss") {
        std::fprintf(stderr, "obrana_raster_bench: no list '%s': say synthetic, play or boss\n",
                     profiled.c_str());
        return 2;
    }
    if (!profile) Report(synthetic, seconds);

    std::map<std::string, Surface565> files;
    DrawList play, boss;
    play.name = "level 12, busiest frames of play";
    boss.name = "level 12, busiest frames of the boss fight";
    // Profiling the synthetic list skips the replay altogether, which keeps that work out of the
    // profile.
    if ((!profile || profiled != "synthetic") &&
        !GameFrames(std::string(OBRANA_REPLAYS) + "/boss-12.txt", "--frames 5970", 16, play, boss,
                    files)) {
        std::fprintf(stderr, "obrana_raster_bench: no frames from the replay boss-12.txt\n");
        return 1;
    }
    if (profile) {
        const DrawList& list = profiled == "play" ? play : profiled == "boss" ? boss : synthetic;
        ObranaDrawer obrana(list.width, list.height);
        const long times = std::atol(argv[2]);
        const double start = bench::ThreadSeconds();
        for (long n = times; n > 0; --n)
            for (const auto& f : list.frames) obrana.Draw(f);
        const double frames = double(times) * list.frames.size();
        // The floor of 1 avoids dividing by zero when the frame count is 0 or is not a number,
        // which atol turns into 0.
        std::fprintf(stderr, "%s: %.2f us a frame over %.0f frames\n", profiled.c_str(),
                     1e6 * (bench::ThreadSeconds() - start) / std::max(1.0, frames), frames);
        return 0;
    }
    Report(play, seconds);
    Report(boss, seconds);
    return 0;
}
