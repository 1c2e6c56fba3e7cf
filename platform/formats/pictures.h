// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: pictures decoded from BMP bytes and files. Every
// picture is checked (bmp_check.h) before the back-end decodes it (files.h),
// decoded straight into RGB565, and kept once: the sprite slots and the cache
// of decoded files share the one copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/raster.h"

namespace platform {

using Picture = std::shared_ptr<const Surface565>;

// Checks and decodes BMP bytes: the path of every picture the game uses.
// Null, with what is wrong in `error`, when they are not a picture the game
// can use.
Picture DecodePicture(const uint8_t* bytes, size_t size, std::string& error);

// The picture of a file. A file decoded before and unchanged since (the same
// size and modification time) gives the same picture again without being
// read; a new or changed one is checked on its size, read, checked and
// decoded, and replaces what was kept for it. Null, with the reason, when it
// cannot be read or used.
Picture LoadPictureFile(const std::string& path, std::string& error);

}  // namespace platform
