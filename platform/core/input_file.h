// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: a small file that a run reads whole before it starts
// (the settings file), from a regular file or a pipe, never from a device
// that has no end.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

enum class InputRead { Read, Missing, Failed };

// Reads the whole of `path` into `text`: a regular file, or a pipe whose
// writer must start within kPipeWriterWaitMs (core/harness.h); at most
// `limit` bytes. Missing when there is no such file (`error` says so all the
// same); Failed with a message naming `what` and the path, and why.
InputRead ReadInputFile(const std::string& path, const std::string& what, size_t limit,
                        std::string& text, std::string& error);

// Opens `path` for reading without waiting on it (a named pipe with no
// writer would hold a plain open for ever): a regular file of at most `limit`
// bytes, its facts in `info`. The descriptor, or -1 with the reason: the
// system's ("the file does not exist"), "it is a pipe, not a regular file",
// "it is larger than 1 MB".
// What a file that is neither a regular file nor a pipe is, for a message
// ("a folder, not a file").
const char* NotAFileOrPipe(mode_t mode);

// True once the pipe `fd` has bytes or its end, false when no program has
// opened it for writing within the wait: a named pipe with no writer would
// keep the game waiting for ever.
bool WriterCame(int fd);

int OpenRegularFile(const std::string& path, size_t limit, struct stat& info, std::string& reason);

// Reads the whole of a regular file of at most `limit` bytes into `bytes`:
// the files of the data folder, which are never read from a pipe or a device.
// False with the reason, as OpenRegularFile says it.
bool ReadRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
                     std::string& reason);

// "1 MB" for 1 << 20: the limit as the messages and the help say it.
std::string SizeForMessage(size_t bytes);

}  // namespace platform
