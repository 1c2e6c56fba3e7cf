// SPDX-License-Identifier: GPL-3.0-or-later
// obrana-assetgen: paints every picture, synthesises the sounds and writes
// the music of the game.
//   obrana-assetgen --data DIR --builtin FILE.cpp [--contact-sheet FILE.png]
//                   [--extract DIR] [--icon FILE.png] [--icons DIR]
// --extract writes every built-in picture and sound as its own BMP or WAV
// file (named after its list, slot and name) so they can be inspected and
// measured with ordinary tools. --icon writes the desktop icon, 256 x 256
// with alpha; --icons writes it at every size of the desktop's icon theme,
// painted at that size, as DIR/NxN/apps/obrana.png.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/encode.h"

// The desktop icon at the sizes of the hicolor icon theme, each painted at
// its own size so that the small ones stay sharp.
static bool writeIcons(const std::string& dir, std::string* err) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        const std::filesystem::path apps = std::filesystem::path(dir) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(apps, ec);
        if (!ag::writePng((apps / "obrana.png").string(), ag::toIcon(ag::art::iconAt(size)), err))
            return false;
    }
    return true;
}

// The built-in pictures and sounds as separate files, e.g.
// "ImageList_3_r1.bmp" and "sound_0_vybuch.wav".
static bool extractBuiltins(const ag::Output& out, const std::string& dir, std::string* err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const ag::Generated& g : out.items) {
        if (g.home == ag::Home::DataFile) continue;
        std::string name = g.label;
        for (char& ch : name)
            if (ch == ' ' || ch == '/') ch = '_';
        name += g.isPicture ? ".bmp" : ".wav";
        std::ofstream f(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(g.bytes.data()), std::streamsize(g.bytes.size()));
        if (!f) {
            *err = "cannot write " + name + " in " + dir;
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    std::string data, builtin, sheet, extract, icon, icons;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* dst) {
            if (i + 1 >= argc) return false;
            *dst = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--data")
            ok = value(&data);
        else if (a == "--builtin")
            ok = value(&builtin);
        else if (a == "--contact-sheet")
            ok = value(&sheet);
        else if (a == "--extract")
            ok = value(&extract);
        else if (a == "--icon")
            ok = value(&icon);
        else if (a == "--icons")
            ok = value(&icons);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s --data DIR --builtin FILE.cpp [--contact-sheet FILE.png] "
                         "[--extract DIR] [--icon FILE.png] [--icons DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (data.empty() && builtin.empty() && sheet.empty() && extract.empty() && icon.empty() &&
        icons.empty()) {
        std::fprintf(stderr,
                     "usage: %s --data DIR --builtin FILE.cpp [--contact-sheet FILE.png] "
                     "[--extract DIR] [--icon FILE.png] [--icons DIR]\n",
                     argv[0]);
        return 2;
    }
    ag::Output out;
    std::string err;
    bool ok = ag::generateAll(&out, &err);
    if (ok && !builtin.empty()) ok = ag::writeBuiltinSource(out, builtin, &err);
    if (ok && !sheet.empty()) ok = ag::writeContactSheet(out, sheet, &err);
    if (ok && !data.empty()) ok = ag::writeDataFolder(out, data, &err);
    if (ok && !extract.empty()) ok = extractBuiltins(out, extract, &err);
    if (ok && !icon.empty()) ok = ag::writePng(icon, ag::toIcon(ag::art::iconAt(256)), &err);
    if (ok && !icons.empty()) ok = writeIcons(icons, &err);
    if (!ok) {
        std::fprintf(stderr, "obrana-assetgen: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
