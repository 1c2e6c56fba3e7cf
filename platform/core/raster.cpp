// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

// On x86-64 the hottest loops are compiled twice, for every processor
// (SSE2) and for those with AVX2, and the program takes the one its
// processor runs, once; elsewhere (the browser's WebAssembly, arm64) there
// is the one.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define OBRANA_RASTER_AVX2 1
#include <immintrin.h>
#define OBRANA_AVX2_OR(base, avx2) (avx2)
#else
#define OBRANA_RASTER_AVX2 0
#define OBRANA_AVX2_OR(base, avx2) (base)
#endif

namespace platform {

namespace {

// The AVX2 form of a function where the processor has AVX2, else the form
// for every processor. The two draw the same pixels.
template <class F>
F* ChooseForProcessor(F* base, F* avx2) {
#if OBRANA_RASTER_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return avx2;
#endif
    (void)avx2;
    return base;
}

// Eight 16-bit pixels or channels side by side. GNU vector types become SSE2
// on x86-64 and WebAssembly SIMD (or plain scalar code) under emscripten,
// with the same results everywhere.
typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
constexpr int kLanes = 8;

inline Lanes Load(const uint16_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(uint16_t* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// x / 255, exact for 0 <= x <= 65025 (every 8-bit blend sum).
template <class T>
inline T Div255(T x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// std::floor and std::ceil without a library call (the sprite set-up
// takes several of each for every sprite, most of them a few pixels big).
inline double Floor(double v) {
    if (!(std::abs(v) < 4503599627370496.0)) return std::floor(v);  // 2^52 and above, NaN
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1 : t;
}
inline double Ceil(double v) {
    return -Floor(-v);
}

// One 565 pixel blended over another, channel by channel.
inline uint16_t Blend565(uint16_t s, uint16_t d, int alpha) {
    int inv = 255 - alpha;
    int r = (((s >> 11) & 31) * alpha + ((d >> 11) & 31) * inv) / 255;
    int g = (((s >> 5) & 63) * alpha + ((d >> 5) & 63) * inv) / 255;
    int b = ((s & 31) * alpha + (d & 31) * inv) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The same blend for eight pixels at once.
inline Lanes Blend565(Lanes s, Lanes d, uint16_t alpha, uint16_t inv) {
    Lanes r = Div255((s >> 11) * alpha + (d >> 11) * inv);
    Lanes g = Div255(((s >> 5) & 63) * alpha + ((d >> 5) & 63) * inv);
    Lanes b = Div255((s & 31) * alpha + (d & 31) * inv);
    return (r << 11) | (g << 5) | b;
}

// Sixteen 16-bit pixels side by side: one AVX2 register, or two SSE2 ones.
typedef uint16_t Lanes16 __attribute__((vector_size(32)));

// The blend of sixteen pixels at once, into out (by reference: a 32-byte
// vector is passed in memory without AVX and in a register with it).
__attribute__((always_inline)) inline void BlendLanes(Lanes16& out, const Lanes16& s,
                                                      const Lanes16& d, uint16_t alpha,
                                                      uint16_t inv) {
    const Lanes16 r = (s >> 11) * alpha + (d >> 11) * inv;
    const Lanes16 g = ((s >> 5) & 63) * alpha + ((d >> 5) & 63) * inv;
    const Lanes16 b = (s & 31) * alpha + (d & 31) * inv;
    // Each sum / 255 as Div255 has it.
    out = (((r + 1 + (r >> 8)) >> 8) << 11) | (((g + 1 + (g >> 8)) >> 8) << 5) |
          ((b + 1 + (b >> 8)) >> 8);
}

// Puts n sprite pixels onto a surface row: copied when opaque, blended
// otherwise, black ones skipped under the colour key; sixteen at a time, or
// eight in a row shorter than sixteen, one by one in one shorter than eight.
// The row's last group reaches back over pixels of the one before: it is
// worked out from the surface as it was, before the others, and stored last,
// so that those pixels get the same values again (and the processor never
// reads back a group it has just stored part of).
__attribute__((always_inline)) inline void PutSpanBody(uint16_t* d, const uint16_t* s, int n,
                                                       int alpha, bool colourKey) {
    if (alpha >= 255 && !colourKey) {
        std::memmove(d, s, static_cast<size_t>(n) * sizeof *d);
        return;
    }
    const uint16_t a = static_cast<uint16_t>(alpha), inv = static_cast<uint16_t>(255 - alpha);
    // Into out by reference: a 32-byte vector is passed in memory without AVX.
    auto Put16 = [&](Lanes16& out, int at) {
        Lanes16 p, old;
        std::memcpy(&p, s + at, sizeof p);
        std::memcpy(&old, d + at, sizeof old);
        const Lanes16 hole = reinterpret_cast<Lanes16>(p == 0);
        if (alpha >= 255) {
            out = p | (old & hole);
            return;
        }
        BlendLanes(out, p, old, a, inv);
        if (colourKey) out = (out & ~hole) | (old & hole);
    };
    auto Put8 = [&](int at) {
        const Lanes p = Load(s + at), old = Load(d + at);
        const Lanes hole = reinterpret_cast<Lanes>(p == 0);
        if (alpha >= 255) return p | (old & hole);
        const Lanes out = Blend565(p, old, a, inv);
        return colourKey ? (out & ~hole) | (old & hole) : out;
    };
    if (n >= 16) {
        Lanes16 last, out;
        Put16(last, n - 16);
        for (int i = 0; i + 16 < n; i += 16) {
            Put16(out, i);
            std::memcpy(d + i, &out, sizeof out);
        }
        std::memcpy(d + n - 16, &last, sizeof last);
    } else if (n >= kLanes) {
        const Lanes first = Put8(0), last = Put8(n - kLanes);
        Store(d, first);
        Store(d + n - kLanes, last);
    } else {
        for (int i = 0; i < n; ++i)
            if (!colourKey || s[i] != 0) d[i] = alpha >= 255 ? s[i] : Blend565(s[i], d[i], alpha);
    }
}

// Cosine and sine of each angle in 256ths of a turn; the quarter turns are
// exact so that turned sprites land on whole pixels.
struct Turn {
    double c, s;
};

const Turn& TurnOf(int angle) {
    static const std::array<Turn, 256> turns = [] {
        std::array<Turn, 256> t;
        for (int a = 0; a < 256; ++a) {
            const double r = a * (2.0 * M_PI / 256.0);
            t[a] = {std::cos(r), std::sin(r)};
        }
        t[0] = {1, 0};
        t[64] = {0, 1};
        t[128] = {-1, 0};
        t[192] = {0, -1};
        return t;
    }();
    return turns[((angle % 256) + 256) % 256];
}

// The longest row drawn through the stack buffers below; wider boxes take
// the plain per-pixel path.
constexpr int kMaxRun = 2048;

// One BlitRotated call with everything worked out that every path needs.
//
// A surface point (dx, dy) is turned back into the drawn picture as
//   u = rx * c + ry * s + px,  v = -rx * s + ry * c + py
// with rx = dx - x, ry = dy - y; it is inside when 0 <= u < width and
// 0 <= v < height, and then shows the source pixel
//   (min(srcW - 1, int(u * scaleX)), min(srcH - 1, int(v * scaleY))).
// Every path below draws the pixels of this rule.
struct Job {
    Surface565& dst;
    const Surface565& src;
    int x, y, width, height, alpha;
    bool colourKey;
    double c, s;              // cosine and sine of the angle
    double px, py;            // pivot in the drawn picture
    double scaleX, scaleY;    // source pixels to a drawn pixel
    int x0, y0, x1, y1;       // the surface box that can be touched
    int lastColumn, lastRow;  // of the source picture

    int Column(double u) const { return std::min(lastColumn, static_cast<int>(u * scaleX)); }
    int Row(double v) const { return std::min(lastRow, static_cast<int>(v * scaleY)); }
    uint16_t* SurfaceRow(int dy) const { return &dst.pixels[static_cast<size_t>(dy) * dst.width]; }
};

#if OBRANA_RASTER_AVX2
#define OBRANA_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// The bytes (alpha, 255 - alpha) in every 16-bit lane, as BlendAvx2 takes
// them.
OBRANA_AVX2_INLINE __m256i WeightsAvx2(int alpha) {
    return _mm256_set1_epi16(static_cast<int16_t>(alpha | (255 - alpha) << 8));
}

// What BlendAvx2 takes besides the pixels: the weights, its masks and the
// divisor, made once for a sprite (left to itself the compiler builds them
// again for every row).
struct BlendTerms {
    __m256i weights, m63, m31, high5, high6, divisor;
};

OBRANA_AVX2_INLINE BlendTerms BlendTermsAvx2(int alpha) {
    BlendTerms t{WeightsAvx2(alpha),        _mm256_set1_epi16(63),
                 _mm256_set1_epi16(31),     _mm256_set1_epi16(0x1F00),
                 _mm256_set1_epi16(0x3F00), _mm256_set1_epi16(-32639)};  // 0x8081
    // Their values hidden from the compiler, so that it keeps them rather
    // than making them again.
    asm("" : "+x"(t.m63), "+x"(t.m31), "+x"(t.high5), "+x"(t.high6), "+x"(t.divisor));
    return t;
}

// Sixteen sprite pixels p blended over the surface's old as Blend565 does:
// each channel of the sprite pixel and of the surface's side by side as two
// bytes, multiplied by the alpha and 255 - alpha of weights and summed in one
// instruction (no sum reaches 2^15, where it would saturate), then divided
// by 255 as Div255: the high half of x * 0x8081, shifted by 7.
OBRANA_AVX2_INLINE __m256i BlendAvx2(__m256i p, __m256i old, const BlendTerms& t) {
    const __m256i weights = t.weights, m63 = t.m63, m31 = t.m31, high5 = t.high5, high6 = t.high6;
    auto By255 = [&t](__m256i x) __attribute__((always_inline, target("avx2"))) {
        return _mm256_srli_epi16(_mm256_mulhi_epu16(x, t.divisor), 7);
    };
    const __m256i r = _mm256_maddubs_epi16(
        weights, _mm256_or_si256(_mm256_srli_epi16(p, 11),
                                 _mm256_and_si256(_mm256_srli_epi16(old, 3), high5)));
    const __m256i g = _mm256_maddubs_epi16(
        weights, _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 5), m63),
                                 _mm256_and_si256(_mm256_slli_epi16(old, 3), high6)));
    const __m256i b = _mm256_maddubs_epi16(
        weights, _mm256_or_si256(_mm256_and_si256(p, m31),
                                 _mm256_and_si256(_mm256_slli_epi16(old, 8), high5)));
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(By255(r), 11), _mm256_slli_epi16(By255(g), 5)), By255(b));
}

// The blend of sixteen pixels from d and s on as PutSpanBody does it.
OBRANA_AVX2_INLINE __m256i BlendSixteen(const uint16_t* d, const uint16_t* s,
                                        const BlendTerms& terms, bool colourKey) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i put = BlendAvx2(p, old, terms);
    if (!colourKey) return put;
    return _mm256_blendv_epi8(put, old, _mm256_cmpeq_epi16(p, _mm256_setzero_si256()));
}

