// SPDX-License-Identifier: GPL-3.0-or-later
// The five sound effects, synthesised: explosion, machine gun, cannon,
// missile and alien shot. Each comes back as 16-bit samples, interleaved by
// channel, at 44100 samples per second: the rate the game mixes at
// (platform/core/voices.h), so that no sound is resampled on its way out.
#pragma once

#include <cstdint>
#include <vector>

namespace ag {

constexpr int kSampleRate = 44100;

struct Sound {
    int channels;
    std::vector<int16_t> samples;
};

// Number of sample frames in a sound of the given length in milliseconds.
int framesForMs(int ms);

Sound makeExplosion();   // vybuch: 2 channels, 2009 ms
Sound makeMachineGun();  // kul: 440 ms
Sound makeCannon();      // cerv: 459 ms
Sound makeMissile();     // vos: 1100 ms
Sound makeAlienShot();   // voskary: 1145 ms

}  // namespace ag
