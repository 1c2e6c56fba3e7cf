// SPDX-License-Identifier: GPL-3.0-or-later
// BS.1770 loudness: the two-stage K-weighting filter designed for the sample
// rate at hand (the shelf and high-pass of the recommendation, through the
// bilinear transform), then the gated blocks.
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The head's acoustic effect: a high shelf of +4 dB above about 1.7 kHz,
// matched to the recommendation's filter at 48 kHz.
Biquad Shelf(int rate) {
    const double f = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f / rate), high = std::pow(10.0, gain / 20.0);
    const double band = std::pow(high, 0.4996667741545416), a0 = 1 + k / q + k * k;
    return {(high + band * k / q + k * k) / a0, 2 * (k * k - high) / a0,
            (high - band * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// The revised low-frequency B-curve: a high-pass at about 38 Hz.
Biquad HighPass(int rate) {
    const double f = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f / rate), a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double Lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -1000.0;
}

// The mean squares of the windows of `steps` consecutive steps, every step.
std::vector<double> Windows(const std::vector<double>& steps, size_t width) {
    std::vector<double> out;
    for (size_t at = 0; at + width <= steps.size(); ++at) {
        double sum = 0;
        for (size_t i = at; i < at + width; ++i) sum += steps[i];
        out.push_back(sum / double(width));
    }
    return out;
}

// The windows above -70 LUFS and `relative` LU under their own mean.
std::vector<double> Gated(const std::vector<double>& windows, double relative) {
    std::vector<double> loud;
    for (double w : windows)
        if (Lufs(w) > -70.0) loud.push_back(w);
    if (loud.empty()) return loud;
    double mean = 0;
    for (double w : loud) mean += w;
    mean /= double(loud.size());
    const double gate = Lufs(mean) - relative;
    std::vector<double> kept;
    for (double w : loud)
        if (Lufs(w) > gate) kept.push_back(w);
    return kept;
}

}  // namespace

std::vector<double> KWeightedSteps(const int16_t* stereo, size_t frames, int rate) {
    const size_t step = static_cast<size_t>(rate / 10);
    Biquad shelf[2] = {Shelf(rate), Shelf(rate)};
    Biquad pass[2] = {HighPass(rate), HighPass(rate)};
    std::vector<double> steps;
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const double y = pass[c].Run(shelf[c].Run(stereo[i * 2 + c] / 32768.0));
            sum += y * y;
        }
        if ((i + 1) % step == 0) {
            steps.push_back(sum / double(step));
            sum = 0;
        }
    }
    return steps;
}

double IntegratedLoudness(const std::vector<double>& steps) {
    const std::vector<double> kept = Gated(Windows(steps, 4), 10.0);
    if (kept.empty()) return -200.0;
    double mean = 0;
    for (double w : kept) mean += w;
    return Lufs(mean / double(kept.size()));
}

double IntegratedLoudness(const std::vector<int16_t>& stereo, int rate) {
    return IntegratedLoudness(KWeightedSteps(stereo.data(), stereo.size() / 2, rate));
}

double LoudnessRange(const std::vector<double>& steps) {
    std::vector<double> kept = Gated(Windows(steps, 30), 20.0);
    if (kept.empty()) return 0.0;
    std::vector<double> levels;
    for (double w : kept) levels.push_back(Lufs(w));
    std::sort(levels.begin(), levels.end());
    const auto at = [&](double share) {
        return levels[static_cast<size_t>(std::lround(share * double(levels.size() - 1)))];
    };
    return at(0.95) - at(0.10);
}