// PutSpanBody with AVX2: the blend sixteen pixels at a time as BlendAvx2.
__attribute__((target("avx2"))) void PutSpanAvx2(uint16_t* d, const uint16_t* s, int n, int alpha,
                                                 bool colourKey) {
    if (alpha >= 255 || n < 16) {
        PutSpanBody(d, s, n, alpha, colourKey);
        return;
    }
    const BlendTerms terms = BlendTermsAvx2(alpha);
    const __m256i last = BlendSixteen(d + n - 16, s + n - 16, terms, colourKey);
    for (int i = 0; i + 16 < n; i += 16) {
        if (colourKey) {  // all black: nothing drawn
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            if (_mm256_testz_si256(p, p)) continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            BlendSixteen(d + i, s + i, terms, colourKey));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 16), last);
}

// to[0..7] = from[index[0..7]], put together in one vector by plain loads
// (hardware gathers are slower).
OBRANA_AVX2_INLINE void FetchEightAvx2(uint16_t* to, const uint16_t* from, const int* k) {
    __m128i a = _mm_cvtsi32_si128(from[k[0]]);
    a = _mm_insert_epi16(a, from[k[1]], 1);
    a = _mm_insert_epi16(a, from[k[2]], 2);
    a = _mm_insert_epi16(a, from[k[3]], 3);
    a = _mm_insert_epi16(a, from[k[4]], 4);
    a = _mm_insert_epi16(a, from[k[5]], 5);
    a = _mm_insert_epi16(a, from[k[6]], 6);
    a = _mm_insert_epi16(a, from[k[7]], 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
}

// to[i] = from[index[i]] for i < n, eight at a time; the last few as eight
// again, reaching back over ones already fetched.
__attribute__((target("avx2"))) void FetchAvx2(uint16_t* to, const uint16_t* from, const int* index,
                                               int n) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) to[i] = from[index[i]];
        return;
    }
    for (int i = 0; i + 8 < n; i += 8) FetchEightAvx2(to + i, from, index + i);
    FetchEightAvx2(to + n - 8, from, index + n - 8);
}
#endif

// A span put by one code path: PutSpanAvx2 is inlined into the AVX2 paths
// that call this (they are flattened), PutSpanBody into the others.
template <bool kAvx2>
__attribute__((always_inline)) inline void PutSpan(uint16_t* d, const uint16_t* s, int n, int alpha,
                                                   bool colourKey) {
#if OBRANA_RASTER_AVX2
    if (kAvx2) {
        PutSpanAvx2(d, s, n, alpha, colourKey);
        return;
    }
#endif
    PutSpanBody(d, s, n, alpha, colourKey);
}

// src with its top-left at (x, y), clipped, row by row as PutSpan puts
// spans, the rows stepped by their pitches.
template <bool kAvx2>
__attribute__((always_inline)) inline void BlitBody(Surface565& dst, const Surface565& src, int x,
                                                    int y, int alpha, bool colourKey) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width, x + src.width), y1 = std::min(dst.height, y + src.height);
    if (x0 >= x1 || y0 >= y1) return;
    // An opaque picture as wide as the surface, on it at x = 0 (the play
    // area's backdrop): its rows follow one another in both, so one copy.
    if (alpha >= 255 && !colourKey && x == 0 && src.width == dst.width) {
        std::memmove(&dst.pixels[static_cast<size_t>(y0) * dst.width],
                     &src.pixels[static_cast<size_t>(y0 - y) * src.width],
                     static_cast<size_t>(y1 - y0) * dst.width * sizeof(uint16_t));
        return;
    }
    uint16_t* to = &dst.pixels[static_cast<size_t>(y0) * dst.width + x0];
    const uint16_t* from = &src.pixels[static_cast<size_t>(y0 - y) * src.width + (x0 - x)];
    const size_t toPitch = static_cast<size_t>(dst.width);
    const size_t fromPitch = static_cast<size_t>(src.width);
    for (int dy = y0; dy < y1; ++dy, to += toPitch, from += fromPitch)
        PutSpan<kAvx2>(to, from, x1 - x0, alpha, colourKey);
}

// Unturned, half turned or quarter turned: c and s are 0 or +-1, so one of
// u and v depends on the surface column alone and the other on the surface
// row alone. Each is mapped to its source column or row once, in the same
// double arithmetic as the rule.
template <bool kAvx2>
__attribute__((always_inline)) inline void DrawAxisAlignedBody(const Job& job) {
    // The job's fields, and the pictures' below, are read once, from copies
    // that nothing else can reach: as far as the compiler knows, the rows'
    // copies could write over the caller's, which would then be read again
    // row by row.
    const Job j = job;
    // Unturned at natural size, surface pixel (dx, dy) shows the picture's
    // (dx - x + F, dy - y + G), where F and G are the whole parts of the
    // pivot (px and py are each a whole number and a half): the picture goes
    // on as a blit with its top-left at (x - F, y - G).
    if (j.c == 1 && j.s == 0 && j.scaleX == 1 && j.scaleY == 1) {
        BlitBody<kAvx2>(j.dst, j.src, j.x - static_cast<int>(j.px - 0.5),
                        j.y - static_cast<int>(j.py - 0.5), j.alpha, j.colourKey);
        return;
    }
    const bool swapped = j.s != 0;  // a quarter turn: surface columns walk source rows
    const int stride = j.src.width;
    // Along a surface row u (or, a quarter turned, v) runs straight by whole
    // pixels, so the surface columns inside the picture are one unbroken
    // range: its ends are estimated a pixel or two wide, then settled by the
    // rule's own test.
    const double k = swapped ? -j.s : j.c;  // +-1
    const double at = swapped ? j.py : j.px;
    const double extent = swapped ? j.height : j.width;
    auto Along = [&](int dx) { return static_cast<double>(dx - j.x) * k + at; };
    auto Inside = [&](int dx) {
        const double w = Along(dx);
        return !(w < 0 || w >= extent);
    };
    const double e0 = j.x - at * k, e1 = j.x + (extent - at) * k;
    const double low = std::clamp(std::min(e0, e1), j.x0 - 2.0, j.x1 + 2.0);
    const double high = std::clamp(std::max(e0, e1), j.x0 - 2.0, j.x1 + 2.0);
    int first = std::max(j.x0, static_cast<int>(Floor(low)) - 1);
    int last = std::min(j.x1, static_cast<int>(Ceil(high)) + 2);
    while (first < last && !Inside(first)) ++first;
    while (last > first && !Inside(last - 1)) --last;
    if (first >= last) return;
    const int n = last - first;
    int columns[kMaxRun];  // per surface column: source column, or source row * stride
    if (!swapped)
        for (int i = 0; i < n; ++i) columns[i] = j.Column(Along(first + i));
    else
        for (int i = 0; i < n; ++i) columns[i] = j.Row(Along(first + i)) * stride;
    // At natural width and unturned the source row is read straight through.
    bool straight = !swapped;
    for (int i = 1; i < n && straight; ++i) straight = columns[i] == columns[0] + i;
    auto Fetch = [&](uint16_t* to, const uint16_t* from) {
#if OBRANA_RASTER_AVX2
        if (kAvx2) {
            FetchAvx2(to, from, columns, n);
            return;
        }
#endif
        for (int i = 0; i < n; ++i) to[i] = from[columns[i]];
    };
    uint16_t texels[kMaxRun];
    // An enlarged picture shows each source row on several surface rows in
    // turn: the row's pixels are fetched once.
    const uint16_t* fetched = nullptr;  // the source row of texels (or of copied)
    const uint16_t* copied = nullptr;   // the surface row it was copied to
    const uint16_t* const source = j.src.pixels.data();
    uint16_t* const surface = j.dst.pixels.data() + first;
    const size_t pitch = static_cast<size_t>(j.dst.width);
    for (int dy = j.y0; dy < j.y1; ++dy) {
        const double ry = dy - j.y;
        const uint16_t* from;
        if (!swapped) {
            const double v = ry * j.c + j.py;
            if (v < 0 || v >= j.height) continue;
            from = source + static_cast<size_t>(j.Row(v)) * stride;
        } else {
            const double u = ry * j.s + j.px;
            if (u < 0 || u >= j.width) continue;
            from = source + j.Column(u);
        }
        uint16_t* row = surface + static_cast<size_t>(dy) * pitch;
        if (straight) {
            PutSpan<kAvx2>(row, from + columns[0], n, j.alpha, j.colourKey);
        } else if (j.alpha >= 255 && !j.colourKey) {
            if (from == fetched) {
                std::memcpy(row, copied, static_cast<size_t>(n) * sizeof *row);
            } else {
                Fetch(row, from);
                fetched = from, copied = row;
            }
        } else {
            if (from != fetched) {
                Fetch(texels, from);
                fetched = from;
            }
            PutSpan<kAvx2>(row, texels, n, j.alpha, j.colourKey);
        }
    }
}

