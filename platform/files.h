// Inside the platform: the data folder, and the picture and sound formats
// read and written through SDL and libpng.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/raster.h"

namespace platform {

// The file of the data folder that a game name ("back\\vrata1.bmp") names.
std::string ResolveDataPath(const std::string& gameName);

// Empty when the file can be opened for reading, else why not: "the file does
// not exist", or the system's reason.
std::string UnreadableReason(const std::string& path);

// Stops the program because a file of the data folder cannot be used. Every
// picture and the tune end with this one message: the game's name of the
// file, the path tried, the reason and what to do about it.
[[noreturn]] void DataFileFailed(const std::string& gameName, const std::string& path,
                                 const std::string& reason);

// Decodes BMP bytes into RGB565, each channel cut to its top bits (through
// SDL on the desktop, the portable reader in the browser). Returns false with
// a reason. The game's pictures come through pictures.h, which checks the
// header first.
bool DecodeBmp(const unsigned char* bytes, size_t size, Surface565& out, std::string& error);

// True when the bytes are a WAV sound SDL can read; both back-ends check the
// built-in sounds with it, whether or not an audio device is open.
bool CheckWavBytes(const unsigned char* wav, size_t size, std::string& error);

// Writes a 640 x 480 RGB565 picture as PNG.
bool WritePng(const std::string& path, const Surface565& picture, std::string& error);

}  // namespace platform
