// SPDX-License-Identifier: GPL-3.0-or-later
// The game's mix, sample by sample: effect voices, the looping tune, the
// limiter.
#include "platform/sdl/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr size_t kScratchFrames = 4096;
// After the tune's end it plays on from its start for up to half a second,
// waiting for the play request that continues it.
constexpr size_t kRollOnFrames = kMixRate / 2;
// A stop waits this long for the play request that continues the tune (the
// game answers a stop at its next look at the devices, and the audio thread
// may render a block or two before that): only a stop left unanswered is
// heard.
constexpr size_t kStopWaitFrames = kMixRate / 4;
// The tune fades out over 5 ms when it stops, and in over 5 ms when it
// starts from silence: no step at either end.
constexpr float kTuneFadeStep = 1.0f / (kMixRate * 5 / 1000);
// The limiter holds its lowest gain and lets it rise back over about 100 ms.
const float kLimiterRelease = std::exp(-1.0f / (0.100f * kMixRate));

}  // namespace

AudioMix::AudioMix() : scratch_(kScratchFrames * 2) {}

void AudioMix::SetSound(int slot, std::vector<float> stereo, SoundBalance balance) {
    if (slot < 0) return;
    if (static_cast<size_t>(slot) >= sounds_.size()) sounds_.resize(slot + 1);
    voices_.Forget(slot);
    sounds_[slot].frames = std::move(stereo);
    sounds_[slot].balance = balance;
}

void AudioMix::StartSound(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= sounds_.size() || sounds_[slot].frames.empty())
        return;
    const Sound& sound = sounds_[slot];
    voices_.Start(slot, static_cast<int64_t>(sound.frames.size() / 2), sound.balance.copies,
                  clock_);
}

void AudioMix::SetVolumes(int soundPercent, int musicPercent) {
    soundVolume_ = std::clamp(soundPercent, 0, 100) / 100.0f;
    musicVolume_ = std::clamp(musicPercent, 0, 100) / 100.0f;
}

void AudioMix::SetTune(const RenderedTune* tune, float gain) {
    tune_ = tune;
    tuneGain_ = gain;
    tuneSounding_ = false;
    tuneAt_ = 0;
    tuneLooped_ = false;
    tuneWaiting_ = Waiting::No;
    tuneLeaving_ = false;
    tuneRewinds_ = false;
    tuneLevel_ = 0.0f;
}

void AudioMix::PlayTune() {
    tuneSounding_ = true;
    tuneWaiting_ = Waiting::No;
    tuneLeaving_ = false;
    tuneRewinds_ = false;
}

void AudioMix::StopTune() {
    if (!tuneSounding_ || tuneLeaving_ || tuneWaiting_ != Waiting::No) return;
    tuneWaiting_ = Waiting::Stopped;
    waitLeft_ = kStopWaitFrames;
}

