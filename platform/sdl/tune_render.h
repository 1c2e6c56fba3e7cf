// SPDX-License-Identifier: GPL-3.0-or-later
// The tune rendered to sound: a MIDI file played through a General MIDI
// soundfont with FluidSynth, into memory, faster than it plays. The game
// renders its tune once at start-up on a worker thread and loops the result.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Interleaved stereo samples, full scale at +-1.
struct RenderedTune {
    int rate = 0;
    // The tune from its first tick to the end of its longest track. Sized
    // before rendering starts and filled in order; bodyReady frames of it
    // (read with acquire) are final, so a player may start before the end.
    std::vector<float> body;
    std::atomic<size_t> bodyReady{0};
    // What still sounds after the end (releases, reverb), faded to silence:
    // laid over the start of the next play when the tune loops.
    std::vector<float> tail;
    std::atomic<bool> tailReady{false};
};

constexpr double kTuneTailSeconds = 2.0;

// Renders the tune bytes (checked by CheckTune, lasting `seconds`) with the
// soundfont file at the sample rate. Stops early, returning false with an
// empty error, once *cancel turns true. False with a reason when the
// soundfont or the tune cannot be used.
bool RenderTune(const std::vector<unsigned char>& midi, double seconds,
                const std::string& soundfont, int rate, RenderedTune& out, std::string& error,
                const std::atomic<bool>* cancel = nullptr);

}  // namespace platform
