// SPDX-License-Identifier: GPL-3.0-or-later
// obrana-web-pictures: the browser build's pictures as 16-bit BMPs of the
// RGB565 pixels the desktop's reader gives (platform/formats/bmp565.h), so
// that the page downloads two thirds of the bytes and the game gets the same
// pixels: every .bmp of a data folder written again in place, and the
// built-in assets' source written again with its pictures so (the sounds,
// and the window icon with its alpha, as they are).
//
//   obrana-web-pictures DATA_FOLDER BUILTIN_OUT.cpp
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/assets/builtin.h"
#include "platform/formats/bmp565.h"
#include "platform/formats/pictures.h"

namespace {

namespace fs = std::filesystem;

// The 16-bit form of BMP bytes, or the bytes as they are when they are
// fewer (a picture with a palette); false with the reason on the standard
// error.
bool Repack(const std::string& name, const unsigned char* bytes, size_t size,
            std::vector<uint8_t>& out) {
    std::string error;
    const platform::Picture picture = platform::DecodePicture(bytes, size, error);
    if (!picture) {
        std::fprintf(stderr, "obrana-web-pictures: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    out = platform::EncodeBmp565(*picture);
    if (out.size() >= size) out.assign(bytes, bytes + size);
    return true;
}

bool RepackFolder(const fs::path& folder) {
    std::error_code failed;
    for (const auto& entry : fs::recursive_directory_iterator(folder, failed)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        std::vector<uint8_t> packed;
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "obrana-web-pictures: %s cannot be read\n", entry.path().c_str());
            return false;
        }
        if (!Repack(entry.path().string(), bytes.data(), bytes.size(), packed)) return false;
        std::ofstream out(entry.path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()),
                  static_cast<std::streamsize>(packed.size()));
        if (!out) {
            std::fprintf(stderr, "obrana-web-pictures: %s cannot be written\n",
                         entry.path().c_str());
            return false;
        }
    }
    if (failed) {
        std::fprintf(stderr, "obrana-web-pictures: %s: %s\n", folder.c_str(),
                     failed.message().c_str());
        return false;
    }
    return true;
}

// The built-in assets' source: one string literal a blob, as the asset
// generator writes it.
class Source {
   public:
    // The blob's name in the source ("{nullptr, 0}" for an empty slot).
    std::string Blob(const unsigned char* bytes, size_t size) {
        if (size == 0) return "{nullptr, 0}";
        const std::string name = "kBlob" + std::to_string(count_++);
        text_ += "const unsigned char " + name + "[] =\n    \"";
        size_t column = 0;
        for (size_t i = 0; i < size; ++i) {
            const unsigned char c = bytes[i];
            char piece[8];
            if (c >= 32 && c < 127 && c != '"' && c != '\\' && c != '?')
                std::snprintf(piece, sizeof piece, "%c", c);
            else
                std::snprintf(piece, sizeof piece, "\\%03o", c);
            text_ += piece;
            column += std::char_traits<char>::length(piece);
            if (column >= 96 && i + 1 < size) {
                text_ += "\"\n    \"";
                column = 0;
            }
        }
        text_ += "\";\n";
        return "{" + name + ", " + std::to_string(size) + "}";
    }
    std::string& Text() { return text_; }

   private:
    std::string text_;
    int count_ = 0;
};

// A picture slot's entry, its picture in 16 bits.
bool PictureBlob(Source& source, const std::string& name, const BuiltinBlob& blob,
                 std::vector<std::vector<uint8_t>>& kept, std::string& entry) {
    if (blob.size == 0) {
        entry = source.Blob(nullptr, 0);
        return true;
    }
    kept.emplace_back();
    if (!Repack(name, blob.data, blob.size, kept.back())) return false;
    entry = source.Blob(kept.back().data(), kept.back().size());
    return true;
}

bool WriteBuiltin(const fs::path& path) {
    Source source;
    std::vector<std::vector<uint8_t>> kept;
    std::string tables;
    auto list = [&](const char* name, const BuiltinBlob* blobs, int count, const char* size) {
        std::string entries;
        for (int i = 0; i < count; ++i) {
            std::string entry;
            if (!PictureBlob(source, std::string(name) + " " + std::to_string(i), blobs[i], kept,
                             entry))
                return false;
            entries += "    " + entry + ",\n";
        }
        tables +=
            std::string("const BuiltinBlob ") + name + "[" + size + "] = {\n" + entries + "};\n";
        return true;
    };
    if (!list("kBuiltinImageList", kBuiltinImageList, kImageSlotCount, "kImageSlotCount") ||
        !list("kBuiltinImageList2", kBuiltinImageList2, kImage2SlotCount, "kImage2SlotCount"))
        return false;
    std::string frame;
    if (!PictureBlob(source, "the frame picture", kBuiltinFramePicture, kept, frame)) return false;
    tables += "const BuiltinBlob kBuiltinFramePicture = " + frame + ";\n";
    std::string sounds;
    for (int i = 0; i < kSoundSlots; ++i)
        sounds += "    " + source.Blob(kBuiltinSounds[i].data, kBuiltinSounds[i].size) + ",\n";
    tables += "const BuiltinBlob kBuiltinSounds[kSoundSlots] = {\n" + sounds + "};\n";
    tables +=
        "const BuiltinBlob kBuiltinIcon = " + source.Blob(kBuiltinIcon.data, kBuiltinIcon.size) +
        ";\n";

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Written by obrana-web-pictures from the built-in assets. Do not edit.\n"
           "#include \"game/assets/builtin.h\"\n\nnamespace {\n"
        << source.Text() << "}  // namespace\n\n"
        << tables;
    if (!out) {
        std::fprintf(stderr, "obrana-web-pictures: %s cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: obrana-web-pictures DATA_FOLDER BUILTIN_OUT.cpp\n");
        return 2;
    }
    return RepackFolder(argv[1]) && WriteBuiltin(argv[2]) ? 0 : 1;
}
