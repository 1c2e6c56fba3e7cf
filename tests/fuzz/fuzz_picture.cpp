// Fuzzes the picture loading path as the game takes it: the header check
// first, then the decoder into the game's RGB565 pictures. A picture that
// comes through has the sides its header gave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/bmp_check.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    platform::BmpLayout layout;
    if (!platform::CheckBmpHeader(data, size, layout, error)) return 0;
    platform::Surface565 picture;
    if (!platform::DecodeBmp(data, size, picture, error)) return 0;
    if (picture.width <= 0 || picture.height <= 0) std::abort();
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) std::abort();
    if (picture.width != layout.width || picture.height != layout.height) std::abort();
    return 0;
}
