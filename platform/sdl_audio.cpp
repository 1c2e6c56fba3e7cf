// Sound effects and background music of the SDL back-end, through SDL_mixer.
//
// The game's sounds overlap without limit: when every mixing channel is busy,
// the channel count is doubled rather than a sound dropped. The MIDI tune is
// synthesised from a soundfont; without one the music is silent but the
// game's music loop (play, stop, notify, play on) runs all the same.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/sdl_devices.h"

namespace platform::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kFirstMixChannels = 16;

constexpr const char* kSoundfontFix =
    "install the Debian package timgm6mb-soundfont or name a soundfont with --soundfont FILE";

const char* const kSoundfontPlaces[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

}  // namespace

std::atomic<Uint32> SdlAudio::tuneEndEvent_{0};

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
    Close();
}

// Runs on the audio thread when the tune has played to its end: it only posts
// a message, which PollEvents turns into MusicEnded on the main thread.
void SDLCALL SdlAudio::TuneFinished() {
    const Uint32 type = tuneEndEvent_.load();
    if (type == 0) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void SdlAudio::Open(const Options& options) {
    noMusic_ = options.noMusic || options.noSound;
    if (!options.noSound) {
        std::string failure;
        {
            QuietErrors quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                failure = SDL_GetError();
            } else {
                subsystemOpen_ = true;
                if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkBytes) != 0) {
                    failure = Mix_GetError();
                } else {
                    deviceOpen_ = true;
                }
            }
        }
        if (!deviceOpen_) {
            std::fprintf(stderr, "obrana: no sound device (%s); the game runs silent\n",
                         failure.c_str());
        }
    }
    if (deviceOpen_) {
        channels_ = Mix_AllocateChannels(kFirstMixChannels);
        for (Sound& sound : sounds_) {
            std::string error;
            if (!sound.bytes.empty() && !sound.chunk && !DecodeSound(sound, error)) {
                std::fprintf(stderr, "obrana: a sound cannot be played: %s\n", error.c_str());
            }
        }
        if (tuneEndEvent_.load() == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1)) tuneEndEvent_.store(type);
        }
        Mix_HookMusicFinished(&SdlAudio::TuneFinished);
        if (!noMusic_) {
            ChooseSoundfont(options);
            Mix_Init(MIX_INIT_MID);
        }
    }
    if (musicPending_) {
        musicPending_ = false;
        LoadMusic();
    }
}

void SdlAudio::Close() {
    if (deviceOpen_) {
        // No end-of-tune message may follow the shut-down.
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (Sound& sound : sounds_) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        sound.chunk = nullptr;
    }
    if (deviceOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    deviceOpen_ = false;
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    if (tuneEndEvent_.load() != 0 && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_FlushEvent(tuneEndEvent_.load());
    }
    requestRunning_ = false;
    paused_ = false;
    stopsOwed_ = 0;
    channels_ = 0;
    // A later Open loads the same tune again.
    musicPending_ = !musicPath_.empty();
}

bool SdlAudio::DecodeSound(Sound& sound, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
    sound.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!sound.chunk) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

bool SdlAudio::LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error) {
    if (slot < 0 || slot > 1023) {
        error = "sound slot " + std::to_string(slot) + " does not exist";
        return false;
    }
    if (!wav || size == 0) {
        error = "sound " + std::to_string(slot) + " is empty";
        return false;
    }
    if (static_cast<size_t>(slot) >= sounds_.size()) sounds_.resize(slot + 1);
    Sound& sound = sounds_[slot];
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
    sound.chunk = nullptr;
    sound.bytes.assign(wav, wav + size);

    if (deviceOpen_) {
        if (DecodeSound(sound, error)) return true;
        error = "sound " + std::to_string(slot) + ": " + error;
        sound.bytes.clear();
        return false;
    }
    // Before the device is open (or without one) the bytes are still checked,
    // so that a broken sound is reported at once.
    if (!platform::CheckWavBytes(sound.bytes.data(), sound.bytes.size(), error)) {
        error = "sound " + std::to_string(slot) + ": " + error;
        sound.bytes.clear();
        return false;
    }
    return true;
}