void DrawAxisAlignedBase(const Job& j) {
    DrawAxisAlignedBody<false>(j);
}

#if OBRANA_RASTER_AVX2
__attribute__((target("avx2"), flatten)) void DrawAxisAlignedAvx2(const Job& j) {
    DrawAxisAlignedBody<true>(j);
}
#endif

// The range lo <= r < hi of r for which 0 <= a + r * k < limit, widened by a
// pixel on each side so that rounding never loses a pixel: the exact test of
// the rule still decides each one.
void SpanOf(double a, double k, double limit, double& lo, double& hi) {
    if (k == 0) {
        if (a < 0 || a >= limit) lo = 1, hi = 0;
        return;
    }
    double r0 = (0 - a) / k, r1 = (limit - a) / k;
    if (r0 > r1) std::swap(r0, r1);
    lo = std::max(lo, r0 - 1);
    hi = std::min(hi, r1 + 1);
}

// The rule itself for one surface row, pixel by pixel in doubles.
void PlainRow(const Job& j, int dy) {
    const double ry = dy - j.y;
    double lo = j.x0 - j.x, hi = j.x1 - j.x;
    SpanOf(ry * j.s + j.px, j.c, j.width, lo, hi);
    SpanOf(ry * j.c + j.py, -j.s, j.height, lo, hi);
    if (lo >= hi) return;
    const int from = std::max(j.x0, j.x + static_cast<int>(Floor(lo)));
    const int to = std::min(j.x1, j.x + static_cast<int>(Ceil(hi)) + 1);
    uint16_t* row = j.SurfaceRow(dy);
    for (int dx = from; dx < to; ++dx) {
        const double rx = dx - j.x;
        const double u = rx * j.c + ry * j.s + j.px, v = -rx * j.s + ry * j.c + j.py;
        if (u < 0 || v < 0 || u >= j.width || v >= j.height) continue;
        const uint16_t p = j.src.At(j.Column(u), j.Row(v));
        if (j.colourKey && p == 0) continue;
        row[dx] = j.alpha >= 255 ? p : Blend565(p, row[dx], j.alpha);
    }
}

// The source pixel of a surface point by the rule in doubles, or -1 where
// the point is outside the picture.
__attribute__((noinline)) int PlainTexel(const Job& j, double rx, double ry) {
    const double u = rx * j.c + ry * j.s + j.px, v = -rx * j.s + ry * j.c + j.py;
    if (u < 0 || v < 0 || u >= j.width || v >= j.height) return -1;
    return j.src.At(j.Column(u), j.Row(v));
}

// Source coordinates in fixed point with 40 fraction bits, stepped from
// pixel to pixel along a row and from row to row. Over 2048 steps each way
// they stay within 2^-28 of a source pixel of the rule's doubles, so they
// pick the same source pixel except where the doubles lie within that of a
// pixel edge. A stepped coordinate within kNearEdge (2^-20) of an edge is
// therefore worked out again in doubles: the pictures come out exactly as
// the rule draws them. (Edges met exactly do happen: at turns by odd
// multiples of 45 degrees some pixels land exactly on a source pixel's edge.)
//
// The coordinates are kept kNearEdge above their value, so a pixel is near
// an edge when bits 21 to 39 of either are all 0, and otherwise its source
// pixel is the whole part of the raised value.
constexpr int kFraction = 40;
constexpr double kFixedOne = 1099511627776.0;  // 2^40
constexpr int64_t kNearEdge = int64_t{1} << (kFraction - 20);
constexpr int64_t kEdgeBits = ((int64_t{1} << kFraction) - 1) & ~(2 * kNearEdge - 1);
// Source coordinates within this reach keep every value in 62 bits.
constexpr double kFixedReach = 1 << 20;

inline int64_t ToFixed(double v) {
    return static_cast<int64_t>(Floor(v * kFixedOne + 0.5));
}
inline int NearEdge(int64_t raised) {  // 1 or 0, to be or-ed without a branch
    return (raised & kEdgeBits) == 0;
}

// Narrows [lo, hi) to the steps i with 0 <= start + i * step < limit (an
// unbroken run of steps). The ends are estimated in doubles, through the
// step's reciprocal, then settled exactly.
__attribute__((always_inline)) inline void Within(int64_t start, int64_t step, double inverse,
                                                  int64_t limit, int64_t& lo, int64_t& hi) {
    auto in = [=](int64_t i) { return static_cast<uint64_t>(start + i * step) < uint64_t(limit); };
    if (step == 0) {
        if (!in(0)) hi = lo;
        return;
    }
    const double a = -static_cast<double>(start) * inverse;
    const double b = static_cast<double>(limit - start) * inverse;
    // Whole numbers at most two below and above, within [lo, hi].
    const double low = static_cast<double>(lo), high = static_cast<double>(hi);
    const double from = std::clamp(std::min(a, b) - 2, low, high);
    const double to = std::clamp(std::max(a, b) + 2, low, high);
    lo = static_cast<int64_t>(from);
    hi = static_cast<int64_t>(to);
    while (lo < hi && !in(lo)) ++lo;
    while (hi > lo && !in(hi - 1)) --hi;
}

#if OBRANA_RASTER_AVX2  // only the AVX2 rows use it
// The lesser and the greater of two doubles, each one comparison without a
// branch (std::min and std::max of doubles are not always compiled so).
inline double Min(double p, double q) {
    return q < p ? q : p;
}
inline double Max(double p, double q) {
    return p < q ? q : p;
}

// Within without its loops: the estimates of the ends, floored, are at most
// two steps before the first step inside and around the last one, so two
// tests at each end settle them. The estimates are clamped to a step or two
// around [0, columns), where every value stays in 62 bits.
__attribute__((always_inline)) inline void WithinTwice(int64_t start, int64_t step, double inverse,
                                                       int64_t limit, int columns, int64_t& lo,
                                                       int64_t& hi) {
    auto in = [=](int64_t i) { return static_cast<uint64_t>(start + i * step) < uint64_t(limit); };
    if (step == 0) {
        if (!in(0)) hi = lo;
        return;
    }
    const double a = -static_cast<double>(start) * inverse;
    const double b = static_cast<double>(limit - start) * inverse;
    const double most = columns;
    // Clamped first, floored as the truncation of a number raised above 0.
    int64_t first = static_cast<int64_t>(Max(-2.0, Min(Min(a, b), most)) + 3) - 3;
    int64_t end = static_cast<int64_t>(Max(-2.0, Min(Max(a, b), most)) + 3) - 1;
    // The two tests at each end side by side: one step in when the end is
    // out, two when the next one is out too.
    const int64_t atFirst = start + first * step, atLast = start + (end - 1) * step;
    const bool first0 = static_cast<uint64_t>(atFirst) < uint64_t(limit);
    const bool first1 = static_cast<uint64_t>(atFirst + step) < uint64_t(limit);
    const bool last0 = static_cast<uint64_t>(atLast) < uint64_t(limit);
    const bool last1 = static_cast<uint64_t>(atLast - step) < uint64_t(limit);
    first += !first0 + (!first0 & !first1);
    end -= !last0 + (!last0 & !last1);
    lo = lo < first ? first : lo;
    hi = end < hi ? end : hi;
}

