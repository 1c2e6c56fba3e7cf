// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the SDL back-end: the input devices and the audio output, kept apart
// from the window so that each can be read on its own. Only backend.cpp,
// input.cpp and audio.cpp include this header.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/devices.h"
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

// The joysticks and gamepads, every one plugged in, read as they are; the
// keys go to the core as they go down and up, by their scancodes (which are
// the core's key ids).
class SdlInput {
   public:
    // Starts the joystick and gamepad subsystem (not fatal when it fails),
    // adds the gamepad mappings of gamecontrollerdb.txt beside the settings
    // file, and opens every device that is already plugged in.
    void Open(const Options& options);
    // The keys bound to each input state, by the SDL names of their labels
    // on the player's layout, comma-separated.
    static void KeyNames(const std::vector<KeyBinding>& keys,
                         std::string (&names)[kInputStateCount]);
    void Close();

    // Follows devices being plugged in (opened) and pulled out (PadRemoved),
    // and appends the buttons that go down (the core latches them, so that a
    // quick tap between two frames still reaches the game).
    void HandleEvent(const SDL_Event& event, std::vector<DeviceEvent>& out);

    // Every device now; returns how many it filled in.
    int Sample(PadReading (&pads)[kMostPads]) const;

   private:
    // An open device: a gamepad SDL has a mapping for, or a joystick.
    struct Device {
        SDL_GameController* pad = nullptr;
        SDL_Joystick* stick = nullptr;
        SDL_JoystickID id = -1;
    };
    Device* Find(SDL_JoystickID id);
    void OpenDevice(int deviceIndex);
    // False when the device was not open.
    bool CloseDevice(SDL_JoystickID id);

    bool subsystemOpen_ = false;
    std::vector<Device> devices_;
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
    // Fades the output out, then closes the device.
    void Close();

    void SetSoundMix(int slot, float level, int copies);
    bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error);
    void PlaySound(int slot);

    bool OpenMusic(const std::string& path, std::string& error);
    void PlayMusic();
    void StopMusic();
    // Holds the device's output where it is (fading it out over 5 ms), and
    // lets it go on.
    void Pause(bool paused);

    // True when the event is the end-of-tune message of the audio thread;
    // appends TuneEnded.
    bool TranslateEvent(const SDL_Event& event, std::vector<DeviceEvent>& out);
    // Tells, once, a tune that could not be rendered.
    void TakePending();

   private:
    struct Sound {
        std::vector<unsigned char> bytes;
        SoundBalance balance;
        bool decoded = false;
    };
    bool DecodeSound(int slot, std::string& error);
    std::string ChooseSoundfont(const Options& options, std::string& problem);
    void StartRendering();
    void StopRendering();
    void FadeOutBeforeClosing();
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
    // What the worker renders into, held by the worker too: a worker still
    // inside the synthesiser (loading a large soundfont) when the game ends
    // or changes its tune is left to finish on its own.
    struct Rendering {
        RenderedTune tune;
        std::atomic<bool> cancel{false};
        std::atomic<bool> failed{false};
        std::string error;  // set by the worker before `failed`
    };
    std::shared_ptr<Rendering> rendering_;
    std::thread renderer_;
    std::future<void> rendered_;  // ready when the worker is done
    bool musicSilentTold_ = false;
};

}  // namespace platform::sdl
