// Inside the platform: a small file that a run reads whole before it starts
// (the settings file), from a regular file or a pipe, never from a device
// that has no end.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class InputRead { Read, Missing, Failed };

// Reads the whole of `path` into `text`: a regular file, or a pipe whose
// writer must start within kPipeWriterWaitMs (core/harness.h); at most
// `limit` bytes. Missing when there is no such file (`error` says so all the
// same); Failed with a message naming `what` and the path, and why.
InputRead ReadInputFile(const std::string& path, const std::string& what, size_t limit,
                        std::string& text, std::string& error);

// "1 MB" for 1 << 20: the limit as the messages and the help say it.
std::string SizeForMessage(size_t bytes);

}  // namespace platform