// WithinTwice without its tests where they are not needed. Where an exact
// end, -start / step or (limit - start) / step, lies in or near [0, columns],
// its estimate is within 2^-39 of it (four roundings of at most 2^-53 each,
// of the start, the step, its reciprocal and the product, of a number below
// 2^12); an estimate more than 2^-30 from a whole number then has the same
// ceiling as the exact end, and the run is the steps from the ceiling of the
// lower end up to that of the upper one. An end clamped to half a step
// outside [0, columns] gives the same run as it would unclamped.
// The rare rows with an end that close to a whole number go by WithinTwice.
__attribute__((target("avx2"), always_inline)) inline void WithinOnce(int64_t start, int64_t step,
                                                                      double inverse, int64_t limit,
                                                                      int columns, int64_t& lo,
                                                                      int64_t& hi) {
    if (step == 0) {
        WithinTwice(start, step, inverse, limit, columns, lo, hi);
        return;
    }
    const double a = -static_cast<double>(start) * inverse;
    const double b = static_cast<double>(limit - start) * inverse;
    const double top = columns + 0.5;
    auto Up = [](double v) __attribute__((always_inline, target("avx2"))) {  // the ceiling
        const __m128d w = _mm_set_sd(v);
        return _mm_cvtsd_f64(_mm_round_sd(w, w, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    };
    const double from = Max(-0.5, Min(Min(a, b), top)), to = Max(-0.5, Min(Max(a, b), top));
    const double first = Up(from), end = Up(to);
    constexpr double kTie = 1.0 / (1 << 30);
    const double up = first - from, down = end - to;  // each in [0, 1)
    if (__builtin_expect(!(Min(up, down) > kTie && Max(up, down) < 1 - kTie), 0)) {
        WithinTwice(start, step, inverse, limit, columns, lo, hi);
        return;
    }
    const int64_t f = static_cast<int64_t>(first), e = static_cast<int64_t>(end);
    lo = lo < f ? f : lo;
    hi = e < hi ? e : hi;
}
#endif

// What a run of stepped source pixels does on the surface: copied, copied
// where not black, or blended (and then, with the colour key, not where
// black).
enum class Run { Copy, Key, Blend };

// Eight pixels at a time the coordinates go as 32-bit numbers with 21
// fraction bits, cut from the 40-bit ones at the start of the run and
// stepped by a rounded step: over a run of 2048 they stay within 2^-11 of a
// pixel of the 40-bit ones, so they are raised by 2^-10 and a pixel within
// 2^-10 of an edge goes by the 40-bit coordinates. Source pictures of up to
// 1023 pixels a side fit.
typedef int32_t Octet __attribute__((vector_size(32)));
constexpr int kShortFraction = 21;
constexpr int kShortDrop = kFraction - kShortFraction;
constexpr int32_t kShortNear = 1 << (kShortFraction - 10);
constexpr int32_t kShortEdgeBits = ((1 << kShortFraction) - 1) & ~(2 * kShortNear - 1);
constexpr int kShortSide = 1023;

inline int32_t ToShort(int64_t raised, int32_t near = kShortNear) {
    return static_cast<int32_t>((raised - kNearEdge + (int64_t{near} << kShortDrop)) >> kShortDrop);
}
inline int32_t ShortStep(int64_t step) {
    return static_cast<int32_t>((step + (int64_t{1} << (kShortDrop - 1))) >> kShortDrop);
}

// One surface pixel of a run given its source pixel p (or -1: the rule
// leaves it out).
template <Run kRun>
inline void PutOne(uint16_t& d, int p, const Job& j) {
    if (p < 0) return;
    if (kRun == Run::Copy)
        d = static_cast<uint16_t>(p);
    else if (kRun == Run::Key)
        d = p ? static_cast<uint16_t>(p) : d;
    else if (!j.colourKey || p != 0)
        d = Blend565(static_cast<uint16_t>(p), d, j.alpha);
}

// n surface pixels from out on (room pixels to the surface row's end), their
// source pixels stepped from the raised
// (tu, tv), each fetched, tested against the key and blended in one go, eight
// at a time. A pixel whose coordinates come near a source pixel's edge is
// taken as if it were not and settled by the rule afterwards, lane by lane.
template <Run kRun>
__attribute__((always_inline)) inline void StepRun(uint16_t* out, int n, int room, int64_t tu,
                                                   int64_t tv, int64_t stepU, int64_t stepV,
                                                   const Job& j, double rx, double ry) {
    const uint16_t* pixels = j.src.pixels.data();
    const int64_t stride = j.src.width;
    const uint16_t alpha = static_cast<uint16_t>(j.alpha), inv = static_cast<uint16_t>(255 - alpha);
    // Pixel i's source pixel by the 40-bit coordinates, or by the rule where
    // they are near an edge (-1: outside).
    auto Texel = [&](int i) {
        const int64_t u = tu + i * stepU, v = tv + i * stepV;
        if (__builtin_expect(NearEdge(u) | NearEdge(v), 0)) return PlainTexel(j, rx + i, ry);
        return static_cast<int>(pixels[(v >> kFraction) * stride + (u >> kFraction)]);
    };
    int i = 0;
    if (j.src.width <= kShortSide && j.src.height <= kShortSide) {
        const int32_t su = ShortStep(stepU), sv = ShortStep(stepV);
        const Octet iota = {0, 1, 2, 3, 4, 5, 6, 7};
        Octet u8 = iota * su + ToShort(tu), v8 = iota * sv + ToShort(tv);
        const Octet su8 = Octet{} + 8 * su, sv8 = Octet{} + 8 * sv;
        // A row's last few pixels go as eight too where the surface row has
        // room: the lanes past the run's end are put back as they were.
        const int groups = room >= n + 7 ? n : n - n % 8;
        for (; i < groups; i += 8, u8 += su8, v8 += sv8) {
            const Octet inRun = iota < n - i;
            const Octet near =
                (((u8 & kShortEdgeBits) == 0) | ((v8 & kShortEdgeBits) == 0)) & inRun;
            // Near an edge, or past the run, the index may lie outside the
            // picture: the first pixel stands in, until the rule settles a
            // near lane.
            const Octet index =
                ((v8 >> kShortFraction) * static_cast<int32_t>(stride) + (u8 >> kShortFraction)) &
                ~near & inRun;
            const Lanes p = {pixels[index[0]], pixels[index[1]], pixels[index[2]],
                             pixels[index[3]], pixels[index[4]], pixels[index[5]],
                             pixels[index[6]], pixels[index[7]]};
            uint16_t* o = out + i;
            const Lanes old = Load(o);
            Lanes put;
            if (kRun == Run::Copy) {
                put = p;
            } else if (kRun == Run::Key) {
                put = p | (old & reinterpret_cast<Lanes>(p == 0));
            } else {
                put = Blend565(p, old, alpha, inv);
                if (j.colourKey) {
                    const Lanes hole = reinterpret_cast<Lanes>(p == 0);
                    put = (put & ~hole) | (old & hole);
                }
            }
            const Lanes keep = __builtin_convertvector(~inRun, Lanes);
            Store(o, (put & ~keep) | (old & keep));
            uint64_t any[4];
            std::memcpy(any, &near, sizeof any);
            if (__builtin_expect((any[0] | any[1] | any[2] | any[3]) != 0, 0))
                for (int k = 0; k < 8; ++k)
                    if (near[k]) {
                        o[k] = old[k];
                        PutOne<kRun>(o[k], Texel(i + k), j);
                    }
        }
        i = std::min(i, n);
    }
    for (; i < n; ++i) PutOne<kRun>(out[i], Texel(i), j);
}

// Any other angle: along a row u and v are straight lines, stepped in fixed
// point, and the row is cut to the pixels whose stepped coordinates fall
// inside the source picture or near its edges.
struct Turned {
    int64_t stepU, stepV;        // per surface column
    int64_t rowStepU, rowStepV;  // per surface row
    int64_t limitU, limitV;
    double inverseU, inverseV;
    int64_t u, v;  // the raised coordinates of the box's top-left pixel
    int columns;
};

// The steps of a turned sprite; false when the coordinates reach too far for
// the fixed point (the caller then tests pixel by pixel).
bool TurnedOf(const Job& j, Turned& t) {
    const double reachX = std::max(std::abs(j.x0 - j.x), std::abs(j.x1 - j.x));
    const double reachY = std::max(std::abs(j.y0 - j.y), std::abs(j.y1 - j.y));
    if ((reachX + reachY + j.px) * j.scaleX >= kFixedReach ||
        (reachX + reachY + j.py) * j.scaleY >= kFixedReach || j.x1 - j.x0 > kMaxRun ||
        j.y1 - j.y0 > kMaxRun)
        return false;
    t.stepU = ToFixed(j.c * j.scaleX), t.stepV = ToFixed(-j.s * j.scaleY);
    t.rowStepU = ToFixed(j.s * j.scaleX), t.rowStepV = ToFixed(j.c * j.scaleY);
    t.limitU = (static_cast<int64_t>(j.src.width) << kFraction) + 2 * kNearEdge;
    t.limitV = (static_cast<int64_t>(j.src.height) << kFraction) + 2 * kNearEdge;
    t.inverseU = t.stepU ? 1.0 / static_cast<double>(t.stepU) : 0;
    t.inverseV = t.stepV ? 1.0 / static_cast<double>(t.stepV) : 0;
    t.columns = j.x1 - j.x0;
    const double rx0 = j.x0 - j.x, ry0 = j.y0 - j.y;
    t.u = ToFixed((rx0 * j.c + ry0 * j.s + j.px) * j.scaleX) + kNearEdge;
    t.v = ToFixed((-rx0 * j.s + ry0 * j.c + j.py) * j.scaleY) + kNearEdge;
    return true;
}

// Row by row: the run of each row, stepped by StepRun.
template <Run kRun>
__attribute__((always_inline)) inline void StepRows(const Job& j, const Turned& t) {
    int64_t u = t.u, v = t.v;
    for (int dy = j.y0; dy < j.y1; ++dy, u += t.rowStepU, v += t.rowStepV) {
        int64_t lo = 0, hi = t.columns;
        Within(u, t.stepU, t.inverseU, t.limitU, lo, hi);
        Within(v, t.stepV, t.inverseV, t.limitV, lo, hi);
        if (lo >= hi) continue;
        const int n = static_cast<int>(hi - lo);
        const int64_t tu = u + lo * t.stepU, tv = v + lo * t.stepV;
        const double rx = j.x0 - j.x + static_cast<double>(lo), ry = dy - j.y;
        uint16_t* row = j.SurfaceRow(dy) + j.x0 + lo;
        const int room = j.dst.width - j.x0 - static_cast<int>(lo);  // pixels from row on
        StepRun<kRun>(row, n, room, tu, tv, t.stepU, t.stepV, j, rx, ry);
    }
}

// A turned sprite by the row stepper `Rows` of one code path, with the
// kind of run its alpha and colour key ask for.
template <class Rows>
__attribute__((always_inline)) inline bool DrawTurnedBy(const Job& j) {
    Turned t;
    if (!TurnedOf(j, t)) return false;
    if (j.alpha < 255)
        Rows::template Step<Run::Blend>(j, t);
    else if (j.colourKey)
        Rows::template Step<Run::Key>(j, t);
    else
        Rows::template Step<Run::Copy>(j, t);
    return true;
}

struct BaseRows {
    template <Run kRun>
    static void Step(const Job& j, const Turned& t) {
        StepRows<kRun>(j, t);
    }
};

bool DrawTurnedBase(const Job& j) {
    return DrawTurnedBy<BaseRows>(j);
}

#if OBRANA_RASTER_AVX2
// The turned drawer with AVX2: sixteen pixels at a time, their source pixels
// indices worked out as two vectors of eight, the sixteen texels read one by
// one into one vector (the processors' gather instructions are several times
// slower here than sixteen plain loads), then tested against the key and
// blended as sixteen 16-bit lanes. Lanes near a source pixel's edge read the
// picture's first pixel instead and are settled by the rule afterwards.
// The low 32 bits of v: the short coordinates wrap as the vector lanes do
// (lanes outside the run may wrap; those in it never do).
inline int32_t Wrapped(int64_t v) {
    return static_cast<int32_t>(v);
}

// A shorter run strays less from the 40-bit coordinates, so its short ones
// are raised less, and fewer of its pixels come near an edge (those the
// rule settles, lane by lane). Pixel i of a run of n has the short
// coordinate s = x + B - d + i * e, x the 40-bit one before raising, B the
// raise, d < 2^-21 what ToShort cuts off and |e| <= 2^-22 the rounding of
// the step. Where s lies outside the band, 2B <= s - k < 1 for k = floor(s),
//   k + B - (n - 1) * 2^-22 <= x < k + 1 - B + 2^-21 + (n - 1) * 2^-22,
// so x lies at least 2^-20 inside source pixel k (where the 40-bit
// coordinates pick k, as the rule does) when
//   B >= 2^-20 + 2^-21 + (n - 1) * 2^-22, that is B * 2^22 >= n + 5.
// The raise is that power of two, in units of 2^-21: 2^-10 (kShortNear) for
// runs of kMaxRun, 2^-15 for those of up to 123 pixels.
inline int32_t ShortNearOf(int n) {
    static_assert(kMaxRun + 5 <= 2 * kShortNear);  // never raised above kShortNear
    // Half the power of two at or above n + 5: the highest bit of n + 4.
    return int32_t{1} << (31 - std::countl_zero(static_cast<uint32_t>(n + 4)));
}
// The bits of a short coordinate that are all 0 near an edge, for the raise
// near: those of its fraction from 2 * near up.
inline int32_t ShortEdgeBits(int32_t near) {
    return ((1 << kShortFraction) - 1) & ~(2 * near - 1);
}

// kKeyed: a blend that leaves the black pixels out (the other kinds of run
// know from kRun alone).
template <Run kRun, bool kKeyed>
struct Avx2Run {
    const Job& j;
    const uint16_t* pixels;
    int64_t tu, tv, stepU, stepV;
    int64_t rx, ry;  // the surface point of a run's first pixel, from (x, y)
    // Short coordinates of a group's pixels 0-7; those of pixels 8-15 are
    // eight steps on, and the next group's sixteen.
    __m256i u, v;
    __m256i su8, sv8, edge, strides;
    BlendTerms blend;
    __m256i widths, heights;  // the picture's size in every lane
    __m256i stepsU, stepsV;   // pixels 0-7's offsets from a run's first

    // Pixel i's source pixel by the 40-bit coordinates, or by the rule where
    // they are near an edge (-1: outside).
    OBRANA_AVX2_INLINE int Texel(int i) const {
        const int64_t u = tu + i * stepU, v = tv + i * stepV;
        if (__builtin_expect(NearEdge(u) | NearEdge(v), 0))
            return PlainTexel(j, static_cast<double>(rx + i), static_cast<double>(ry));
        return static_cast<int>(
            pixels[(v >> kFraction) * static_cast<int64_t>(j.src.width) + (u >> kFraction)]);
    }

    // Texel for a pixel that may lie outside the picture: by the 40-bit
    // coordinates where they are inside and not near an edge.
    OBRANA_AVX2_INLINE int TexelInside(int i) const {
        const int64_t u = tu + i * stepU, v = tv + i * stepV;
        if (__builtin_expect(NearEdge(u) | NearEdge(v), 0))
            return PlainTexel(j, static_cast<double>(rx + i), static_cast<double>(ry));
        const int64_t column = u >> kFraction, row = v >> kFraction;
        if (column < 0 || row < 0 || column >= j.src.width || row >= j.src.height) return -1;
        return static_cast<int>(pixels[row * static_cast<int64_t>(j.src.width) + column]);
    }

    // Pixel indices of eight lanes (near an edge too: the rule settles
    // those, and their indices are put to 0 before any fetch).
    OBRANA_AVX2_INLINE __m256i Index(__m256i u, __m256i v) const {
        return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, kShortFraction), strides),
                                _mm256_srai_epi32(u, kShortFraction));
    }

    // 0 in the lanes of eight whose coordinates are near a source pixel's
    // edge.
    OBRANA_AVX2_INLINE __m256i Near(__m256i u, __m256i v) const {
        return _mm256_min_epu32(_mm256_and_si256(u, edge), _mm256_and_si256(v, edge));
    }

    // The texels of eight indices, read one by one: the indices come out of
    // the vector two at a time.
    OBRANA_AVX2_INLINE __m128i FetchEight(__m256i indices) const {
        const __m128i i0 = _mm256_castsi256_si128(indices),
                      i1 = _mm256_extracti128_si256(indices, 1);
        const uint64_t q0 = static_cast<uint64_t>(_mm_cvtsi128_si64(i0));
        const uint64_t q1 = static_cast<uint64_t>(_mm_extract_epi64(i0, 1));
        const uint64_t q2 = static_cast<uint64_t>(_mm_cvtsi128_si64(i1));
        const uint64_t q3 = static_cast<uint64_t>(_mm_extract_epi64(i1, 1));
        __m128i a = _mm_cvtsi32_si128(pixels[static_cast<uint32_t>(q0)]);
        a = _mm_insert_epi16(a, pixels[q0 >> 32], 1);
        a = _mm_insert_epi16(a, pixels[static_cast<uint32_t>(q1)], 2);
        a = _mm_insert_epi16(a, pixels[q1 >> 32], 3);
        a = _mm_insert_epi16(a, pixels[static_cast<uint32_t>(q2)], 4);
        a = _mm_insert_epi16(a, pixels[q2 >> 32], 5);
        a = _mm_insert_epi16(a, pixels[static_cast<uint32_t>(q3)], 6);
        return _mm_insert_epi16(a, pixels[q3 >> 32], 7);
    }

    // The texels of sixteen indices (eight in low, eight in high; only low's
    // with kHalf).
    template <bool kHalf>
    OBRANA_AVX2_INLINE __m256i Fetch(__m256i low, __m256i high) const {
        const __m128i a = FetchEight(low);
        if (kHalf) return _mm256_castsi128_si256(a);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(a), FetchEight(high), 1);
    }

    // Sixteen texels p put on the surface from o (pixel at of the run) on,
    // in the lanes `in`; then the rule settles the pixels of settle (a bit a
    // pixel).
    template <bool kByRule = false>
    OBRANA_AVX2_INLINE void Put(uint16_t* o, int at, __m256i p, __m256i in, uint32_t settle) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o));
        __m256i put;
        if (kRun == Run::Copy) {
            put = p;
        } else if (kRun == Run::Key) {
            put = _mm256_blendv_epi8(p, old, _mm256_cmpeq_epi16(p, zero));
        } else {
            put = BlendAvx2(p, old, blend);
            if (kKeyed) put = _mm256_blendv_epi8(put, old, _mm256_cmpeq_epi16(p, zero));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_blendv_epi8(old, put, in));
        if (__builtin_expect(settle != 0, 0)) {
            alignas(32) uint16_t was[16];
            _mm256_store_si256(reinterpret_cast<__m256i*>(was), old);
            for (uint32_t m = settle; m; m &= m - 1) {
                const int k = __builtin_ctz(m);
                o[k] = was[k];
                PutOne<kRun>(o[k], kByRule ? TexelInside(at + k) : Texel(at + k), j);
            }
        }
    }

    // The sixteen pixels from out + at on of a small sprite's box row, of
    // which the first `left` are in the box, each tested on its own: drawn
    // where its source pixel lies inside the picture, settled by the rule
    // where it is near a source pixel's edge within a pixel of the picture.
    // The short coordinates of the whole box stay within 1023 pixels of the
    // picture, so they never wrap.
    OBRANA_AVX2_INLINE void BoxGroup(uint16_t* out, int at, int left) {
        const __m256i iota8 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i one = _mm256_set1_epi32(1), minusOne = _mm256_set1_epi32(-1);
        const __m256i minusTwo = _mm256_set1_epi32(-2);
        // Lanes of eight: those drawn from the picture, and those settled.
        auto Lanes = [&](__m256i u, __m256i v, int from, __m256i& draw, __m256i& settle)
            __attribute__((always_inline, target("avx2"))) {
            const __m256i xs = _mm256_srai_epi32(u, kShortFraction);
            const __m256i ys = _mm256_srai_epi32(v, kShortFraction);
            const __m256i near = _mm256_cmpeq_epi32(Near(u, v), _mm256_setzero_si256());
            const __m256i inBox = _mm256_cmpgt_epi32(_mm256_set1_epi32(left - from), iota8);
            const __m256i inside = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpgt_epi32(widths, xs), _mm256_cmpgt_epi32(xs, minusOne)),
                _mm256_and_si256(_mm256_cmpgt_epi32(heights, ys),
                                 _mm256_cmpgt_epi32(ys, minusOne)));
            const __m256i close = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_add_epi32(widths, one), xs),
                                 _mm256_cmpgt_epi32(xs, minusTwo)),
                _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_add_epi32(heights, one), ys),
                                 _mm256_cmpgt_epi32(ys, minusTwo)));
            draw = _mm256_and_si256(_mm256_andnot_si256(near, inside), inBox);
            settle = _mm256_and_si256(_mm256_and_si256(near, close), inBox);
            return _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(ys, strides), xs), draw);
        };
        const __m256i uH = _mm256_add_epi32(u, su8), vH = _mm256_add_epi32(v, sv8);
        __m256i drawL, drawH, settleL, settleH;
        const __m256i idxL = Lanes(u, v, 0, drawL, settleL);
        const __m256i idxH = Lanes(uH, vH, 8, drawH, settleH);
        const __m256i p = left <= 8 ? Fetch<true>(idxL, idxH) : Fetch<false>(idxL, idxH);
        const __m256i in = _mm256_permute4x64_epi64(_mm256_packs_epi32(drawL, drawH), 0xD8);
        const uint32_t settle =
            static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(settleL))) |
            static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(settleH))) << 8;
        Put<true>(out + at, at, p, in, settle);
        u = _mm256_add_epi32(uH, su8), v = _mm256_add_epi32(vH, sv8);
    }

    // The sixteen pixels from out + at on, of which the first `left` are in
    // the run (all sixteen with kFull). Lanes near an edge are rare (with the
    // raise of ShortNearOf, about a group in three hundred has one): one test
    // for the whole group looks for them, and only a group that has some
    // works out which, on a path of its own.
    template <bool kFull>
    OBRANA_AVX2_INLINE void Group(uint16_t* out, int at, int left) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i uH = _mm256_add_epi32(u, su8), vH = _mm256_add_epi32(v, sv8);
        __m256i idxL = Index(u, v), idxH = Index(uH, vH);
        const __m256i nearL = Near(u, v), nearH = Near(uH, vH);
        __m256i in = _mm256_set1_epi32(-1), inL = in, inH = in;
        if (!kFull) {
            const __m256i iota8 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
            inL = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), iota8);
            inH = _mm256_cmpgt_epi32(_mm256_set1_epi32(left - 8), iota8);
            // Past the run the index may lie outside the picture.
            idxL = _mm256_and_si256(idxL, inL), idxH = _mm256_and_si256(idxH, inH);
            in = _mm256_cmpgt_epi16(
                _mm256_set1_epi16(static_cast<int16_t>(left)),
                _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        }
        auto FetchPut = [&](__m256i low, __m256i high, uint32_t settle)
            __attribute__((always_inline, target("avx2"))) {
            const __m256i p =
                !kFull && left <= 8 ? Fetch<true>(low, high) : Fetch<false>(low, high);
            Put(out + at, at, p, in, settle);
        };
        const __m256i anyNear = _mm256_cmpeq_epi32(_mm256_min_epu32(nearL, nearH), zero);
        if (__builtin_expect(_mm256_testz_si256(anyNear, anyNear), 1)) {
            FetchPut(idxL, idxH, 0);
        } else {
            // Near an edge the index may lie outside the picture too.
            const __m256i settleL = _mm256_and_si256(_mm256_cmpeq_epi32(nearL, zero), inL);
            const __m256i settleH = _mm256_and_si256(_mm256_cmpeq_epi32(nearH, zero), inH);
            FetchPut(_mm256_andnot_si256(settleL, idxL), _mm256_andnot_si256(settleH, idxH),
                     static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(settleL))) |
                         static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(settleH)))
                             << 8);
        }
        u = _mm256_add_epi32(uH, su8), v = _mm256_add_epi32(vH, sv8);
    }

    // The run of n pixels from out on (room pixels to the surface's end)
    // whose first pixel's raised coordinates are (tu, tv), as far as the
    // groups of sixteen go; returns the pixels done.
    OBRANA_AVX2_INLINE int Row(uint16_t* out, int n, int room) {
        const int32_t near = ShortNearOf(n);
        edge = _mm256_set1_epi32(ShortEdgeBits(near));
        u = _mm256_add_epi32(stepsU, _mm256_set1_epi32(ToShort(tu, near)));
        v = _mm256_add_epi32(stepsV, _mm256_set1_epi32(ToShort(tv, near)));
        int i = 0;
        for (; i + 16 <= n; i += 16) Group<true>(out, i, 16);
        if (i >= n || room - i < 16) return i;
        // The last few go as sixteen too where the surface has room: the
        // lanes past the run are put back as they were.
        Group<false>(out, i, n - i);
        return n;
    }
};

