// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: the header check before the back-end's decoder (files.h) sees a
// byte, one RGB565 copy of each picture, and the cache of decoded files, so
// that a level start that loads the same files as the one before decodes
// nothing. Plain C++ and POSIX files: the desktop and the browser share it.
#include "platform/formats/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/devices.h"
#include "platform/core/input_file.h"
#include "platform/formats/bmp_check.h"

namespace platform {
namespace {

// A decoded file, with what it was when it was read.
struct CachedFile {
    off_t size = 0;
    timespec modified{};
    Picture picture;
};

std::map<std::string, CachedFile>& Cache() {
    static auto* cache = new std::map<std::string, CachedFile>();  // kept to the end
    return *cache;
}

bool SameFile(const CachedFile& cached, const struct stat& info) {
    return cached.size == info.st_size && cached.modified.tv_sec == info.st_mtim.tv_sec &&
           cached.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// Reads a whole regular file of a known size. False with the reason.
bool ReadAll(int fd, size_t size, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            error = "the file became shorter while it was read";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Picture DecodePicture(const uint8_t* bytes, size_t size, std::string& error) {
    BmpLayout layout;
    if (!CheckBmpHeader(bytes, size, layout, error)) return nullptr;
    auto picture = std::make_shared<Surface565>();
    if (!DecodeBmp(bytes, size, *picture, error)) return nullptr;
    if (picture->width != layout.width || picture->height != layout.height) {
        error = "decoded as " + std::to_string(picture->width) + " x " +
                std::to_string(picture->height) + " pixels, not the header's " +
                std::to_string(layout.width) + " x " + std::to_string(layout.height);
        return nullptr;
    }
    return picture;
}

Picture LoadPictureFile(const std::string& path, std::string& error) {
    // Only a regular file: a named pipe or a device is refused without a
    // wait and without a byte read. Its size is checked below.
    struct stat info {};
    const int fd = OpenRegularFile(path, SIZE_MAX, info, error);
    if (fd < 0) return nullptr;
    auto found = Cache().find(path);
    if (found != Cache().end() && SameFile(found->second, info)) {
        ::close(fd);
        return found->second.picture;
    }
    // Refused on its size before it is read: no file larger than the largest
    // picture is ever held.
    std::vector<uint8_t> bytes;
    const bool read = CheckBmpFileSize(static_cast<uint64_t>(info.st_size), error) &&
                      ReadAll(fd, static_cast<size_t>(info.st_size), bytes, error);
    ::close(fd);
    Picture picture = read ? DecodePicture(bytes.data(), bytes.size(), error) : nullptr;
    if (!picture) {
        if (found != Cache().end()) Cache().erase(found);
        return nullptr;
    }
    CachedFile& cached = Cache()[path];
    cached.size = info.st_size;
    cached.modified = info.st_mtim;
    cached.picture = picture;
    return picture;
}

}  // namespace platform
