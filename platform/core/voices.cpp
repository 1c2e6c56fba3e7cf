// SPDX-License-Identifier: GPL-3.0-or-later
// The effects' voices: one start at a time, by the book.
#include "platform/core/voices.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Joins a start to a voice of the same slot begun less than kSameInstantFrames ago, making that
// voice louder instead of taking another. Otherwise the slot's oldest copy may be let go and a
// voice is taken for the new sound.
VoiceStart VoiceBook::Start(int slot, int64_t length, int copies, int64_t now) {
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& voice = voices_[i];
        if (voice.slot == slot && !voice.leaving() && now - voice.startedAt < kSameInstantFrames) {
            ++voice.together;
            // Two together give about 1.41 and four give 2, up to kLoudestTogether. startedAt
            // stays, so joining does not lengthen the window.
            voice.level = std::min(kLoudestTogether, std::sqrt(static_cast<float>(voice.together)));
            return {VoiceStart::Joined, i, -1};
        }
    }
    VoiceStart start;
    // The copies of this sound beyond its share: the oldest is let go.
    int sounding = 0;
    int oldestCopy = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& voice = voices_[i];
        if (voice.slot != slot || voice.leaving()) continue;
        ++sounding;
        if (oldestCopy < 0 || voice.order < voices_[oldestCopy].order) oldestCopy = i;
    }
    // With copies at 2 and two sounding, the older starts to fade; voices already leaving are not
    // counted.
    if (oldestCopy >= 0 && sounding >= std::max(1, copies)) {
        voices_[oldestCopy].letGoAt = now;
        start.letGo = oldestCopy;
    }
    // A free voice, else the oldest of all is cut.
    int chosen = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
        if (voices_[i].slot < 0) {
            chosen = i;
            break;
        }
        // Holds the lowest order so far; a free voice found later still replaces it.
        if (chosen < 0 || voices_[i].order < voices_[chosen].order) chosen = i;
    }
    voices_[chosen] = Voice{slot, now, length, -1, ++starts_, 1, 1.0f};
    start.voice = chosen;
    // The voice now carries the new sound, so the caller must not fade it.
    if (start.letGo == chosen) start.letGo = -1;  // cut at once instead
    return start;
}

// Frees voices that have played their length or finished fading; slot -1 is what Start takes as
// free.
void VoiceBook::Retire(int64_t now) {
    for (Voice& voice : voices_) {
        if (voice.slot < 0) continue;
        if (now - voice.startedAt >= voice.length ||
            (voice.leaving() && now - voice.letGoAt >= kLetGoFrames))
            voice.slot = -1;
    }
}

void VoiceBook::Forget(int slot) {
    for (Voice& voice : voices_)
        if (voice.slot == slot) voice.slot = -1;
}

// Falls in a straight line from 1 to 0, reaching 0 at the age where Retire frees the voice;
// halfway it is 0.5.
float VoiceBook::Fade(int voice, int64_t now) const {
    const Voice& v = voices_[voice];
    const int64_t since = now - v.letGoAt;
    if (!v.leaving() || since <= 0) return 1.0f;
    if (since >= kLetGoFrames) return 0.0f;
    return static_cast<float>(kLetGoFrames - since) / static_cast<float>(kLetGoFrames);
}

}  // namespace platform
