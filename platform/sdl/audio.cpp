// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and background music of the SDL back-end.
//
// The game's sounds are mixed by the game itself (audio_mix.h) into one SDL
// audio device: each sound has its level and a share of copies that may
// sound at once, and a limiter keeps the sum below full scale. The MIDI tune
// is rendered once, on a worker thread, through a soundfont (tune_render.h)
// and played from memory; it starts as soon as its first samples are out.
// Without a soundfont the music is silent, but the game's music loop (play,
// stop, notify, play on) runs all the same.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/core/data_folder.h"
#include "platform/core/input_file.h"
#include "platform/formats/tune_check.h"
#include "platform/sdl/devices.h"

namespace platform::sdl {

namespace {

constexpr int kDeviceSamples = 1024;

// The largest soundfont file taken (the General MIDI ones are some
// megabytes to a few hundred).
constexpr size_t kMostSoundfontBytes = size_t{512} << 20;

// How long a stop waits for a cancelled worker: a rendering block is over
// in a moment; a soundfont still loading is left to load.
constexpr auto kWorkerStopWait = std::chrono::milliseconds(250);

// The longest the program's end waits for its sound to fade out.
constexpr Uint64 kEndFadeWaitMs = 150;

constexpr const char* kSoundfontFix =
    "install the Debian package timgm6mb-soundfont or name a soundfont with --soundfont FILE";

// The soundfont the music was balanced with comes first.
const char* const kSoundfontPlaces[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= list.size()) {
        const size_t end = std::min(list.find(';', begin), list.size());
        if (end > begin) parts.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

class DeviceLock {
   public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

   private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::atomic<Uint32> SdlAudio::tuneEndEvent_{0};

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
    Close();
}

void SDLCALL SdlAudio::FeedDevice(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mix_->Render(reinterpret_cast<int16_t*>(stream),
                        static_cast<size_t>(length) / (2 * sizeof(int16_t)));
}

// Runs on the audio thread when the tune has played to its end: it only posts
// a message, which PollEvents turns into TuneEnded on the main thread.
void SdlAudio::TuneFinished(void*) {
    const Uint32 type = tuneEndEvent_.load();
    if (type == 0) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void SdlAudio::Open(const Options& options) {
    noMusic_ = options.noMusic || options.noSound;
    soundVolume_ = options.soundVolume;
    musicVolume_ = options.musicVolume;
    if (!options.noSound) {
        std::string failure;
        mix_ = std::make_unique<AudioMix>();
        mix_->SetVolumes(soundVolume_, musicVolume_);
        mix_->SetTuneEndCall(&SdlAudio::TuneFinished, this);
        {
            QuietErrors quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                failure = SDL_GetError();
            } else {
                subsystemOpen_ = true;
                SDL_AudioSpec want{};
                want.freq = kMixRate;
                want.format = AUDIO_S16SYS;
                want.channels = 2;
                want.samples = kDeviceSamples;
                want.callback = &SdlAudio::FeedDevice;
                want.userdata = this;
                // SDL converts to whatever the hardware takes.
                device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
                if (device_ == 0) failure = SDL_GetError();
            }
        }
        if (device_ == 0) {
            mix_.reset();
            std::fprintf(stderr, "obrana: no sound device (%s); the game runs silent\n",
                         failure.c_str());
        }
    }
    if (device_) {
        for (size_t slot = 0; slot < sounds_.size(); ++slot) {
            std::string error;
            if (!sounds_[slot].bytes.empty() && !DecodeSound(static_cast<int>(slot), error))
                std::fprintf(stderr, "obrana: a sound cannot be played: %s\n", error.c_str());
        }
        if (tuneEndEvent_.load() == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1)) tuneEndEvent_.store(type);
        }
        if (!noMusic_) soundfont_ = ChooseSoundfont(options, soundfontProblem_);
        if (!musicPath_.empty()) StartRendering();
        SDL_PauseAudioDevice(device_, 0);
    }
}

void SdlAudio::Pause(bool paused) {
    if (!mix_) return;
    DeviceLock lock(device_);
    mix_->Hold(paused);
}

// The output fades out before the device closes, so that the program's end
// is no click. The device plays a block in some 23 ms; a device that takes
// no more is not waited for longer than kEndFadeWait.
void SdlAudio::FadeOutBeforeClosing() {
    if (!device_ || !mix_) return;
    {
        DeviceLock lock(device_);
        mix_->Hold(true);
    }
    const Uint64 until = SDL_GetTicks64() + kEndFadeWaitMs;
    while (!mix_->HeldSilent() && SDL_GetTicks64() < until) SDL_Delay(2);
}

void SdlAudio::Close() {
    FadeOutBeforeClosing();
    // A failure of the rendering is told even when the game ends first.
    const std::shared_ptr<Rendering> last = rendering_;
    StopRendering();
    if (last && last->failed.exchange(false, std::memory_order_acquire))
        MusicSilent(last->error, true);
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    mix_.reset();
    for (Sound& sound : sounds_) sound.decoded = false;
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    // No end-of-tune message may follow the shut-down.
    if (tuneEndEvent_.load() != 0 && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_FlushEvent(tuneEndEvent_.load());
    }
}

bool SdlAudio::DecodeSound(int slot, std::string& error) {
    std::vector<float> stereo;
    Sound& sound = sounds_[slot];
    if (!DecodeWavForMix(sound.bytes.data(), sound.bytes.size(), stereo, error)) return false;
    DeviceLock lock(device_);
    mix_->SetSound(slot, std::move(stereo), sound.balance);
    sound.decoded = true;
    return true;
}

void SdlAudio::SetSoundMix(int slot, float level, int copies) {
    if (slot < 0 || slot > 1023) return;
    if (static_cast<size_t>(slot) >= sounds_.size()) sounds_.resize(slot + 1);
    sounds_[slot].balance = {level, std::max(1, copies)};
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
    sound.bytes.assign(wav, wav + size);
    sound.decoded = false;

    if (device_) {
        if (DecodeSound(slot, error)) return true;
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
    if (!device_ || slot < 0 || static_cast<size_t>(slot) >= sounds_.size() ||
        !sounds_[slot].decoded)
        return;
    DeviceLock lock(device_);
    mix_->StartSound(slot);
}

std::string SdlAudio::ChooseSoundfont(const Options& options, std::string& problem) {
    std::vector<std::string> candidates;
    if (!options.soundfont.empty()) {
        candidates.push_back(options.soundfont);
    } else if (const char* named = std::getenv("SDL_SOUNDFONTS"); named && *named) {
        candidates = SplitList(named);
    } else {
        candidates.assign(std::begin(kSoundfontPlaces), std::end(kSoundfontPlaces));
    }
    // Only a regular file of a soundfont's size, looked at here before the
    // worker starts: the synthesiser would wait for ever on a named pipe and
    // read a device to no end.
    std::string reasons;
    for (const std::string& one : candidates) {
        struct stat info {};
        std::string reason;
        const int fd = OpenRegularFile(one, kMostSoundfontBytes, info, reason);
        if (fd >= 0) {
            ::close(fd);
            return one;
        }
        reasons +=
            (reasons.empty() ? "soundfont " : "; soundfont ") + one + " cannot be read: " + reason;
    }
    if (candidates.empty() || (options.soundfont.empty() && !std::getenv("SDL_SOUNDFONTS"))) {
        problem = "no soundfont found";
    } else {
        problem = reasons;
    }
    return "";
}

void SdlAudio::MusicSilent(const std::string& reason, bool soundfontFix) {
    if (musicSilentTold_) return;
    musicSilentTold_ = true;
    std::fprintf(stderr, "obrana: the music is silent (%s)%s%s\n", reason.c_str(),
                 soundfontFix ? "; " : "", soundfontFix ? kSoundfontFix : "");
}

void SdlAudio::StartRendering() {
    StopRendering();
    if (!device_ || noMusic_) return;  // silent music, nothing to say
    if (soundfont_.empty()) {
        MusicSilent(soundfontProblem_, true);
        return;
    }
    std::vector<unsigned char> bytes;
    TuneFacts facts;
    std::string error;
    if (!ReadRegularFile(musicPath_, kMostTuneBytes, bytes, error) ||
        !CheckTune(bytes.data(), bytes.size(), facts, error)) {
        MusicSilent(musicPath_ + ": " + error, false);
        return;
    }
    rendering_ = std::make_shared<Rendering>();
    {
        DeviceLock lock(device_);
        mix_->SetTune(&rendering_->tune, kTuneGain);
    }
    std::promise<void> done;
    rendered_ = done.get_future();
    renderer_ = std::thread([r = rendering_, done = std::move(done), bytes = std::move(bytes),
                             seconds = facts.seconds, soundfont = soundfont_]() mutable {
        std::string failure;
        if (!RenderTune(bytes, seconds, soundfont, kMixRate, r->tune, failure, &r->cancel) &&
            !failure.empty()) {
            r->error = failure;
            r->failed.store(true, std::memory_order_release);
        }
        done.set_value();
    });
}

void SdlAudio::StopRendering() {
    if (mix_) {
        DeviceLock lock(device_);
        mix_->SetTune(nullptr, 0.0f);
    }
    if (renderer_.joinable()) {
        rendering_->cancel.store(true);
        // A worker that does not end at once is inside the synthesiser's
        // loading, which cannot be cut short: the game goes on (or ends)
        // without waiting for it, and it frees what it holds when it is done.
        if (rendered_.wait_for(kWorkerStopWait) == std::future_status::ready)
            renderer_.join();
        else
            renderer_.detach();
    }
    rendering_.reset();
}

bool SdlAudio::OpenMusic(const std::string& path, std::string&) {
    // Closes the tune if one is open; its running play request ends quietly.
    StopRendering();
    if (tuneEndEvent_.load() != 0 && SDL_WasInit(SDL_INIT_EVENTS))
        SDL_FlushEvent(tuneEndEvent_.load());
    musicPath_ = path;
    StartRendering();  // or when the device opens
    return true;
}

void SdlAudio::PlayMusic() {
    if (!mix_) return;  // silent music: the request runs until StopMusic
    DeviceLock lock(device_);
    mix_->PlayTune();
}

void SdlAudio::StopMusic() {
    if (!mix_) return;
    DeviceLock lock(device_);
    mix_->StopTune();
}

bool SdlAudio::TranslateEvent(const SDL_Event& event, std::vector<DeviceEvent>& out) {
    const Uint32 type = tuneEndEvent_.load();
    if (type == 0 || event.type != type) return false;
    out.push_back(DeviceEvent{DeviceEvent::TuneEnded});
    return true;
}

void SdlAudio::TakePending() {
    // A tune that could not be rendered is told once and stays silent.
    if (rendering_ && rendering_->failed.exchange(false, std::memory_order_acquire))
        MusicSilent(rendering_->error, true);
}

}  // namespace platform::sdl
