// Files: the data folder, BMP decoding (through SDL; pictures.cpp checks
// every picture before it comes here) and PNG screenshots.
// The browser build decodes and writes its files without SDL and libpng
// (web_files.cpp) and shares the data folder's part.
#include "platform/files.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <png.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/backend.h"
#include "platform/output_file.h"
#include "platform/shared.h"

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
// True when the folder holds the game's pictures.
bool IsDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "back", ec);
}
#endif

// The data folder: --data, else the installed data beside the program's own
// folder (bin/../share/obrana, so that any install prefix and a staged
// DESTDIR install work), else the generated data beside the program in the
// build folder, else the data folder of the configured install prefix (in
// the browser build the page's own /data, as it has no program file).
const std::string& DataDir() {
    static std::string dir;
    if (!dir.empty()) return dir;
    if (!core.options.dataDir.empty()) return dir = core.options.dataDir;
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path bin = exe.parent_path();
        const std::filesystem::path installed = (bin / OBRANA_DATA_FROM_BIN).lexically_normal();
        if (IsDataDir(installed)) return dir = installed.string();
        if (IsDataDir(bin / "data")) return dir = (bin / "data").string();
    }
#endif
    return dir = OBRANA_INSTALLED_DATA;
}

#ifndef __EMSCRIPTEN__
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
#endif

}  // namespace

std::string ResolveDataPath(const std::string& gameName) {
    std::string relative = gameName;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return DataDir() + "/" + relative;
}

std::string UnreadableReason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemReason(errno);
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = "it is a folder, not a file";
    }
    ::close(fd);
    return reason;
}

void DataFileFailed(const std::string& gameName, const std::string& path,
                    const std::string& reason) {
    FatalError("Cannot read the game file \"" + gameName + "\" (tried " + path + "): " + reason +
               ". Reinstall the game, or give the folder of its data with --data DIR.");
}

#ifndef __EMSCRIPTEN__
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
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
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
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = SystemReason(errno);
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

#endif

}  // namespace platform
