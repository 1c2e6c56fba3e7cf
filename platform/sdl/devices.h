// Inside the SDL back-end: the input devices and the audio output, kept apart
// from the window so that each can be read on its own. Only backend.cpp,
// input.cpp and audio.cpp include this header.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"
#include "platform/sdl/audio_mix.h"
#include "platform/sdl/tune_render.h"

namespace platform::sdl {

// While SDL looks for a display or a sound device, the libraries below it
// print their own complaints about every one they miss; the game says in one
// line what came of it, so their output is put aside meanwhile.
class QuietErrors {
   public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

   private:
    int saved_ = -1;
};

// Keyboard, joystick and gamepad, turned into input-state bits.
class SdlInput {
   public:
    // Binds a Windows virtual-key code to a state bit; keys act by their
    // position on the keyboard, whatever the layout.
    void Bind(unsigned state, int virtualKey);

    // Starts the joystick and gamepad subsystem (not fatal when it fails),
    // adds the gamepad mappings of gamecontrollerdb.txt beside the settings
    // file, and takes the first device that is already plugged in. The keys
    // of the settings file replace the game's for their states.
    void Open(const Options& options);
    // The keys bound to each input state, by SDL name, comma-separated.
    void KeyNames(std::string (&names)[kInputStateCount]) const;
    void Close();

    // Follows devices being plugged in and pulled out, and latches the keys
    // and buttons that go down.
    void HandleEvent(const SDL_Event& event);

    // The states of the held keys and of the device, and of every key and
    // button that went down since the last sample, even if let go already:
    // a quick tap between two frames still reaches the game. Enter does not
    // count while Alt is held (Alt+Enter switches full screen) nor, after
    // such a switch, until Enter has been let go.
    unsigned Sample();
    void HoldBackEnter() { enterHeldBack_ = true; }
    // Presses made while the window is in the background count for nothing.
    void ForgetPresses() { latched_ = 0; }
    // How far from centre an axis must be to count, 0 to 32767 (the game's
    // rule is half-way).
    void SetDeadZone(int zone) { deadZone_ = zone; }

   private:
    struct Binding {
        SDL_Scancode code;
        unsigned state;
    };
    void OpenDevice(int deviceIndex);
    void CloseDevice();
    unsigned DeviceStates() const;

    std::vector<Binding> bindings_;
    bool subsystemOpen_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    SDL_JoystickID deviceId_ = -1;
    bool enterHeldBack_ = false;
    unsigned latched_ = 0;
    int deadZone_ = 16384;
};

// Sound effects and the background music: one audio device fed by the
// game's own mix (audio_mix.h); the tune is rendered on a worker thread.
class SdlAudio {
   public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the output device (or none with noSound), decodes the sounds
    // registered so far and starts rendering a tune named before.
    void Open(const Options& options);
    void Close();

    bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error);
    void PlaySound(int slot);

    bool OpenMusic(const std::string& path, std::string& error);
    void PlayMusic();
    void StopMusic();

    // True when the event is the end-of-tune message of the audio thread;
    // appends MusicEnded when a play request was running.
    bool TranslateEvent(const SDL_Event& event, std::vector<DeviceEvent>& out);
    // Appends the MusicEnded owed for a StopMusic.
    void TakePending(std::vector<DeviceEvent>& out);

   private:
    struct Sound {
        std::vector<unsigned char> bytes;
        bool decoded = false;
    };
    bool DecodeSound(int slot, std::string& error);
    std::string ChooseSoundfont(const Options& options, std::string& problem);
    void StartRendering();
    void StopRendering();
    void MusicSilent(const std::string& reason, bool soundfontFix);
    static void SDLCALL FeedDevice(void* self, Uint8* stream, int length);
    static void TuneFinished(void* self);

    static std::atomic<Uint32> tuneEndEvent_;

    std::vector<Sound> sounds_;
    bool subsystemOpen_ = false;
    SDL_AudioDeviceID device_ = 0;
    bool noMusic_ = false;
    int soundVolume_ = 100;
    int musicVolume_ = 100;
    std::unique_ptr<AudioMix> mix_;

    std::string musicPath_;
    std::string soundfont_;         // the one the tune is rendered with
    std::string soundfontProblem_;  // why there is none
    std::unique_ptr<RenderedTune> tune_;
    std::thread renderer_;
    std::atomic<bool> cancelRendering_{false};
    std::atomic<bool> renderingFailed_{false};
    std::string renderingError_;  // set by the worker before renderingFailed_
    bool musicSilentTold_ = false;
    bool requestRunning_ = false;  // between PlayMusic and its MusicEnded
    int stopsOwed_ = 0;
};

}  // namespace platform::sdl
