// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the browser back-end: the input devices and the audio output, kept
// apart from the page's canvas and loop. Only backend.cpp, input.cpp
// and audio.cpp include this header.
#pragma once

#include <emscripten/html5.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/devices.h"
#include "platform/core/voices.h"

namespace platform::web {

// Keyboard (by physical key, KeyboardEvent.code), every gamepad and the
// page's touch controls. The keys go to the core as they go down and up, by
// their place on the keyboard; the gamepads and the touch controls (as one
// more gamepad) are read at each sample, as they are (the core's pads.h has
// their rules).
class WebInput {
   public:
    // The keys the game reads, so that the browser does nothing of its own
    // with them.
    void Open(const std::vector<KeyBinding>& keys);
    // The key that a KeyboardEvent.code names, 0 for none the game knows.
    static KeyId KeyOf(const char* code);
    // The KeyboardEvent.code of a key, "" for none.
    static std::string CodeOf(KeyId key);
    // True when the game reads the key.
    bool Read(KeyId key) const;
    // Every gamepad connected and the touch controls, and which of the
    // browser's places (one bit each) hold a gamepad; returns how many it
    // filled in.
    int Sample(PadReading (&pads)[kMostPads], unsigned& connected);

   private:
    std::vector<KeyId> read_;
    EmscriptenGamepadEvent pad_{};
};

// Sound effects and the background music through Web Audio. The page starts
// the audio at the first key or click, as browsers require; until then
// sounds are dropped and the tune stands at its start. The effects' voices
// follow the voice book, on the page's audio clock.
class WebAudio {
   public:
    void Open(const Options& options);
    void SetSoundMix(int slot, float level, int copies);
    bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error);
    void PlaySound(int slot);

    bool OpenMusic(const std::string& path, std::string& error);
    void PlayMusic();
    void StopMusic();
    // Appends TuneEnded when the tune went round, and stops the tune whose
    // request ended at an earlier look unless the game asked for it again.
    void Poll(std::vector<DeviceEvent>& out);

   private:
    struct Sound {
        float level = 1.0f;  // a slot given no place in the mix: full level, one copy
        int copies = 1;
        int64_t length = 0;  // frames of kVoiceRate, 0 until its samples came
    };
    std::vector<Sound> sounds_;
    VoiceBook voices_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool noSound_ = false;
    bool noMusic_ = false;
    bool stopped_ = false;    // StopMusic since the last look
    bool idleCheck_ = false;  // a request ended: the tune stops unless one follows
};

}  // namespace platform::web
