// SPDX-License-Identifier: GPL-3.0-or-later
// The list of everything the generator makes: the built-in pictures of the
// two sprite lists, the frame picture, the window icon, the picture files
// of the data folder, the five sounds and the music.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/encode.h"
#include "tools/assetgen/raster.h"
#include "tools/assetgen/sound.h"

namespace ag {

enum class Home { ImageList, ImageList2, Frame, Icon, DataFile, Sound };

struct PictureEntry {
    Home home;
    int slot;          // slot number in its list, or -1
    std::string name;  // slot name, or the file's path inside the data folder
    int width, height;
    int depth;    // bits per pixel of the stored BMP: 8, 16, 24 or 32
    bool opaque;  // drawn without a colour key
    std::function<Image()> paint;
};

// The sprites come from the slot table (game/assets/slots.h), the data-folder
// files from the file table (game/assets/data_files.h).
const std::vector<PictureEntry>& pictureCatalogue();

// A data file's path inside the data folder ("back/logo.bmp") from the name
// the game gives it ("back\logo.bmp").
std::string dataPath(const char* gameName);

// The sounds by slot; their names come from the sound table
// (game/assets/sounds.h).
struct SoundEntry {
    int slot;
    std::string name;
    Sound (*make)();
};
const std::vector<SoundEntry>& soundCatalogue();

// One generated file or blob.
struct Generated {
    std::string label;  // "ImageList 3 r1", "back/logo.bmp", "sound 0 vybuch", ...
    Home home;
    int slot;
    std::string path;  // data-folder path for data files, else empty
    std::vector<uint8_t> bytes;
    Picture shown;  // the picture as the game shows it (pictures only)
    bool isPicture = true;
};

struct Output {
    std::vector<Generated> items;
    std::vector<uint8_t> music;
};

// Paints and encodes everything. Fails (returns false with a message) when
// a painted picture does not have its catalogue size.
bool generateAll(Output* out, std::string* err);

bool writeDataFolder(const Output& out, const std::string& dir, std::string* err);
bool writeBuiltinSource(const Output& out, const std::string& path, std::string* err);
bool writeContactSheet(const Output& out, const std::string& path, std::string* err);

}  // namespace ag
