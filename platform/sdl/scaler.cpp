// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own picture, filled by a whole-number scaler.
#include "platform/sdl/scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/core/devices.h"
#include "platform/core/raster.h"

namespace platform::sdl {

namespace {

// Rows are compared and sent in bands of this many screen rows: small enough
// that a moving sprite sends little, large enough that a full change is a
// handful of rectangles.
constexpr int kBandRows = 16;
constexpr int kBands = kScreenHeight / kBandRows;
static_assert(kScreenHeight % kBandRows == 0);

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

bool WindowScaler::Attach(SDL_Window* window) {
    window_ = window;
    colours_.assign(65536, 0);
    shown_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    rects_.reserve(kBands + 1);
    surface_ = nullptr;
    format_ = SDL_PIXELFORMAT_UNKNOWN;
    whole_ = true;
    if (!Fetch()) {
        Detach();
        return false;
    }
    return true;
}

void WindowScaler::Detach() {
    window_ = nullptr;
    surface_ = nullptr;
}

// The window's picture, laid out again when it is new, of a new size or of a
// new pixel format. False when there is none that can be drawn here.
bool WindowScaler::Fetch() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    const int bytes = surface->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4) return false;
    if (surface == surface_ && surface->w == surfaceWidth_ && surface->h == surfaceHeight_ &&
        surface->format->format == format_) {
        return true;
    }
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    if (surface->format->format != format_) {
        format_ = surface->format->format;
        for (Uint32 v = 0; v < 65536; ++v) {
            // The colours a screenshot of the game has.
            const uint32_t rgb = From565(static_cast<uint16_t>(v));
            colours_[v] = SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255);
        }
    }
    fit_ = FitPicture(surfaceWidth_, surfaceHeight_, mode_, fullScreen_);
    // The fraction is filtered in 8-bit channels only; 16-bit windows keep whole steps.
    if (fit_.filtered && bytes != 4)
        fit_ = FitPicture(surfaceWidth_, surfaceHeight_, ScaleMode::Integer, fullScreen_);
    scale_ = fit_.whole;
    left_ = fit_.left;
    top_ = fit_.top;
    if (fit_.filtered) {
        FitTaps(fit_.width, kScreenWidth, fit_.whole, columnTaps_);
        FitTaps(fit_.height, kScreenHeight, fit_.whole, rowTaps_);
        widened_.assign(static_cast<size_t>(fit_.width) * kScreenHeight, 0);
    }
    whole_ = true;
    return true;
}

void WindowScaler::ToScreen(int windowX, int windowY, int& screenX, int& screenY) const {
    if (fit_.filtered) {
        screenX = FromShown(windowX - left_, fit_.width, kScreenWidth);
        screenY = FromShown(windowY - top_, fit_.height, kScreenHeight);
        return;
    }
    screenX = FloorDiv(windowX - left_, scale_);
    screenY = FloorDiv(windowY - top_, scale_);
}

