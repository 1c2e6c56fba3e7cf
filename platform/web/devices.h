// Inside the browser back-end: the input devices and the audio output, kept
// apart from the page's canvas and loop. Only backend.cpp, input.cpp
// and audio.cpp include this header.
#pragma once

#include <emscripten/html5.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/devices.h"

namespace platform::web {

// Keyboard (by physical key, KeyboardEvent.code) and the first gamepad. The
// keys go to the core as they go down and up, by their place on the
// keyboard; the gamepad is read at each sample.
class WebInput {
   public:
    // The keys the game reads, so that the browser does nothing of its own
    // with them.
    void Open(const std::vector<KeyBinding>& keys);
    // The key that a KeyboardEvent.code names, 0 for none the game knows.
    KeyId KeyOf(const char* code) const;
    // True when the game reads the key.
    bool Read(KeyId key) const;
    // The states of the first gamepad.
    unsigned Sample();

   private:
    std::vector<KeyId> read_;
    EmscriptenGamepadEvent pad_{};
};

// Sound effects and the background music through Web Audio. The page starts
// the audio at the first key or click, as browsers require; until then
// sounds are dropped and the tune stands at its start.
class WebAudio {
   public:
    void Open(const Options& options);
    bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error);
    void PlaySound(int slot);

    bool OpenMusic(const std::string& path, std::string& error);
    void PlayMusic();
    void StopMusic();
    // Appends TuneEnded when the tune went round, and stops the tune whose
    // request ended at an earlier look unless the game asked for it again.
    void Poll(std::vector<DeviceEvent>& out);

   private:
    bool noSound_ = false;
    bool noMusic_ = false;
    bool stopped_ = false;    // StopMusic since the last look
    bool idleCheck_ = false;  // a request ended: the tune stops unless one follows
};

}  // namespace platform::web