// Row by row as StepRows, each run as StepRun draws it, by Avx2Run. A run's
// last group may reach past the surface row into the next ones (its lanes
// past the run are put back as they were): room counts the pixels to the
// surface's end.
template <Run kRun, bool kKeyed>
__attribute__((target("avx2"))) void StepRowsAvx2(const Job& j, const Turned& t) {
    Avx2Run<kRun, kKeyed> r{j,       j.src.pixels.data(),
                            0,       0,
                            t.stepU, t.stepV,
                            0,       0,
                            {},      {},
                            {},      {},
                            {},      {},
                            {},      {},
                            {},      {},
                            {}};
    const bool short_ = j.src.width <= kShortSide && j.src.height <= kShortSide;
    const int32_t su = ShortStep(t.stepU), sv = ShortStep(t.stepV);
    const __m256i iota8 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    r.stepsU = _mm256_mullo_epi32(iota8, _mm256_set1_epi32(su));
    r.stepsV = _mm256_mullo_epi32(iota8, _mm256_set1_epi32(sv));
    r.su8 = _mm256_set1_epi32(Wrapped(int64_t{8} * su));
    r.sv8 = _mm256_set1_epi32(Wrapped(int64_t{8} * sv));
    r.strides = _mm256_set1_epi32(j.src.width);
    r.blend = BlendTermsAvx2(j.alpha);
    r.widths = _mm256_set1_epi32(j.src.width);
    r.heights = _mm256_set1_epi32(j.src.height);

    int64_t u = t.u, v = t.v;
    const int64_t size = static_cast<int64_t>(j.dst.pixels.size());
    // A box at most 32 pixels wide goes row by row as one or two groups,
    // without working out each row's run, where the surface has room for
    // them and the source coordinates of the box's corners (so of all its
    // pixels) lie within 1000 pixels of the picture's origin.
    const int rows = j.y1 - j.y0;
    if (short_ && t.columns <= 32 &&
        static_cast<int64_t>(j.y1 - 1) * j.dst.width + j.x0 + 32 <= size) {
        const int64_t reach = int64_t{1000} << kFraction;
        bool near = true;
        for (const int c : {0, t.columns - 1})
            for (const int k : {0, rows - 1}) {
                const int64_t cu = t.u + c * t.stepU + k * t.rowStepU;
                const int64_t cv = t.v + c * t.stepV + k * t.rowStepV;
                near = near && cu > -reach && cu < reach && cv > -reach && cv < reach;
            }
        if (near) {
            const int32_t band = ShortNearOf(t.columns);
            r.edge = _mm256_set1_epi32(ShortEdgeBits(band));
            r.rx = j.x0 - j.x;
            for (int dy = j.y0; dy < j.y1; ++dy, u += t.rowStepU, v += t.rowStepV) {
                r.tu = u, r.tv = v, r.ry = dy - j.y;
                r.u = _mm256_add_epi32(r.stepsU, _mm256_set1_epi32(ToShort(u, band)));
                r.v = _mm256_add_epi32(r.stepsV, _mm256_set1_epi32(ToShort(v, band)));
                uint16_t* out = j.SurfaceRow(dy) + j.x0;
                r.BoxGroup(out, 0, t.columns);
                if (t.columns > 16) r.BoxGroup(out, 16, t.columns - 16);
            }
            return;
        }
    }
    for (int dy = j.y0; dy < j.y1; ++dy, u += t.rowStepU, v += t.rowStepV) {
        int64_t lo = 0, hi = t.columns;
        WithinOnce(u, t.stepU, t.inverseU, t.limitU, t.columns, lo, hi);
        WithinOnce(v, t.stepV, t.inverseV, t.limitV, t.columns, lo, hi);
        if (lo >= hi) continue;
        const int n = static_cast<int>(hi - lo);
        r.tu = u + lo * t.stepU, r.tv = v + lo * t.stepV;
        r.rx = j.x0 - j.x + lo, r.ry = dy - j.y;
        const int64_t at = static_cast<int64_t>(dy) * j.dst.width + j.x0 + lo;
        const int room = static_cast<int>(std::min<int64_t>(size - at, kMaxRun + 16));
        uint16_t* out = &j.dst.pixels[at];
        int i = 0;
        if (short_) i = r.Row(out, n, room);
        for (; i < n; ++i) PutOne<kRun>(out[i], r.Texel(i), j);
    }
}