void AudioMix::MixTune(float* out, size_t frames) {
    if (!tune_ || !tuneSounding_) return;
    // Nothing of the tune is touched before its first samples are out.
    const size_t ready = tune_->bodyReady.load(std::memory_order_acquire);
    if (ready == 0) return;
    const size_t length = tune_->body.size() / 2;
    const bool tail = tune_->tailReady.load(std::memory_order_acquire);
    const size_t tailLength = tail ? tune_->tail.size() / 2 : 0;
    const float gain = tuneGain_ * musicVolume_;
    for (size_t i = 0; i < frames; ++i) {
        if (tuneAt_ >= length) {
            // The end of the tune ends the play request. The tune goes on at
            // once from its start (with the last notes ringing over it), so
            // the request that continues it finds it already playing.
            tuneAt_ = 0;
            tuneLooped_ = true;
            tuneWaiting_ = Waiting::Ended;
            waitLeft_ = kRollOnFrames;
            if (tuneEndCall_) tuneEndCall_(tuneEndData_);
        }
        if (tuneWaiting_ != Waiting::No) {
            if (waitLeft_ == 0) {
                // No request came: the tune fades out.
                tuneLeaving_ = true;
                tuneRewinds_ = tuneWaiting_ == Waiting::Ended;
                tuneWaiting_ = Waiting::No;
            } else {
                --waitLeft_;
            }
        }
        if (tuneAt_ >= ready) return;  // still being rendered: wait for it
        if (tuneLeaving_) {
            tuneLevel_ -= kTuneFadeStep;
            if (tuneLevel_ <= 0.0f) {
                // Silent: a stopped tune keeps its place; one that ended
                // waits at its start.
                tuneLevel_ = 0.0f;
                tuneLeaving_ = false;
                tuneSounding_ = false;
                if (tuneRewinds_) {
                    tuneAt_ = 0;
                    tuneLooped_ = false;
                }
                return;
            }
        } else if (tuneLevel_ < 1.0f) {
            tuneLevel_ = std::min(1.0f, tuneLevel_ + kTuneFadeStep);
        }
        float left = tune_->body[tuneAt_ * 2];
        float right = tune_->body[tuneAt_ * 2 + 1];
        if (tuneLooped_ && tuneAt_ < tailLength) {
            left += tune_->tail[tuneAt_ * 2];
            right += tune_->tail[tuneAt_ * 2 + 1];
        }
        out[i * 2] += left * gain * tuneLevel_;
        out[i * 2 + 1] += right * gain * tuneLevel_;
        ++tuneAt_;
    }
}

void AudioMix::Render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (held_ && outputLevel_ <= 0.0f) {
        heldSilent_.store(true, std::memory_order_release);
        return;
    }
    heldSilent_.store(false, std::memory_order_release);
    MixTune(out, frames);
    for (int v = 0; v < kVoiceCount; ++v) {
        const Voice& voice = voices_[v];
        if (voice.slot < 0) continue;
        const Sound& sound = sounds_[voice.slot];
        const float gain = sound.balance.gain * soundVolume_ * voice.level;
        for (size_t i = 0; i < frames; ++i) {
            const int64_t now = clock_ + static_cast<int64_t>(i);
            const int64_t at = now - voice.startedAt;
            const float fade = voices_.Fade(v, now);
            if (at >= voice.length || fade <= 0) break;
            out[i * 2] += sound.frames[at * 2] * gain * fade;
            out[i * 2 + 1] += sound.frames[at * 2 + 1] * gain * fade;
        }
    }
    clock_ += static_cast<int64_t>(frames);
    voices_.Retire(clock_);
    // The limiter: the gain follows the loudest recent sample at once and
    // recovers slowly, so no sample leaves above the ceiling.
    for (size_t i = 0; i < frames; ++i) {
        const float level = std::max(std::fabs(out[i * 2]), std::fabs(out[i * 2 + 1]));
        limiterPeak_ = std::max(level, limiterPeak_ * kLimiterRelease);
        limiterGain_ = limiterPeak_ > kLimiterCeiling ? kLimiterCeiling / limiterPeak_ : 1.0f;
        out[i * 2] *= limiterGain_;
        out[i * 2 + 1] *= limiterGain_;
    }
    // The hold's fade, after the limiter: it only ever lowers the sum.
    if (!held_ && outputLevel_ >= 1.0f) return;
    for (size_t i = 0; i < frames; ++i) {
        outputLevel_ = held_ ? std::max(0.0f, outputLevel_ - kTuneFadeStep)
                             : std::min(1.0f, outputLevel_ + kTuneFadeStep);
        out[i * 2] *= outputLevel_;
        out[i * 2 + 1] *= outputLevel_;
    }
}

void AudioMix::Render(int16_t* out, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kScratchFrames);
        Render(scratch_.data(), n);
        for (size_t i = 0; i < n * 2; ++i)
            out[i] =
                static_cast<int16_t>(std::lrint(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
        out += n * 2;
        frames -= n;
    }
}

}  // namespace platform
