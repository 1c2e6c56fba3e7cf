// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the data folder, where the game's files are found.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The file of the data folder that a game name ("back\\vrata1.bmp") names.
std::string ResolveDataPath(const std::string& gameName);

// The largest tune file read (a tune of the game's is some kilobytes).
constexpr size_t kMostTuneBytes = size_t{1} << 20;

// Empty when the file can be opened for reading, else why not: "the file does
// not exist", or the system's reason.
std::string UnreadableReason(const std::string& path);

// Stops the program because a file of the data folder cannot be used. Every
// picture and the tune end with this one message: the game's name of the
// file, the path tried, the reason and what to do about it.
[[noreturn]] void DataFileFailed(const std::string& gameName, const std::string& path,
                                 const std::string& reason);

}  // namespace platform