// Screen rows [firstRow, endRow) and columns [firstColumn, endColumn), each
// pixel widened to scale x scale window pixels. A window smaller than the
// screen (only at scale 1) shows its middle part.
void WindowScaler::DrawRows(const uint16_t* screen, int firstRow, int endRow, int firstColumn,
                            int endColumn) {
    const int s = scale_;
    firstColumn = std::max(firstColumn, FloorDiv(-left_ + s - 1, s));
    endColumn = std::min(endColumn, FloorDiv(surfaceWidth_ - left_, s));
    firstRow = std::max(firstRow, FloorDiv(-top_ + s - 1, s));
    endRow = std::min(endRow, FloorDiv(surfaceHeight_ - top_, s));
    if (firstColumn >= endColumn || firstRow >= endRow) return;
    const int bytes = surface_->format->BytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(endColumn - firstColumn) * s * bytes;
    auto* base = static_cast<unsigned char*>(surface_->pixels);
    for (int y = firstRow; y < endRow; ++y) {
        const uint16_t* src = screen + y * kScreenWidth;
        unsigned char* row = base + static_cast<ptrdiff_t>(top_ + y * s) * surface_->pitch +
                             static_cast<ptrdiff_t>(left_ + firstColumn * s) * bytes;
        if (bytes == 4) {
            Uint32* d = reinterpret_cast<Uint32*>(row);
            if (s == 1) {
                for (int x = firstColumn; x < endColumn; ++x) *d++ = colours_[src[x]];
            } else if (s == 2) {
                // Both rows at once: the second is not read back from memory
                // the X server shares.
                Uint32* d2 = reinterpret_cast<Uint32*>(row + surface_->pitch);
                for (int x = firstColumn; x < endColumn; ++x) {
                    const Uint32 v = colours_[src[x]];
                    d[0] = d[1] = d2[0] = d2[1] = v;
                    d += 2;
                    d2 += 2;
                }
                continue;
            } else {
                for (int x = firstColumn; x < endColumn; ++x) {
                    const Uint32 v = colours_[src[x]];
                    for (int k = 0; k < s; ++k) *d++ = v;
                }
            }
        } else {
            Uint16* d = reinterpret_cast<Uint16*>(row);
            for (int x = firstColumn; x < endColumn; ++x) {
                const Uint16 v = static_cast<Uint16>(colours_[src[x]]);
                for (int k = 0; k < s; ++k) *d++ = v;
            }
        }
        for (int k = 1; k < s; ++k) std::memcpy(row + k * surface_->pitch, row, rowBytes);
    }
}

namespace {

// Two window pixels of 8-bit channels mixed, `weight` 256ths of the second.
inline Uint32 Mix(Uint32 a, Uint32 b, int weight) {
    if (weight == 0) return a;
    const Uint32 w = static_cast<Uint32>(weight), v = 256 - w;
    const Uint32 even = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
    const Uint32 odd =
        (((a >> 8) & 0xFF00FF) * v + ((b >> 8) & 0xFF00FF) * w + 0x800080) & 0xFF00FF00;
    return even | odd;
}

}  // namespace

// The window rows showing screen rows [firstRow, endRow) of a fitted
// picture: the screen rows they lie between filtered along the row, then
// the two rows mixed; `sent` is the window rectangle drawn.
void WindowScaler::DrawFitted(const uint16_t* screen, int firstRow, int endRow, SDL_Rect& sent) {
    const int width = fit_.width;
    int first = 0, end = fit_.height;
    while (first < end && rowTaps_[static_cast<size_t>(first)].second < firstRow) ++first;
    while (end > first && rowTaps_[static_cast<size_t>(end - 1)].first >= endRow) --end;
    if (first >= end) return;
    const int lowest = rowTaps_[static_cast<size_t>(first)].first;
    const int highest = rowTaps_[static_cast<size_t>(end - 1)].second;
    for (int y = lowest; y <= highest; ++y) {
        const uint16_t* src = screen + y * kScreenWidth;
        Uint32* out = widened_.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const FitTap& t = columnTaps_[static_cast<size_t>(x)];
            out[x] = Mix(colours_[src[t.first]], colours_[src[t.second]], t.weight);
        }
    }
    auto* base = static_cast<unsigned char*>(surface_->pixels);
    const int firstColumn = std::max(0, -left_);
    const int endColumn = std::min(width, surfaceWidth_ - left_);
    for (int r = std::max(first, -top_); r < std::min(end, surfaceHeight_ - top_); ++r) {
        const FitTap& t = rowTaps_[static_cast<size_t>(r)];
        const Uint32* a = widened_.data() + static_cast<size_t>(t.first) * width;
        const Uint32* b = widened_.data() + static_cast<size_t>(t.second) * width;
        Uint32* d =
            reinterpret_cast<Uint32*>(base + static_cast<ptrdiff_t>(top_ + r) * surface_->pitch) +
            left_;
        for (int x = firstColumn; x < endColumn; ++x) d[x] = Mix(a[x], b[x], t.weight);
    }
    sent = SDL_Rect{left_, top_ + first, width, end - first};
}

