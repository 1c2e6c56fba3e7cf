// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the picture loading path as the game takes it: the header check,
// then SDL's decoder into the game's RGB565 pictures. A picture that comes
// through has the sides its header gave, within what the game can use.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/formats/bmp_check.h"
#include "platform/formats/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    platform::BmpLayout layout;
    const bool checked = platform::CheckBmpHeader(data, size, layout, error);
    platform::Picture picture = platform::DecodePicture(data, size, error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!checked) std::abort();
    if (picture->width != layout.width || picture->height != layout.height) std::abort();
    if (picture->width < 1 || picture->width > platform::kMaxPictureSide || picture->height < 1 ||
        picture->height > platform::kMaxPictureSide)
        std::abort();
    if (picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height)
        std::abort();
    return 0;
}
