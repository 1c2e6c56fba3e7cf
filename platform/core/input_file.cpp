// SPDX-License-Identifier: GPL-3.0-or-later
// Small input files read whole: opened without waiting (a named pipe with no
// writer would hold the open for ever), checked for their kind, then read up
// to their limit.
#include "platform/core/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/core/harness.h"
#include "platform/core/output_file.h"
#include "platform/core/stop_signals.h"
#include "platform/formats/script_reader.h"

namespace platform {
namespace {

std::string NotReadable(mode_t mode) {
    return std::string("it is ") + NotAFileOrPipe(mode);
}

// What a file that is no regular file is, as a reason not to read it.
}  // namespace

// Callers rule out a regular file and a pipe first: either would fall through to the last line and
// be called neither.
const char* NotAFileOrPipe(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISCHR(mode)) return "a character device, not a file or a pipe";
    if (S_ISBLK(mode)) return "a block device, not a file or a pipe";
    if (S_ISSOCK(mode)) return "a socket, not a file or a pipe";
    return "not a regular file or a pipe";
}

// Each poll gets the full 5000 ms: a signal that interrupts it starts the wait anew, if
// EndAtAStopSignal returns.
bool WriterCame(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, kPipeWriterWaitMs);
        // A writer that closed the pipe again without a byte counts too: poll reports the hang-up,
        // and the next read gives the end.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // the read that follows says why
        EndAtAStopSignal();
    }
}

namespace {

std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
    if (S_ISCHR(mode)) return "it is a character device, not a regular file";
    if (S_ISBLK(mode)) return "it is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

}  // namespace

// On success the caller owns the descriptor and must close it; a failed check closes it here. The
// checks use fstat on the open descriptor, so they hold for the very file that will be read, even
// if the path comes to name another one.
int OpenRegularFile(const std::string& path, size_t limit, struct stat& info, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason(errno);
        return -1;
    }
    info = {};
    if (::fstat(fd, &info) != 0) {
        reason = SystemReason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = NotRegular(info.st_mode);
    } else if (static_cast<uint64_t>(info.st_size) > limit) {
        reason = "it is larger than " + SizeForMessage(limit);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

bool ReadRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
                     std::string& reason) {
    bytes.clear();
    struct stat info {};
    const int fd = OpenRegularFile(path, limit, info, reason);
    if (fd < 0) return false;
    // Read to the end, whatever the size said: a file that grew past the
    // limit since is refused all the same.
    const size_t most = limit == SIZE_MAX ? limit : limit + 1;
    // One byte over the size leaves room for the read that finds the end: a file of 10 bytes gets
    // 11, the first read takes 10 and the next returns 0 without growing the buffer. It also keeps
    // an empty file from a read of 0 bytes, which would return 0 whatever the file holds.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t done = 0;
    for (;;) {
        // One byte over the limit is enough to prove the file too large. With limit 100 and a size
        // of 60 the buffer grows from 61 to 101 bytes, not 122, and a 101st byte is refused below.
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, most));
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            EndAtAStopSignal();
            continue;
        }
        if (got < 0) {
            reason = SystemReason(errno);
            break;
        }
        if (got == 0) {
            bytes.resize(done);
            ::close(fd);
            return true;
        }
        done += static_cast<size_t>(got);
        if (done > limit) {
            reason = "it is larger than " + SizeForMessage(limit);
            break;
        }
    }
    ::close(fd);
    bytes.clear();
    return false;
}

// Takes the largest unit that divides the size exactly, so nothing is rounded: 16384 gives "16
// KB", 1536 stays "1536 bytes".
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
        // Kept at once, since building the message may change errno before the test for ENOENT.
        const int why = errno;
        error = shown + SystemReason(why);
        return why == ENOENT ? InputRead::Missing : InputRead::Failed;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        error = shown + (known ? NotReadable(info.st_mode) : SystemReason(errno));
        ::close(fd);
        return InputRead::Failed;
    }
    // Without this wait, a read from a pipe that has no writer yet would return 0 and pass for an
    // empty file.
    if (S_ISFIFO(info.st_mode) && !WriterCame(fd)) {
        error = shown + "no program writes into the pipe (waited " +
                std::to_string(kPipeWriterWaitMs / 1000) +
                " seconds); start the writer first, or give a file";
        ::close(fd);
        return InputRead::Failed;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor blocks again from here on, so a writer that pauses is waited for; a
    // non-blocking read would fail with EAGAIN instead.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            EndAtAStopSignal();
            continue;
        }
        if (got < 0) {
            error = shown + SystemReason(errno);
            ::close(fd);
            return InputRead::Failed;
        }
        if (got == 0) break;
        // Tested before the append, so the text never exceeds the limit. A failure midway leaves
        // the part read so far in it: only the result tells whether it is whole.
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