struct Avx2Rows {
    template <Run kRun>
    static void Step(const Job& j, const Turned& t) {
        if constexpr (kRun == Run::Blend)
            if (j.colourKey) return StepRowsAvx2<kRun, true>(j, t);
        StepRowsAvx2<kRun, false>(j, t);
    }
};

bool DrawTurnedAvx2(const Job& j) {
    return DrawTurnedBy<Avx2Rows>(j);
}
#endif

bool DrawTurned(const Job& j) {
    static bool (*const draw)(const Job&) =
        ChooseForProcessor(DrawTurnedBase, OBRANA_AVX2_OR(DrawTurnedBase, DrawTurnedAvx2));
    return draw(j);
}

// The rule pixel by pixel: for sprites too large or too far out for the
// fixed point.
void DrawTurnedPlain(const Job& j) {
    for (int dy = j.y0; dy < j.y1; ++dy) PlainRow(j, dy);
}

}  // namespace

void Fill(Surface565& dst, uint16_t colour) {
    std::fill(dst.pixels.begin(), dst.pixels.end(), colour);
}

void FillRect(Surface565& dst, int x, int y, int width, int height, uint16_t colour) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        uint16_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width];
        std::fill(row + x0, row + x1, colour);
    }
}

namespace {

void BlitBase(Surface565& dst, const Surface565& src, int x, int y, bool colourKey) {
    BlitBody<false>(dst, src, x, y, 255, colourKey);
}

#if OBRANA_RASTER_AVX2
__attribute__((target("avx2"), flatten)) void BlitAvx2(Surface565& dst, const Surface565& src,
                                                       int x, int y, bool colourKey) {
    BlitBody<true>(dst, src, x, y, 255, colourKey);
}
#endif

}  // namespace

