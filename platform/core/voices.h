// SPDX-License-Identifier: GPL-3.0-or-later
// The voices of the sound effects, as every back-end with audio keeps them:
// which voice a start of a sound takes, which copy of it is let go, and which
// starts are heard as one. The desktop's mix renders the voices sample by
// sample; the page starts, levels and fades its Web Audio voices as the book
// says. Time is counted in frames of kVoiceRate on the audio output's own
// clock, so that "at once" means the same in both.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kVoiceRate = 44100;
constexpr int kVoiceCount = 32;
// A copy of a sound that is let go fades out over 10 ms instead of stopping
// with a click.
constexpr int64_t kLetGoFrames = kVoiceRate / 100;
// Starts of one sound closer together than 30 ms (one game frame: the twenty
// explosions of a bomb blast) are one copy, louder by the square root of
// their number, at most twice as loud.
constexpr int64_t kSameInstantFrames = kVoiceRate * 30 / 1000;
constexpr float kLoudestTogether = 2.0f;

struct Voice {
    int slot = -1;          // -1: free
    int64_t startedAt = 0;  // when its first sample plays
    int64_t length = 0;     // how many frames the sound lasts
    int64_t letGoAt = -1;   // when its fade-out began, -1 while it plays on
    uint64_t order = 0;     // the starts' count when it started: the oldest is lowest
    int together = 1;       // the starts heard in it
    float level = 1.0f;     // their loudness: the square root of their number, at most 2
    bool leaving() const { return letGoAt >= 0; }
};

// What a start of a sound did.
struct VoiceStart {
    enum Kind {
        Joined,   // heard in the copy `voice`, whose level rose
        Started,  // a new copy in `voice`; whatever sounded there is cut
    } kind = Started;
    int voice = 0;
    int letGo = -1;  // the copy that fades out from now to make room, -1 none
};

class VoiceBook {
   public:
    // A start at `now` of the slot's sound, `length` frames long, of which
    // at most `copies` may sound at once.
    VoiceStart Start(int slot, int64_t length, int copies, int64_t now);
    // Frees the voices that are over by `now`: played to their end, or
    // faded out.
    void Retire(int64_t now);
    // Frees every voice of the slot (its sound changed).
    void Forget(int slot);

    const Voice& operator[](int voice) const { return voices_[voice]; }
    // The fade of a voice at `now`: 1 while it plays on, falling to 0 over
    // kLetGoFrames once it is let go.
    float Fade(int voice, int64_t now) const;

   private:
    Voice voices_[kVoiceCount];
    uint64_t starts_ = 0;
};

}  // namespace platform
