// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders, read from the environment and user-dirs.dirs; no
// program is run for them.
#include "platform/core/xdg.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/..."
// or with an absolute path, in the form xdg-user-dirs-update writes.
std::string ConfiguredPictures(const std::string& home) {
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t close = line.find('"', key.size());
        if (close == std::string::npos) continue;
        std::string value = line.substr(key.size(), close - key.size());
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        found = value;  // the last line counts, as for the shell
    }
    // The home folder itself means the player turned the folder off.
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    if (found == home) return "";
    return found;
}

}  // namespace

std::string ConfigHome() {
    const std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    const std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.config";
}

std::string StateHome() {
    const std::string xdg = Env("XDG_STATE_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    const std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.local/state";
}

std::string PicturesFolder() {
    const std::string home = Env("HOME");
    if (!home.empty()) {
        const std::string configured = ConfiguredPictures(home);
        if (IsFolder(configured)) return configured;
        if (IsFolder(home + "/Pictures")) return home + "/Pictures";
    }
    return ".";
}

bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsFolder(path);
}

}  // namespace platform
