// SPDX-License-Identifier: GPL-3.0-or-later
// The file formats of the browser build, which has neither SDL nor libpng:
// pictures through the portable BMP decoder, sounds checked by the WAV reader,
// screenshots written by stb_image_write. The data folder is the core's (core/data_folder.cpp).
#include <cstdio>
#include <vector>

#include "platform/core/devices.h"
#include "platform/formats/portable.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace platform {

bool DecodeBmp(const unsigned char* bytes, size_t size, Surface565& out, std::string& error) {
    return DecodeBmpPortable(bytes, size, out, error);
}

bool CheckWavBytes(const unsigned char* wav, size_t size, std::string& error) {
    WavSound sound;
    return ParseWav(wav, size, sound, error);
}

bool WritePng(const std::string& path, const Surface565& picture, std::string& error) {
    std::vector<unsigned char> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t c = From565(picture.pixels[i]);
        rgb[i * 3] = c >> 16;
        rgb[i * 3 + 1] = (c >> 8) & 255;
        rgb[i * 3 + 2] = c & 255;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write the file";
        return false;
    }
    auto write = [](void* file, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(file));
    };
    const bool encoded = stbi_write_png_to_func(write, f, picture.width, picture.height, 3,
                                                rgb.data(), picture.width * 3) != 0;
    const bool closed = std::fclose(f) == 0;
    if (!encoded || !closed) error = encoded ? "cannot write the file" : "the PNG encoder failed";
    return encoded && closed;
}

}  // namespace platform
