// SPDX-License-Identifier: GPL-3.0-or-later
// The tune check: a MIDI file is looked through once before it is played, so
// that a broken tune is refused at start-up with the same verdict whether or
// not the game has sound. It also yields how long the tune plays.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Longest tune the game plays: its music is rendered to memory in full.
constexpr double kLongestTuneSeconds = 600.0;

struct TuneFacts {
    int tracks = 0;
    double seconds = 0;  // from the start to the last track's end, through the tempo changes
};

// Checks a Standard MIDI File: the header, every track chunk lying within the
// file, and every event lying within its track. False with the reason (no file
// name) when the bytes are no tune the game can play.
bool CheckTune(const unsigned char* bytes, size_t size, TuneFacts& facts, std::string& error);

}  // namespace platform