// The columns [first, end) of one row that differ from the row as last
// sent, in runs of whole groups of four pixels, compared four at a time;
// runs closer than kJoinGap groups are sent as one.
template <typename Each>
void ForEachChangedRun(const uint16_t* now, const uint16_t* was, Each each) {
    constexpr int kGroups = kScreenWidth / 4;
    constexpr int kJoinGap = 8;
    auto same = [&](int g) {
        uint64_t a, b;
        std::memcpy(&a, now + g * 4, sizeof a);
        std::memcpy(&b, was + g * 4, sizeof b);
        return a == b;
    };
    int g = 0;
    while (g < kGroups) {
        while (g < kGroups && same(g)) ++g;
        if (g == kGroups) return;
        const int first = g;
        int end = g + 1;  // one past the last differing group so far
        for (g = end; g < kGroups && g - end < kJoinGap; ++g) {
            if (!same(g)) end = g + 1;
        }
        each(first * 4, end * 4);
        g = end;
    }
}

void WindowScaler::Show(const uint16_t* screen) {
    if (!window_ || !screen || !Fetch()) return;
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    const bool whole = whole_;
    rects_.clear();
    if (whole) {
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        SDL_Rect sent;
        if (fit_.filtered)
            DrawFitted(screen, 0, kScreenHeight, sent);
        else
            DrawRows(screen, 0, kScreenHeight, 0, kScreenWidth);
        std::memcpy(shown_.data(), screen, shown_.size() * sizeof(uint16_t));
    } else if (fit_.filtered) {
        // A band that changed is drawn whole, with the window rows its
        // edges share with the bands beside it.
        const SDL_Rect all{0, 0, surfaceWidth_, surfaceHeight_};
        for (int band = 0; band < kBands; ++band) {
            const int y0 = band * kBandRows;
            const size_t at = static_cast<size_t>(y0) * kScreenWidth;
            const size_t count = static_cast<size_t>(kBandRows) * kScreenWidth;
            if (std::memcmp(screen + at, shown_.data() + at, count * sizeof(uint16_t)) == 0)
                continue;
            std::memcpy(shown_.data() + at, screen + at, count * sizeof(uint16_t));
            SDL_Rect r;
            DrawFitted(screen, y0, y0 + kBandRows, r);
            if (SDL_IntersectRect(&r, &all, &r)) rects_.push_back(r);
        }
    } else {
        for (int band = 0; band < kBands; ++band) {
            const int y0 = band * kBandRows;
            int lo = kScreenWidth, hi = 0;  // the changed columns of the band
            for (int y = y0; y < y0 + kBandRows; ++y) {
                const uint16_t* now = screen + y * kScreenWidth;
                uint16_t* was = shown_.data() + y * kScreenWidth;
                if (std::memcmp(now, was, kScreenWidth * sizeof(uint16_t)) == 0) continue;
                ForEachChangedRun(now, was, [&](int first, int end) {
                    DrawRows(screen, y, y + 1, first, end);
                    std::memcpy(was + first, now + first,
                                static_cast<size_t>(end - first) * sizeof(uint16_t));
                    lo = std::min(lo, first);
                    hi = std::max(hi, end);
                });
            }
            if (hi <= lo) continue;
            SDL_Rect r{left_ + lo * scale_, top_ + y0 * scale_, (hi - lo) * scale_,
                       kBandRows * scale_};
            const SDL_Rect all{0, 0, surfaceWidth_, surfaceHeight_};
            if (SDL_IntersectRect(&r, &all, &r)) rects_.push_back(r);
        }
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    whole_ = false;
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
}

}  // namespace platform::sdl
