// Checked writes of the run's output files.
#include "platform/core/output_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/platform.h"

namespace platform {

std::string SystemReason(int error) {
    switch (error) {
        case ENOENT:
            return "the file does not exist";
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOSPC:
            return "no space left on the device";
        case EISDIR:
            return "it is a folder, not a file";
        case ENOTDIR:
            return "a part of the path is not a folder";
        default: {
            std::string reason = std::strerror(error);
            if (!reason.empty())
                reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
            return reason;
        }
    }
}

void WriteFailed(const char* what, const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "obrana: cannot write %s %s: %s\n", what, path.c_str(), reason.c_str());
    core.run.writeFailed = true;
    core.run.closeRequested = true;
}

bool AWriteFailed() {
    return core.run.writeFailed;
}

bool OutputFile::Open(const std::string& path, const char* what, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = std::string("cannot write ") + what + " " + path + ": " + SystemReason(errno);
        return false;
    }
    path_ = path;
    what_ = what;
    return true;
}

void OutputFile::Failed(int error) {
    std::fclose(file_);
    file_ = nullptr;
    WriteFailed(what_, path_, SystemReason(error));
}

void OutputFile::Write(std::string_view text) {
    if (!file_) return;
    dirty_ = true;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Failed(errno);
}

void OutputFile::Flush() {
    if (!file_ || !dirty_) return;
    dirty_ = false;
    if (std::fflush(file_) != 0) Failed(errno);
}

void OutputFile::Close() {
    if (!file_) return;
    const bool flushed = std::fflush(file_) == 0;
    const int error = errno;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0 || !flushed)
        WriteFailed(what_, path_, SystemReason(flushed ? errno : error));
}

}  // namespace platform
