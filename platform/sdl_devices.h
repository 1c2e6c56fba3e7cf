// Inside the SDL back-end: the input devices and the audio output, kept apart
// from the window so that each can be read on its own. Only sdl_backend.cpp,
// sdl_input.cpp and sdl_audio.cpp include this header.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/backend.h"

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

    // Starts the joystick and gamepad subsystem (not fatal when it fails) and
    // takes the first device that is already plugged in.
    void Open();
    void Close();

    // Follows devices being plugged in and pulled out.
    void HandleEvent(const SDL_Event& event);

    // The states of the held keys and of the device. Enter does not count
    // while Alt is held (Alt+Enter switches full screen) nor, after such a
    // switch, until Enter has been let go.
    unsigned Sample();
    void HoldBackEnter() { enterHeldBack_ = true; }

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
};

// Sound effects and the background music through SDL_mixer.
class SdlAudio {
   public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the output device (or none with noSound), decodes the sounds
    // registered so far and loads a tune named before.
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
        Mix_Chunk* chunk = nullptr;
    };
    bool DecodeSound(Sound& sound, std::string& error);
    void ChooseSoundfont(const Options& options);
    void LoadMusic();
    void MusicSilent(const std::string& reason);
    static void SDLCALL TuneFinished();

    static std::atomic<Uint32> tuneEndEvent_;

    std::vector<Sound> sounds_;
    bool deviceOpen_ = false;
    bool subsystemOpen_ = false;
    bool noMusic_ = false;
    int channels_ = 0;

    std::string musicPath_;
    bool musicPending_ = false;  // named before the device was open
    Mix_Music* music_ = nullptr;
    bool musicSilentTold_ = false;
    std::string soundfontProblem_;  // empty when a soundfont can be read
    bool requestRunning_ = false;   // between PlayMusic and its MusicEnded
    bool paused_ = false;
    int stopsOwed_ = 0;
};

}  // namespace platform::sdl
