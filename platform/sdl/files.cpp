// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the desktop: BMP decoding (through SDL; pictures.cpp checks every
// picture before it comes here), the WAV check and PNG screenshots. The
// browser build decodes and writes its files without SDL and libpng
// (web/files.cpp); the data folder is the core's (core/data_folder.cpp).

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/core/devices.h"
#include "platform/core/output_file.h"
#include "platform/formats/wav_check.h"

namespace platform {
namespace {

// The game's own pictures are 24-bit: their rows go to RGB565 by dropping
// the low bits of each colour, as SDL's conversion does, in a loop the
// compiler keeps tight. Other formats go through SDL's conversion.
bool ConvertBgr24(const SDL_Surface* decoded, Surface565& out) {
    const SDL_PixelFormat* f = decoded->format;
    if (f->BytesPerPixel != 3 || f->Rmask != 0xFF0000 || f->Gmask != 0xFF00 || f->Bmask != 0xFF)
        return false;
    for (int y = 0; y < decoded->h; ++y) {
        const uint8_t* p = static_cast<const uint8_t*>(decoded->pixels) + y * decoded->pitch;
        uint16_t* row = &out.pixels[static_cast<size_t>(y) * out.width];
        for (int x = 0; x < decoded->w; ++x, p += 3)
            row[x] = static_cast<uint16_t>((p[2] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[0] >> 3);
    }
    return true;
}

}  // namespace

bool DecodeBmp(const unsigned char* bytes, size_t size, Surface565& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* decoded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!decoded) {
        error = std::string("not a readable BMP picture (") + SDL_GetError() + ")";
        return false;
    }
    out.Resize(decoded->w, decoded->h);
    if (ConvertBgr24(decoded, out)) {
        SDL_FreeSurface(decoded);
        return true;
    }
    // SDL converts straight into the picture's pixels: a plain copy of the
    // colours, without blending by the file's alpha.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
        out.pixels.data(), out.width, out.height, 16, out.width * 2, SDL_PIXELFORMAT_RGB565);
    const bool ok = target && SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE) == 0 &&
                    SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    if (!ok) error = std::string("cannot convert the picture to 16 bits (") + SDL_GetError() + ")";
    SDL_FreeSurface(target);
    SDL_FreeSurface(decoded);
    return ok;
}

bool CheckWavBytes(const unsigned char* wav, size_t size, std::string& error) {
    WavLayout layout;
    if (!CheckWav(wav, size, layout, error)) {
        error = "not a readable WAV sound (" + error + ")";
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = size <= INT_MAX ? SDL_RWFromConstMem(wav, static_cast<int>(size)) : nullptr;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = std::string("not a readable WAV sound (") + SDL_GetError() + ")";
        return false;
    }
    SDL_FreeWAV(buffer);
    return true;
}

// Encodes the picture into the open file as PNG, one row at a time through
// `row`; false when libpng gave up, with errno as it was then in `failure`.
// Kept apart from WritePng so that no text of its lives across libpng's
// longjmp.
[[gnu::noinline]] static bool EncodePng(FILE* f, const Surface565& picture, uint8_t* row,
                                        int& failure) {
    // libpng's own messages would only repeat what the caller says.
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        failure = errno;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t c = From565(picture.At(x, y));
            row[x * 3] = c >> 16;
            row[x * 3 + 1] = (c >> 8) & 255;
            row[x * 3 + 2] = c & 255;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePng(const std::string& path, const Surface565& picture, std::string& error) {
    const int fd = OpenForWriting(path, error);
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        error = SystemReason(errno);
        ::close(fd);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
    int writeError = 0;
    if (!EncodePng(f, picture, row.data(), writeError)) {
        const bool writeFailed = std::ferror(f) != 0;
        std::fclose(f);
        error = writeFailed ? SystemReason(writeError) : "the PNG encoder failed";
        return false;
    }
    const bool flushed = std::fflush(f) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed) error = SystemReason(flushed ? errno : flushError);
    return flushed && closed;
}

}  // namespace platform
