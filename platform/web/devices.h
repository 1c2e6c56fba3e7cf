// Inside the browser back-end: the input devices and the audio output, kept
// apart from the page's canvas and loop. Only backend.cpp, input.cpp
// and audio.cpp include this header.
#pragma once

#include <emscripten/html5.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/backend.h"

namespace platform::web {

// Keyboard (by physical key, KeyboardEvent.code) and the first gamepad,
// turned into input-state bits.
class WebInput {
   public:
    // Binds a Windows virtual-key code to a state bit; keys act by their
    // position on the keyboard, whatever the layout. False when the code
    // names no key of a browser's keyboard.
    bool Bind(unsigned state, int virtualKey);
    // A key went down or up; true when the game reads it (so that the
    // browser does nothing of its own with it).
    bool KeyDown(const char* code);
    bool KeyUp(const char* code);
    // The page lost the keyboard: every key counts as up.
    void ReleaseAll();
    // The states of the held keys and of the first gamepad. Enter does not
    // count while Alt is held (Alt+Enter switches full screen) nor, after
    // such a switch, until Enter has been let go.
    unsigned Sample();
    void HoldBackEnter() { enterHeldBack_ = true; }

   private:
    struct Binding {
        std::string code;
        unsigned state;
        bool held = false;
    };
    bool Held(const char* code) const;
    unsigned GamepadStates();

    std::vector<Binding> bindings_;
    unsigned altsHeld_ = 0;  // left and right Alt, one bit each
    bool enterHeldBack_ = false;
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
    // Appends the MusicEnded events owed: for every StopMusic, and for every
    // end of the tune during a play request.
    void TakePending(std::vector<DeviceEvent>& out);

   private:
    bool noSound_ = false;
    bool noMusic_ = false;
    bool requestRunning_ = false;  // between PlayMusic and its MusicEnded
    bool idleCheck_ = false;       // a request ended: the tune stops unless one follows
    int stopsOwed_ = 0;
};

}  // namespace platform::web
