// obrana-assetgen: paints every picture, synthesises the sounds and writes
// the music of the game.
//   obrana-assetgen --data DIR --builtin FILE.cpp [--contact-sheet FILE.png]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/catalogue.h"

int main(int argc, char** argv) {
    std::string data, builtin, sheet;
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
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s --data DIR --builtin FILE.cpp [--contact-sheet FILE.png]\n",
                         argv[0]);
            return 2;
        }
    }
    if (data.empty() && builtin.empty() && sheet.empty()) {
        std::fprintf(stderr, "usage: %s --data DIR --builtin FILE.cpp [--contact-sheet FILE.png]\n",
                     argv[0]);
        return 2;
    }
    ag::Output out;
    std::string err;
    bool ok = ag::generateAll(&out, &err);
    if (ok && !builtin.empty()) ok = ag::writeBuiltinSource(out, builtin, &err);
    if (ok && !sheet.empty()) ok = ag::writeContactSheet(out, sheet, &err);
    if (ok && !data.empty()) ok = ag::writeDataFolder(out, data, &err);
    if (!ok) {
        std::fprintf(stderr, "obrana-assetgen: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
