// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder: where the game's files are found, and the one message
// that stops the program when one of them cannot be used.
#include "platform/core/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/output_file.h"
#include "platform/core/platform.h"

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
// True when the folder holds the game's pictures.
bool IsDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "back", ec);
}
#endif

// The data folder: --data, else the installed data beside the program's own
// folder (bin/../share/obrana, so that any install prefix and a staged
// DESTDIR install work), else the generated data beside the program in the
// build folder, else the data folder of the configured install prefix (in
// the browser build the page's own /data, as it has no program file).
const std::string& DataDir() {
    std::string& dir = core.run.dataDir;
    if (!dir.empty()) return dir;
    if (!core.run.options.dataDir.empty()) return dir = core.run.options.dataDir;
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path bin = exe.parent_path();
        const std::filesystem::path installed = (bin / OBRANA_DATA_FROM_BIN).lexically_normal();
        if (IsDataDir(installed)) return dir = installed.string();
        if (IsDataDir(bin / "data")) return dir = (bin / "data").string();
    }
#endif
    return dir = OBRANA_INSTALLED_DATA;
}

}  // namespace

std::string ResolveDataPath(const std::string& gameName) {
    std::string relative = gameName;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return DataDir() + "/" + relative;
}

std::string UnreadableReason(const std::string& path) {
    // Not waiting for a writer when it is a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemReason(errno);
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = "it is a folder, not a file";
    }
    ::close(fd);
    return reason;
}

void DataFileFailed(const std::string& gameName, const std::string& path,
                    const std::string& reason) {
    // The game's names use Windows' backslashes; the player's system says /.
    std::string shown = gameName;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    FatalError("Cannot read the game file \"" + shown + "\" (tried " + path + "): " + reason +
               ". Reinstall the game, or give the folder of its data with --data DIR.");
}

}  // namespace platform
