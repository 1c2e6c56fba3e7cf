// Sound effects and background music of the browser back-end, through Web
// Audio (the page's side is in page.js).
//
// The sounds are read from their WAV bytes here and handed to the page as
// samples; each play starts a voice of its own, so plays overlap without
// limit. The tune is the game's MIDI file rendered at build time into an Ogg
// Vorbis file beside it, which loops without a gap. PlayMusic plays on from
// where StopMusic left the tune, and a tune whose request ended (the core
// keeps the requests) stops unless the game asks for it again at once (the
// game's notify always does).
#include <emscripten.h>

#include <cstdio>

#include "platform/core/data_folder.h"
#include "platform/formats/portable.h"
#include "platform/web/devices.h"

EM_JS(void, web_audio_sound, (int slot, int rate, int channels, int frames, const float* samples),
      { Module.obranaAudio.sound(slot, rate, channels, frames, samples); });
EM_JS(void, web_audio_play, (int slot), { Module.obranaAudio.play(slot); });
EM_JS(int, web_music_open, (const char* path),
      { return Module.obranaAudio.musicOpen(UTF8ToString(path)); });
EM_JS(void, web_music_play, (), { Module.obranaAudio.musicPlay(); });
EM_JS(void, web_music_pause, (), { Module.obranaAudio.musicPause(); });
EM_JS(int, web_music_ends, (), { return Module.obranaAudio.musicEnds(); });

namespace platform::web {

void WebAudio::Open(const Options& options) {
    noSound_ = options.noSound;
    noMusic_ = options.noMusic || options.noSound;
}

bool WebAudio::LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error) {
    WavSound sound;
    if (!ParseWav(wav, size, sound, error)) {
        error = "sound " + std::to_string(slot) + ": " + error;
        return false;
    }
    // The page copies the samples: channel after channel.
    std::vector<float> samples;
    for (const auto& channel : sound.channels)
        samples.insert(samples.end(), channel.begin(), channel.end());
    const int frames = sound.channels.empty() ? 0 : static_cast<int>(sound.channels[0].size());
    web_audio_sound(slot, sound.rate, static_cast<int>(sound.channels.size()), frames,
                    samples.data());
    return true;
}

void WebAudio::PlaySound(int slot) {
    if (!noSound_) web_audio_play(slot);
}

bool WebAudio::OpenMusic(const std::string& path, std::string& error) {
    // The MIDI file is the game's; the browser plays its rendering.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char magic[4] = {};
    const bool midi = f && std::fread(magic, 1, 4, f) == 4 && std::string(magic, 4) == "MThd";
    if (f) std::fclose(f);
    if (!midi) {
        error = "not a MIDI file";
        return false;
    }
    stopped_ = false;
    idleCheck_ = false;
    if (noMusic_) return true;
    const std::string rendering = path.substr(0, path.size() - 4) + ".ogg";
    const std::string missing = UnreadableReason(rendering);
    if (!missing.empty() || !web_music_open(rendering.c_str()))
        std::fprintf(stderr,
                     "obrana: the music is silent (%s: %s); build the page again with make web\n",
                     rendering.c_str(), missing.empty() ? "not a tune" : missing.c_str());
    return true;
}

void WebAudio::PlayMusic() {
    stopped_ = false;
    idleCheck_ = false;
    if (!noMusic_) web_music_play();
}

void WebAudio::StopMusic() {
    stopped_ = true;
}

void WebAudio::Poll(std::vector<DeviceEvent>& out) {
    // A request ended at an earlier look and the game asked for no other.
    if (idleCheck_) {
        if (!noMusic_) web_music_pause();
        idleCheck_ = false;
    }
    if (stopped_) {
        stopped_ = false;
        idleCheck_ = true;
    }
    if (!noMusic_ && web_music_ends() > 0) {
        // The tune went round: its request ended, and it plays on from the
        // start if the game asks for it again.
        idleCheck_ = true;
        out.push_back(DeviceEvent{DeviceEvent::TuneEnded});
    }
}

}  // namespace platform::web
