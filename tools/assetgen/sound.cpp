// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/sound.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/raster.h"

namespace ag {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFs = float(kSampleRate);

// Chamberlin state-variable filter.
struct Svf {
    float low = 0, band = 0;
    void run(float in, float fc, float q, float* lp, float* bp, float* hp) {
        float f = 2.f * std::sin(kPi * std::min(fc, kFs * 0.2f) / kFs);
        low += f * band;
        float high = in - low - q * band;
        band += f * high;
        *lp = low;
        *bp = band;
        *hp = high;
    }
};

struct OnePole {
    float y = 0;
    float lp(float x, float fc) {
        float a = 1.f - std::exp(-2.f * kPi * fc / kFs);
        y += a * (x - y);
        return y;
    }
};

// Removes DC, fades both ends and scales the peak to -1 dBFS.
Sound finish(std::vector<std::vector<float>> ch) {
    size_t n = ch[0].size();
    const size_t fade = size_t(0.004f * kFs);
    for (auto& c : ch) {
        // High-pass at about 15 Hz, then remove what is left of the mean.
        float prevIn = 0, prevOut = 0;
        const float r = 1.f - 2.f * kPi * 15.f / kFs;
        for (auto& s : c) {
            float out = s - prevIn + r * prevOut;
            prevIn = s;
            prevOut = out;
            s = out;
        }
        double mean = 0;
        for (float s : c) mean += s;
        mean /= double(n);
        for (auto& s : c) s -= float(mean);
        for (size_t i = 0; i < fade && i < n; ++i) {
            float g = float(i) / float(fade);
            c[i] *= g;
            c[n - 1 - i] *= g;
        }
    }
    float peak = 1e-9f;
    for (auto& c : ch)
        for (float s : c) peak = std::max(peak, std::fabs(s));
    const float target = 0.891f;  // -1 dBFS
    Sound out{int(ch.size()), {}};
    out.samples.resize(n * ch.size());
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < ch.size(); ++k) {
            float v = ch[k][i] / peak * target;
            out.samples[i * ch.size() + k] =
                int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        }
    return out;
}

float noise(Rng& r) {
    return r.uniform() * 2.f - 1.f;
}

}  // namespace

int framesForMs(int ms) {
    return int(std::lround(double(ms) * kSampleRate / 1000.0));
}

// The blast: a saturated crack for its first 150 ms, then a rumble that
// dies away to -40 dB by about a second, so that a few of them in a row do
// not pile up into one roar.
Sound makeExplosion() {
    int n = framesForMs(2009);
    std::vector<std::vector<float>> ch(2, std::vector<float>(size_t(n)));
    Rng rng(101);
    Svf fl, fr;
    OnePole sharedLp;
    float phase = 0;
    std::vector<float> crackle(size_t(n), 0.f);
    // Each crackle lasts under 3 ms, falling away in half a millisecond; they
    // come thick at first and thin out over 0.7 s.
    const int crackleLength = int(0.0027f * kFs);
    const float crackleFall = 0.00054f * kFs;
    for (int k = 0; k < 60; ++k) {
        float when = std::pow(rng.uniform(), 2.f) * 0.7f;
        int at = int(when * kFs);
        float amp = rng.range(0.3f, 1.f) * std::exp(-when * 4.f);
        for (int j = 0; j < crackleLength && at + j < n; ++j)
            crackle[size_t(at + j)] += amp * noise(rng) * std::exp(-float(j) / crackleFall);
    }
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kFs;
        float env = std::min(1.f, t / 0.006f) * std::exp(-t * 4.6f);
        float fc = 150.f + 3800.f * std::exp(-t * 5.f);
        float shared = sharedLp.lp(noise(rng), 400.f);
        float l, r, b, h;
        fl.run(noise(rng) * 0.7f + shared * 1.5f, fc, 1.2f, &l, &b, &h);
        float lv = l;
        fr.run(noise(rng) * 0.7f + shared * 1.5f, fc * 0.92f, 1.2f, &r, &b, &h);
        float rv = r;
        float f0 = 34.f + 30.f * std::exp(-t * 4.f);
        phase += 2.f * kPi * f0 / kFs;
        // The sub rumble is felt more than heard: kept a little under the
        // roar so small speakers still get the body of the blast.
        float sub = std::sin(phase) * std::min(1.f, t / 0.01f) * std::exp(-t * 4.2f) * 0.5f;
        float c = crackle[size_t(i)] * 0.45f;
        ch[0][size_t(i)] = (lv * env * 1.5f + sub + c * 0.8f);
        ch[1][size_t(i)] = (rv * env * 1.5f + sub + c * 0.6f);
    }
    // The first moments overdrive the air: saturated, then the drive falls
    // away between 100 and 200 ms and the rest decays untouched.
    float peak = 1e-9f;
    for (auto& c : ch)
        for (float v : c) peak = std::max(peak, std::fabs(v));
    for (auto& c : ch)
        for (int i = 0; i < n; ++i) {
            float t = float(i) / kFs;
            float drive = 0.01f + 2.19f * (1.f - smoothstep(0.1f, 0.2f, t));
            float& v = c[size_t(i)];
            v = std::tanh(drive * v / peak) / std::tanh(drive);
        }
    return finish(std::move(ch));
}