void Blit(Surface565& dst, const Surface565& src, int x, int y, bool colourKey) {
    static void (*const blit)(Surface565&, const Surface565&, int, int, bool) =
        ChooseForProcessor(BlitBase, OBRANA_AVX2_OR(BlitBase, BlitAvx2));
    blit(dst, src, x, y, colourKey);
}

Box BlitRotated(Surface565& dst, const Surface565& src, int x, int y, int width, int height,
                int angle, int alpha, double centreX, double centreY, bool colourKey) {
    if (alpha <= 0 || width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return {};
    const Turn& turn = TurnOf(angle);
    // Surface pixels are addressed by their centres at whole coordinates, so
    // (x, y) is the middle of surface pixel (x, y). The pivot is the middle of
    // the drawn picture's pixel at (width * centreX, height * centreY),
    // truncated: a centred picture of odd width sits symmetrically on x, one
    // of even width covers x - width / 2 .. x + width / 2 - 1, and a pivot of
    // (0, 0) puts the top-left pixel on (x, y).
    Job j{dst,
          src,
          x,
          y,
          width,
          height,
          std::min(alpha, 255),
          colourKey,
          turn.c,
          turn.s,
          Floor(width * centreX) + 0.5,
          Floor(height * centreY) + 0.5,
          static_cast<double>(src.width) / width,
          static_cast<double>(src.height) / height,
          0,
          0,
          0,
          0,
          src.width - 1,
          src.height - 1};

    // Bounding box of the turned rectangle on the surface, a pixel wider on
    // each side.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {
        {0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
    for (const auto& k : corners) {
        double u = k[0] - j.px, v = k[1] - j.py;
        double sx = x + u * j.c - v * j.s, sy = y + u * j.s + v * j.c;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
    j.x0 = std::max(0, static_cast<int>(Floor(minX)) - 1);
    j.y0 = std::max(0, static_cast<int>(Floor(minY)) - 1);
    j.x1 = std::min(dst.width, static_cast<int>(Ceil(maxX)) + 1);
    j.y1 = std::min(dst.height, static_cast<int>(Ceil(maxY)) + 1);
    if (j.x0 >= j.x1 || j.y0 >= j.y1) return {};

    static void (*const drawAxisAligned)(const Job&) = ChooseForProcessor(
        DrawAxisAlignedBase, OBRANA_AVX2_OR(DrawAxisAlignedBase, DrawAxisAlignedAvx2));
    if (j.c * j.s == 0 && j.x1 - j.x0 <= kMaxRun)
        drawAxisAligned(j);
    else if (!DrawTurned(j))
        DrawTurnedPlain(j);
    return {j.x0, j.y0, j.x1, j.y1};
}

namespace {

// Sixteen 16-bit pixels or channels, and sixteen coverage bytes: one AVX2
// register, or two SSE2 ones where the processor has no AVX2.
typedef uint16_t Lanes16 __attribute__((vector_size(32)));
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// The byte lanes' numbers, for keeping the first few.
constexpr Bytes16 kIota = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// BlendMasks kW pixels at a time (L: kW 16-bit lanes, B: kW bytes).
template <class L, class B>
__attribute__((always_inline)) inline void BlendMasksBody(Surface565& dst, const uint8_t* masks,
                                                          int count, size_t plane, int width,
                                                          int height, int pitch, int x, int y,
                                                          const uint32_t* colours) {
    constexpr int kW = sizeof(B);
    count = std::min(count, kMaxMasks);
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1 || count <= 0) return;
    const int n = x1 - x0;
    const int roomy = std::min(n, dst.width - x0 - kW + 1);  // i < roomy: kW pixels fit
    uint16_t cr[kMaxMasks], cg[kMaxMasks], cb[kMaxMasks];
    bool black[kMaxMasks];  // a black mask only darkens: colour * a is 0
    for (int k = 0; k < count; ++k) {
        cr[k] = (colours[k] >> 16) & 255, cg[k] = (colours[k] >> 8) & 255, cb[k] = colours[k] & 255;
        black[k] = (colours[k] & 0xFFFFFF) == 0;
    }
    const L full = L{} + 255;
    for (int dy = y0; dy < y1; ++dy) {
        const size_t at = static_cast<size_t>(dy - y) * pitch + (x0 - x);
        uint16_t* d = &dst.pixels[static_cast<size_t>(dy) * dst.width + x0];
        // Mask bytes readable from a row's start on: up to the end of the
        // mask's last row.
        const size_t readable = static_cast<size_t>(y + height - 1 - dy) * pitch + (x + width - x0);
        int i = 0;
        for (; i < roomy; i += kW) {
            B bytes[kMaxMasks];
            B any{};
            for (int k = 0; k < count; ++k) {
                const uint8_t* m = masks + k * plane + at;
                if (static_cast<size_t>(i) + kW <= readable) {
                    std::memcpy(&bytes[k], m + i, sizeof bytes[k]);
                    if (n - i < kW)  // past the row's end
                        bytes[k] &= reinterpret_cast<B>(kIota < static_cast<uint8_t>(n - i));
                } else {
                    bytes[k] = B{};
                    for (int b = 0; b < n - i; ++b) bytes[k][b] = m[i + b];
                }
                any |= bytes[k];
            }
            uint64_t words[kW / 8];
            std::memcpy(words, &any, sizeof words);
            uint64_t anyWord = 0;
            for (const uint64_t w : words) anyWord |= w;
            if (anyWord == 0) continue;  // no coverage: the pixels stay as they are
            L out;
            std::memcpy(&out, d + i, sizeof out);
            for (int k = 0; k < count; ++k) {
                uint64_t layer[kW / 8];
                std::memcpy(layer, &bytes[k], sizeof layer);
                uint64_t inked = 0;
                for (const uint64_t w : layer) inked |= w;
                if (inked == 0) continue;  // this mask leaves these pixels as they are
                const L a = __builtin_convertvector(bytes[k], L), inv = full - a;
                const L r5 = out >> 11, g6 = (out >> 5) & 63, b5 = out & 31;
                L r = ((r5 << 3) | (r5 >> 2)) * inv;
                L g = ((g6 << 2) | (g6 >> 4)) * inv;
                L b = ((b5 << 3) | (b5 >> 2)) * inv;
                if (!black[k]) r += cr[k] * a, g += cg[k] * a, b += cb[k] * a;
                // (x + 1 + (x >> 8)) >> 8 is x / 255; the further shift narrows to 565.
                out = (((r + 1 + (r >> 8)) >> 11) << 11) | (((g + 1 + (g >> 8)) >> 10) << 5) |
                      ((b + 1 + (b >> 8)) >> 11);
            }
            std::memcpy(d + i, &out, sizeof out);
        }
        for (; i < n; ++i)  // at the surface's right edge
            for (int k = 0; k < count; ++k) {
                const int a = masks[k * plane + at + i];
                if (a == 0) continue;
                const uint32_t old = From565(d[i]);
                const int r = (cr[k] * a + static_cast<int>((old >> 16) & 255) * (255 - a)) / 255;
                const int g = (cg[k] * a + static_cast<int>((old >> 8) & 255) * (255 - a)) / 255;
                const int b = (cb[k] * a + static_cast<int>(old & 255) * (255 - a)) / 255;
                d[i] = To565((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                             static_cast<uint32_t>(b));
            }
    }
}

typedef void BlendMasksFn(Surface565&, const uint8_t*, int, size_t, int, int, int, int, int,
                          const uint32_t*);

void BlendMasksBase(Surface565& dst, const uint8_t* masks, int count, size_t plane, int width,
                    int height, int pitch, int x, int y, const uint32_t* colours) {
    BlendMasksBody<Lanes16, Bytes16>(dst, masks, count, plane, width, height, pitch, x, y, colours);
}

#if OBRANA_RASTER_AVX2
__attribute__((target("avx2"))) void BlendMasksAvx2(Surface565& dst, const uint8_t* masks,
                                                    int count, size_t plane, int width, int height,
                                                    int pitch, int x, int y,
                                                    const uint32_t* colours) {
    BlendMasksBody<Lanes16, Bytes16>(dst, masks, count, plane, width, height, pitch, x, y, colours);
}
#endif

// BlendLayers kW pixels at a time (L: kW 16-bit lanes, B: kW bytes).
template <class L, class B>
__attribute__((always_inline)) inline void BlendLayersBody(Surface565& dst, const uint8_t* layers,
                                                           int count, size_t plane, int width,
                                                           int height, int x, int y,
                                                           const Span* spans, uint32_t rgb) {
    constexpr int kW = sizeof(B);
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width, x + width), y1 = std::min(dst.height, y + height);
    if (x0 >= x1 || y0 >= y1 || count <= 0) return;
    const int from = x0 - x, to = x1 - x;  // the box's columns on the surface
    const int roomy = dst.width - kW - x;  // column i <= roomy: kW pixels fit
    const uint16_t cr = (rgb >> 16) & 255, cg = (rgb >> 8) & 255, cb = rgb & 255;
    const L full = L{} + 255, red = L{} + cr, green = L{} + cg, blue = L{} + cb;
    for (int k = 0; k < count; ++k) {
        const uint8_t* coverage = layers + k * plane;
        for (int row = y0 - y; row < y1 - y; ++row) {
            const Span span = spans[k * height + row];
            const int lo = std::max<int>(span.from, from), hi = std::min<int>(span.to, to);
            const size_t at = static_cast<size_t>(row) * width;
            uint16_t* d = &dst.pixels[static_cast<size_t>(row + y) * dst.width + x0];
            int i = lo;
            for (; i < hi && i <= roomy; i += kW) {
                B a8;
                std::memcpy(&a8, coverage + at + i, sizeof a8);
                if (hi - i < kW)  // past the span's end
                    a8 &= reinterpret_cast<B>(kIota < static_cast<uint8_t>(hi - i));
                uint64_t words[kW / 8];
                std::memcpy(words, &a8, sizeof words);
                uint64_t inked = 0;
                for (const uint64_t w : words) inked |= w;
                if (inked == 0) continue;  // no coverage: the pixels stay as they are
                L out;
                std::memcpy(&out, d + (i - from), sizeof out);
                const L a = __builtin_convertvector(a8, L), inv = full - a;
                const L r5 = out >> 11, g6 = (out >> 5) & 63, b5 = out & 31;
                const L r = ((r5 << 3) | (r5 >> 2)) * inv + red * a;
                const L g = ((g6 << 2) | (g6 >> 4)) * inv + green * a;
                const L b = ((b5 << 3) | (b5 >> 2)) * inv + blue * a;
                // A channel / 255 narrowed to 565: red and blue / 255 / 8,
                // green / 255 / 4, each one division (a multiplication).
                out = ((r / 2040) << 11) | ((g / 1020) << 5) | (b / 2040);
                std::memcpy(d + (i - from), &out, sizeof out);
            }
            for (; i < hi; ++i) {  // at the surface's right edge
                const int a = coverage[at + i];
                if (a == 0) continue;
                uint16_t& p = d[i - from];
                const uint32_t old = From565(p);
                const int r = (cr * a + static_cast<int>((old >> 16) & 255) * (255 - a)) / 255;
                const int g = (cg * a + static_cast<int>((old >> 8) & 255) * (255 - a)) / 255;
                const int b = (cb * a + static_cast<int>(old & 255) * (255 - a)) / 255;
                p = To565((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                          static_cast<uint32_t>(b));
            }
        }
    }
}

typedef void BlendLayersFn(Surface565&, const uint8_t*, int, size_t, int, int, int, int,
                           const Span*, uint32_t);

void BlendLayersBase(Surface565& dst, const uint8_t* layers, int count, size_t plane, int width,
                     int height, int x, int y, const Span* spans, uint32_t rgb) {
    BlendLayersBody<Lanes16, Bytes16>(dst, layers, count, plane, width, height, x, y, spans, rgb);
}

#if OBRANA_RASTER_AVX2
__attribute__((target("avx2"))) void BlendLayersAvx2(Surface565& dst, const uint8_t* layers,
                                                     int count, size_t plane, int width, int height,
                                                     int x, int y, const Span* spans,
                                                     uint32_t rgb) {
    BlendLayersBody<Lanes16, Bytes16>(dst, layers, count, plane, width, height, x, y, spans, rgb);
}
#endif

}  // namespace

void BlendMasks(Surface565& dst, const uint8_t* masks, int count, size_t plane, int width,
                int height, int pitch, int x, int y, const uint32_t* colours) {
    // Each channel is blended in 8 bits: the surface pixel widened as From565
    // does, (colour * a + screen * (255 - a)) / 255, narrowed as To565 does,
    // mask after mask. Coverage 0 gives the surface pixel back and 255 the
    // colour itself, so sixteen pixels go at a time, and a row's last few too
    // wherever the surface row has room for sixteen (the rest with coverage
    // 0); a run of sixteen that no mask covers is left alone.
    static BlendMasksFn* const blend =
        ChooseForProcessor(BlendMasksBase, OBRANA_AVX2_OR(BlendMasksBase, BlendMasksAvx2));
    blend(dst, masks, count, plane, width, height, pitch, x, y, colours);
}

void BlendMask(Surface565& dst, const uint8_t* mask, int width, int height, int pitch, int x, int y,
               uint32_t rgb) {
    BlendMasks(dst, mask, 1, 0, width, height, pitch, x, y, &rgb);
}

void BlendLayers(Surface565& dst, const uint8_t* layers, int count, size_t plane, int width,
                 int height, int x, int y, const Span* spans, uint32_t rgb) {
    // The blend of BlendMasks, over each row's span only.
    static BlendLayersFn* const blend =
        ChooseForProcessor(BlendLayersBase, OBRANA_AVX2_OR(BlendLayersBase, BlendLayersAvx2));
    blend(dst, layers, count, plane, width, height, x, y, spans, rgb);
}

}  // namespace platform
