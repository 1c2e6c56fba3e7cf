// SPDX-License-Identifier: GPL-3.0-or-later
// The game's mix: every sound effect in its own voice, the rendered tune
// looping under them, and a limiter on the sum, all in floating point so
// that the sum is never cut off at full scale before the limiter sees it.
// The SDL back-end calls Render from its audio callback; every other call is
// made with the audio device locked, so nothing here needs atomics except the
// tune's rendering progress.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/voices.h"
#include "platform/sdl/tune_render.h"

namespace platform {

// The mix runs on the voices' clock: one frame rendered is one frame of it.
constexpr int kMixRate = kVoiceRate;
constexpr float kLimiterCeiling = 0.89f;  // -1 dBFS: the loudest sample the limiter lets out

// How one sound sits in the mix: its level and how many copies of it may
// sound at once (a further start fades out the oldest copy), as the game
// gives them (SetSoundMix). Which voice a start takes, which copy is let
// go and which starts are one copy is the voice book's rule (core/voices.h).
struct SoundBalance {
    float gain = 1.0f;
    int copies = 1;
};

// The tune renders with peaks about full scale (RMS -13.5 dBFS with
// TimGM6mb); at this level it sits 4 to 6 LU under the effects with fire
// held (BS.1770 loudness) and stays heard through a boss fight.
constexpr float kTuneGain = 0.25f;

// Decodes WAV bytes into interleaved stereo floats at kMixRate (through SDL,
// wav.cpp).
bool DecodeWavForMix(const unsigned char* wav, size_t size, std::vector<float>& out,
                     std::string& error);

class AudioMix {
   public:
    AudioMix();

    // The sound of a slot, decoded, with its balance.
    void SetSound(int slot, std::vector<float> stereo, SoundBalance balance);
    // Starts the slot's sound from its start in a voice of its own.
    void StartSound(int slot);
    // Player's volumes, 0 to 100 percent, on top of the balance.
    void SetVolumes(int soundPercent, int musicPercent);

    // The tune to loop (null: none), played with the given gain. The tune's
    // rendering may still run: playing waits for the samples it needs.
    void SetTune(const RenderedTune* tune, float gain);
    // A play request: plays on from where the tune stands (fading in over
    // 5 ms when it was silent).
    void PlayTune();
    // Ends the play request. The tune plays on for a quarter of a second,
    // waiting for the request that continues it; without one it fades out
    // over 5 ms and keeps its place.
    void StopTune();
    // Called from Render when the tune has played to its end. The play
    // request has then ended; the tune rolls on from its start for a short
    // while, so that the next PlayTune continues it without a gap; without
    // one it fades out and waits at its start.
    void SetTuneEndCall(void (*call)(void*), void* data) {
        tuneEndCall_ = call;
        tuneEndData_ = data;
    }

    // Mixes the next frames (stereo) into out, limited to kLimiterCeiling.
    void Render(float* out, size_t frames);
    // The same, as 16-bit samples for the device.
    void Render(int16_t* out, size_t frames);

    // Holds the whole output (true) or lets it sound again (false): the sum
    // fades out over 5 ms, then the tune and every voice stand where they
    // are and nothing is rendered until it is let go, when it fades in
    // again. A pause in the background and the program's end are heard as
    // a short fade, never a step.
    void Hold(bool held) { held_ = held; }
    // True once a hold has faded the output to silence (read from any thread).
    bool HeldSilent() const { return heldSilent_.load(std::memory_order_acquire); }

    // The limiter's gain now (1: not limiting).
    float LimiterGain() const { return limiterGain_; }

   private:
    struct Sound {
        std::vector<float> frames;
        SoundBalance balance;
    };
    void MixTune(float* out, size_t frames);

    std::vector<Sound> sounds_;
    VoiceBook voices_;
    int64_t clock_ = 0;  // the frames rendered so far: the next one's time
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;

    const RenderedTune* tune_ = nullptr;
    float tuneGain_ = 1.0f;
    bool tuneSounding_ = false;  // a play request runs, or the tune still sounds after one
    size_t tuneAt_ = 0;
    bool tuneLooped_ = false;  // the tail of the last play is laid over this one's start
    // A request that ended, the tune playing on for waitLeft_ frames until
    // the next: cut short by StopTune, or at the tune's end.
    enum class Waiting { No, Stopped, Ended } tuneWaiting_ = Waiting::No;
    size_t waitLeft_ = 0;
    bool tuneLeaving_ = false;  // fading out
    bool tuneRewinds_ = false;  // back to its start once faded out
    float tuneLevel_ = 0.0f;    // the fade: 0 silent, 1 full
    void (*tuneEndCall_)(void*) = nullptr;
    void* tuneEndData_ = nullptr;

    bool held_ = false;
    float outputLevel_ = 1.0f;  // the hold's fade: 0 silent, 1 full
    std::atomic<bool> heldSilent_{false};

    float limiterPeak_ = 0.0f;
    float limiterGain_ = 1.0f;
    std::vector<float> scratch_;
};

}  // namespace platform
