// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness of stereo 16-bit sound as ITU-R BS.1770 measures it: K-weighted,
// in 400 ms blocks gated at -70 LUFS and 10 LU under their mean (integrated
// loudness), and the loudness range of EBU Tech 3342 (short-term loudness
// over 3 s windows every 100 ms, the spread from their 10th to their 95th
// percentile, after gates at -70 LUFS and 20 LU under their mean).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The K-weighted mean square of each 100 ms step of the sound, left and
// right summed: the blocks and windows are made of these.
std::vector<double> KWeightedSteps(const int16_t* stereo, size_t frames, int rate);

// Integrated loudness in LUFS; -200 when nothing passes the gates.
double IntegratedLoudness(const std::vector<double>& steps);
double IntegratedLoudness(const std::vector<int16_t>& stereo, int rate);

// Loudness range in LU; 0 for sound shorter than 3 s.
double LoudnessRange(const std::vector<double>& steps);
