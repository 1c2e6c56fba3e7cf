// Small input files read whole: opened without waiting (a named pipe with no
// writer would hold the open for ever), checked for their kind, then read up
// to their limit.
#include "platform/core/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/harness.h"
#include "platform/core/output_file.h"
#include "platform/formats/script_reader.h"

namespace platform {
namespace {

const char* NotReadable(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISCHR(mode)) return "it is a character device, not a file or a pipe";
    if (S_ISBLK(mode)) return "it is a block device, not a file or a pipe";
    if (S_ISSOCK(mode)) return "it is a socket, not a file or a pipe";
    return "it is not a regular file or a pipe";
}

// True once the pipe has bytes or its end, false when no program has opened
// it for writing within the wait.
bool WriterCame(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, kPipeWriterWaitMs);
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // the read that follows says why
    }
}

}  // namespace

std::string SizeForMessage(size_t bytes) {
    if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

InputRead ReadInputFile(const std::string& path, const std::string& what, size_t limit,
                        std::string& text, std::string& error) {
    const std::string shown =
        "cannot read " + what + " " + QuoteForMessage(path, path.size()) + ": ";
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        error = shown + SystemReason(why);
        return why == ENOENT ? InputRead::Missing : InputRead::Failed;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        error = shown + (known ? NotReadable(info.st_mode) : SystemReason(errno).c_str());
        ::close(fd);
        return InputRead::Failed;
    }
    if (S_ISFIFO(info.st_mode) && !WriterCame(fd)) {
        error = shown + "no program writes into the pipe (waited " +
                std::to_string(kPipeWriterWaitMs / 1000) +
                " seconds); start the writer first, or give a file";
        ::close(fd);
        return InputRead::Failed;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = shown + SystemReason(errno);
            ::close(fd);
            return InputRead::Failed;
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > limit) {
            error = shown + "it is larger than " + SizeForMessage(limit);
            ::close(fd);
            return InputRead::Failed;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return InputRead::Read;
}

}  // namespace platform