Sound makeMachineGun() {
    int n = framesForMs(440);
    std::vector<std::vector<float>> ch(1, std::vector<float>(size_t(n)));
    Rng rng(202);
    const float starts[] = {0.000f, 0.105f, 0.215f, 0.322f};
    Svf f;
    for (float s0 : starts) {
        float phase = 0;
        for (int i = int(s0 * kFs); i < n; ++i) {
            float t = float(i) / kFs - s0;
            if (t > 0.1f) break;
            float click = noise(rng) * std::exp(-t / 0.006f);
            float l, b, h;
            f.run(click, 3500.f, 0.7f, &l, &b, &h);
            float f0 = 60.f + 110.f * std::exp(-t / 0.012f);
            phase += 2.f * kPi * f0 / kFs;
            float thump = std::sin(phase) * std::exp(-t / 0.03f);
            ch[0][size_t(i)] += b * 0.9f + h * 0.3f + thump * 0.8f;
        }
    }
    return finish(std::move(ch));
}

Sound makeCannon() {
    int n = framesForMs(459);
    std::vector<std::vector<float>> ch(1, std::vector<float>(size_t(n)));
    Rng rng(303);
    OnePole lp, lp2;
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kFs;
        float f0 = 42.f + 140.f * std::exp(-t / 0.04f);
        phase += 2.f * kPi * f0 / kFs;
        float body = std::sin(phase) * std::min(1.f, t / 0.002f) * std::exp(-t / 0.12f);
        float burst =
            lp.lp(noise(rng), 1800.f * std::exp(-t / 0.05f) + 200.f) * std::exp(-t / 0.05f) * 1.6f;
        float tail = lp2.lp(noise(rng), 300.f) * std::exp(-t / 0.16f) * 0.8f;
        ch[0][size_t(i)] = body + burst + tail;
    }
    return finish(std::move(ch));
}

// The launch: a whoosh loudest in its first 0.2 s, its filter rising as the
// missile leaves, fallen some 20 dB by 0.6 s (where a further launch may cut it).
Sound makeMissile() {
    int n = framesForMs(1100);
    std::vector<std::vector<float>> ch(1, std::vector<float>(size_t(n)));
    Rng rng(404);
    Svf f;
    float phase = 0;
    float len = float(n) / kFs;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kFs, u = t / len;
        float fc = 300.f + 3200.f * smoothstep(0.f, 0.6f, t);
        float l, b, h;
        f.run(noise(rng), fc, 0.35f, &l, &b, &h);
        float env =
            smoothstep(0.f, 0.02f, t) * std::exp(-t * 5.5f) * (1.f - smoothstep(0.8f, 1.f, u));
        phase += 2.f * kPi * (fc * 0.5f) / kFs;
        float tone = std::sin(phase) * 0.12f;
        ch[0][size_t(i)] = (b * 0.8f + tone) * env;
    }
    return finish(std::move(ch));
}

Sound makeAlienShot() {
    int n = framesForMs(1145);
    std::vector<std::vector<float>> ch(1, std::vector<float>(size_t(n)));
    float phase = 0, phase2 = 0;
    OnePole lp;
    float len = float(n) / kFs;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kFs, u = t / len;
        float vib = 1.f + 0.14f * std::sin(2.f * kPi * 11.f * t);
        float f0 = (260.f + 1100.f * std::exp(-t * 3.2f)) * vib;
        phase += f0 / kFs;
        phase -= std::floor(phase);
        phase2 += 2.f * kPi * f0 * 1.503f / kFs;
        float saw = 2.f * phase - 1.f;
        float tone =
            lp.lp(saw, 2600.f) * 0.8f + std::sin(phase2) * 0.25f * std::sin(2 * kPi * phase);
        float env =
            std::min(1.f, t / 0.01f) * std::exp(-u * 2.6f) * (1.f - smoothstep(0.85f, 1.f, u));
        ch[0][size_t(i)] = tone * env;
    }
    return finish(std::move(ch));
}

}  // namespace ag
