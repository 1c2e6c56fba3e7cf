// SPDX-License-Identifier: GPL-3.0-or-later
// Checked writes of the run's output files.
#include "platform/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/core/platform.h"
#include "platform/core/stop_signals.h"
#include "platform/core/xdg.h"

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
        case EFBIG:
            return "the file is larger than this system lets it be";
        case EPIPE:
            return "nothing reads the pipe any more";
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
    if (!core.run.writeFailed)
        core.run.writeFailure = std::string("cannot write ") + what + " " + path + ": " + reason;
    core.run.writeFailed = true;
    core.run.closeRequested = true;
}

bool AWriteFailed() {
    return core.run.writeFailed;
}

int OpenForWriting(const std::string& path, std::string& reason) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int why = errno;
        // Only a pipe without a reader fails so.
        reason = why == ENXIO ? "nobody reads the pipe" : SystemReason(why);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OutputFile::Open(const std::string& path, const char* what, std::string& error,
                      Ending ending) {
    Close();
    std::string reason;
    fd_ = OpenForWriting(path, reason);
    if (fd_ < 0) {
        error = std::string("cannot write ") + what + " " + path + ": " + reason;
        return false;
    }
    path_ = path;
    what_ = what;
    ending_ = ending;
    pending_.clear();
    pending_.reserve(1 << 16);
    whole_ = 0;
    complete_ = -1;
    struct stat info {};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    return true;
}

bool OutputFile::CutBack(off_t size) {
    if (fd_ < 0 || size < 0 || size > Size()) return false;
    if (size >= whole_) {
        pending_.resize(static_cast<size_t>(size - whole_));
        return true;
    }
    pending_.clear();
    if (!regular_ || ::ftruncate(fd_, size) != 0 || ::lseek(fd_, size, SEEK_SET) != size) {
        Failed(regular_ ? errno : ESPIPE);
        return false;
    }
    whole_ = size;
    return true;
}

// Writes `text` (whole lines) at the end of the file; on a failure the
// file is cut back to its last whole line and `error` says why.
bool OutputFile::WriteOut(std::string_view text, int& error) {
    size_t done = 0;
    // Once the run is to end, a pipe that takes no more holds nothing up:
    // what it cannot take now is given up.
    bool waits = true;
    auto noLongerWait = [&] {
        if (waits) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        waits = false;
    };
    if (StopSignal()) noLongerWait();
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        // A signal breaks a write off (with what went out so far, or none).
        if (StopSignal()) noLongerWait();
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = wrote < 0 ? errno : ENOSPC;
            // The whole lines of what did go out stay.
            const size_t lineEnd = text.substr(0, done).rfind('\n');
            if (lineEnd != std::string_view::npos) whole_ += static_cast<off_t>(lineEnd + 1);
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    whole_ += static_cast<off_t>(text.size());
    return true;
}

void OutputFile::Write(std::string_view text) {
    if (fd_ < 0) return;
    pending_.append(text);
}

void OutputFile::Flush() {
    if (fd_ < 0) return;
    if (!pending_.empty()) {
        int error = 0;
        const bool written = WriteOut(pending_, error);
        pending_.clear();
        if (!written) return Failed(error);
    }
    complete_ = core.run.frame;
}

// The torn line cut off (a device or a pipe cannot be cut: it keeps what it
// took), then the ending for the last frame the file holds whole, if there
// is room for it; then one message that says what the file holds.
void OutputFile::Failed(int error) {
    std::string reason =
        error == EAGAIN ? "the pipe took no more before the run was stopped" : SystemReason(error);
    if (::ftruncate(fd_, whole_) == 0) {
        reason += "; it is cut back to its last whole line";
        if (ending_) {
            int again = 0;
            const bool ended = complete_ >= 0 && WriteOut(ending_(complete_), again);
            if (!ended) (void)::ftruncate(fd_, whole_);
            const std::string frame = std::to_string(complete_ < 0 ? 0 : complete_);
            reason += ended ? " and replays up to frame " + frame
                            : ", which replays up to frame " + frame + " with --frames " + frame;
        } else if (complete_ >= 0) {
            reason += ", frame " + std::to_string(complete_);
        }
    }
    ::close(fd_);
    fd_ = -1;
    pending_.clear();
    WriteFailed(what_, path_, reason);
}

void OutputFile::Close() {
    if (fd_ < 0) return;
    if (ending_) Write(ending_(core.run.frame));
    Flush();
    if (fd_ < 0) return;  // given up, and said so
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) WriteFailed(what_, path_, SystemReason(errno));
}

std::string TemporaryBeside(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return path;
    const size_t slash = path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameAt) + "." + path.substr(nameAt) + ".part-" +
           std::to_string(::getpid());
}

bool PutInPlace(const std::string& temporary, const std::string& path, bool written,
                std::string& error) {
    if (temporary == path) return written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (written) error = SystemReason(errno);
    std::remove(temporary.c_str());
    return false;
}

namespace {

// The folder a file goes into ("." for a bare name), and why nothing can be
// written there, or nothing.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FolderProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? "the folder " + folder + " does not exist"
                               : "the folder " + folder + ": " + SystemReason(errno);
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder + " cannot be written to: " + SystemReason(errno);
    return "";
}

}  // namespace

int CheckOutputFolders(const Options& options) {
    struct Output {
        const char* option;
        const char* what;
        const std::string& path;
    };
    std::vector<Output> outputs = {{"--record", "the recording", options.recordFile},
                                   {"--dump-state", "the state dump", options.dumpStateFile}};
    for (const auto& shot : options.screenshots)
        outputs.push_back({"--screenshot", "the screenshot", shot.file});
    for (const Output& o : outputs) {
        if (o.path.empty()) continue;
        // A file that is there already (a device, a pipe) needs no new entry.
        struct stat info {};
        if (::stat(o.path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) continue;
        const std::string problem = FolderProblem(FolderOf(o.path));
        if (problem.empty()) continue;
        std::fprintf(stderr,
                     "obrana: cannot write %s %s: %s; give %s a file in a folder you can "
                     "write to\n",
                     o.what, o.path.c_str(), problem.c_str(), o.option);
        return 1;
    }
    return -1;
}

void KeepStandardStreamsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
        error = "cannot make the folder " + path.substr(0, slash);
        return false;
    }
    const std::string temporary = TemporaryBeside(path);
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    out.close();
    if (!out) error = "cannot write the file; nothing is left of it";
    return PutInPlace(temporary, path, static_cast<bool>(out), error);
}

}  // namespace platform