void SdlAudio::PlaySound(int slot) {
    if (!deviceOpen_ || slot < 0 || static_cast<size_t>(slot) >= sounds_.size()) return;
    Mix_Chunk* chunk = sounds_[slot].chunk;
    if (!chunk) return;
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
    // Every channel is busy: make room instead of dropping the sound.
    channels_ = Mix_AllocateChannels(channels_ * 2);
    Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::ChooseSoundfont(const Options& options) {
    if (!options.soundfont.empty()) {
        Mix_SetSoundFonts(options.soundfont.c_str());
    } else if (const char* named = std::getenv("SDL_SOUNDFONTS"); !named || !*named) {
        // (A list in SDL_SOUNDFONTS is read by SDL_mixer itself.)
        for (const char* place : kSoundfontPlaces) {
            if (UnreadableReason(place).empty()) {
                Mix_SetSoundFonts(place);
                break;
            }
        }
    }
    // The synthesiser would play a tune without any soundfont, and play it
    // silently: check that one of the named files can be read.
    const char* fonts = Mix_GetSoundFonts();
    std::string list = fonts ? fonts : "";
    soundfontProblem_ =
        list.empty() ? "no soundfont found" : "soundfont " + list + " cannot be read";
    size_t begin = 0;
    while (begin <= list.size() && !list.empty()) {
        const size_t end = std::min(list.find(';', begin), list.size());
        const std::string one = list.substr(begin, end - begin);
        if (!one.empty() && UnreadableReason(one).empty()) {
            soundfontProblem_.clear();
            break;
        }
        begin = end + 1;
    }
    // Without a soundfont, SDL_mixer may still find another MIDI player
    // (Timidity with its own patches).
    if (!soundfontProblem_.empty()) SDL_SetHint("SDL_MIXER_DISABLE_FLUIDSYNTH", "1");
}

void SdlAudio::MusicSilent(const std::string& reason) {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    if (musicSilentTold_) return;
    musicSilentTold_ = true;
    std::fprintf(stderr, "obrana: the music is silent (%s); %s\n", reason.c_str(), kSoundfontFix);
}

void SdlAudio::LoadMusic() {
    if (!deviceOpen_ || noMusic_) return;  // silent music, nothing to say
    music_ = Mix_LoadMUS(musicPath_.c_str());
    if (!music_) {
        std::string reason = Mix_GetError();
        if (!soundfontProblem_.empty()) reason = soundfontProblem_ + ", " + reason;
        MusicSilent(reason);
    }
}

bool SdlAudio::OpenMusic(const std::string& path, std::string&) {
    // Closes the tune if one is open; its running play request ends quietly.
    if (music_) {
        if (deviceOpen_) Mix_HookMusicFinished(nullptr);
        Mix_FreeMusic(music_);
        music_ = nullptr;
        if (deviceOpen_) Mix_HookMusicFinished(&SdlAudio::TuneFinished);
        if (tuneEndEvent_.load() != 0) SDL_FlushEvent(tuneEndEvent_.load());
    }
    requestRunning_ = false;
    paused_ = false;
    stopsOwed_ = 0;
    musicPath_ = path;
    if (deviceOpen_) {
        LoadMusic();
    } else {
        musicPending_ = true;  // loaded when the device opens
    }
    return true;
}

void SdlAudio::PlayMusic() {
    requestRunning_ = true;
    if (!music_) return;  // silent music: the request runs until StopMusic
    if (Mix_PlayingMusic()) {
        // Plays on from where StopMusic left it.
        if (paused_) Mix_ResumeMusic();
    } else if (Mix_PlayMusic(music_, 0) != 0) {
        // Never started, or played to its end: from the start.
        MusicSilent(Mix_GetError());
    }
    paused_ = false;
}

void SdlAudio::StopMusic() {
    if (!requestRunning_) return;  // nothing plays, so nothing ends
    requestRunning_ = false;
    ++stopsOwed_;
    if (music_ && Mix_PlayingMusic()) {
        Mix_PauseMusic();
        paused_ = true;
    }
}

bool SdlAudio::TranslateEvent(const SDL_Event& event, std::vector<DeviceEvent>& out) {
    const Uint32 type = tuneEndEvent_.load();
    if (type == 0 || event.type != type) return false;
    // A tune that ends after StopMusic already ended its request says nothing.
    if (requestRunning_) {
        requestRunning_ = false;
        out.push_back(DeviceEvent{DeviceEvent::MusicEnded});
    }
    return true;
}

void SdlAudio::TakePending(std::vector<DeviceEvent>& out) {
    for (; stopsOwed_ > 0; --stopsOwed_) out.push_back(DeviceEvent{DeviceEvent::MusicEnded});
}

}  // namespace platform::sdl
