// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and background music of the browser back-end, through Web
// Audio (the page's side is in page.js).
//
// The sounds are read from their WAV bytes here and handed to the page as
// samples. Which voice a play takes is the voice book's rule (core/voices.h),
// as in the desktop's mix, on the clock of the page's audio: a play starts a
// voice at its sound's level, joins the copy started at the same instant
// (louder), and fades out the oldest copy beyond the sound's share over the
// same 10 ms; the page only starts, levels and fades the voices it is told
// to. The tune is the game's MIDI file rendered at build time into an Ogg
// Vorbis file beside it, which loops without a gap; the page fetches it
// once the game runs. PlayMusic plays on from
// where StopMusic left the tune, and a tune whose request ended (the core
// keeps the requests) stops unless the game asks for it again at once (the
// game's notify always does).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/voices.h"
#include "platform/formats/portable.h"
#include "platform/web/devices.h"

EM_JS(void, web_audio_sound, (int slot, int rate, int channels, int frames, const float* samples),
      { Module.obranaAudio.sound(slot, rate, channels, frames, samples); });
EM_JS(double, web_audio_now, (), { return Module.obranaAudio.now(); });
EM_JS(void, web_audio_start, (int voice, int slot, double gain, double at),
      { Module.obranaAudio.startVoice(voice, slot, gain, at); });
EM_JS(void, web_audio_level, (int voice, double gain, double at),
      { Module.obranaAudio.levelVoice(voice, gain, at); });
EM_JS(void, web_audio_fade, (int voice, double at, double seconds),
      { Module.obranaAudio.fadeVoice(voice, at, seconds); });
EM_JS(int, web_music_open, (const char* path, double gain),
      { return Module.obranaAudio.musicOpen(UTF8ToString(path), gain); });
EM_JS(void, web_music_play, (), { Module.obranaAudio.musicPlay(); });
EM_JS(void, web_music_pause, (), { Module.obranaAudio.musicPause(); });
EM_JS(int, web_music_ends, (), { return Module.obranaAudio.musicEnds(); });

namespace platform::web {

void WebAudio::Open(const Options& options) {
    noSound_ = options.noSound;
    noMusic_ = options.noMusic || options.noSound;
    soundVolume_ = std::clamp(options.soundVolume, 0, 100) / 100.0f;
    musicVolume_ = std::clamp(options.musicVolume, 0, 100) / 100.0f;
}

void WebAudio::SetSoundMix(int slot, float level, int copies) {
    if (slot < 0 || slot > 1023) return;
    if (static_cast<size_t>(slot) >= sounds_.size()) sounds_.resize(slot + 1);
    sounds_[slot].level = level;
    sounds_[slot].copies = std::max(1, copies);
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
    if (slot >= 0 && slot <= 1023) {
        if (static_cast<size_t>(slot) >= sounds_.size()) sounds_.resize(slot + 1);
        sounds_[slot].length = std::llround(double(frames) * kVoiceRate / sound.rate);
        voices_.Forget(slot);
    }
    return true;
}

void WebAudio::PlaySound(int slot) {
    if (noSound_ || slot < 0 || static_cast<size_t>(slot) >= sounds_.size() ||
        sounds_[slot].length <= 0)
        return;
    // Before the page's audio starts (its first key or click) plays are
    // dropped.
    const double now = web_audio_now();
    if (now < 0) return;
    const int64_t at = static_cast<int64_t>(now);
    const Sound& sound = sounds_[slot];
    voices_.Retire(at);
    const VoiceStart start = voices_.Start(slot, sound.length, sound.copies, at);
    // The page acts at the book's time, however far its clock went on since.
    const double seconds = double(at) / kVoiceRate;
    if (start.letGo >= 0) web_audio_fade(start.letGo, seconds, double(kLetGoFrames) / kVoiceRate);
    const double gain = sound.level * soundVolume_ * voices_[start.voice].level;
    if (start.kind == VoiceStart::Joined)
        web_audio_level(start.voice, gain, seconds);
    else
        web_audio_start(start.voice, slot, gain, seconds);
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
    // The page fetches the rendering once the game runs (it is not in the
    // data package) and says so if it cannot be had.
    const std::string rendering = path.substr(0, path.size() - 4) + ".ogg";
    if (!web_music_open(rendering.c_str(), musicVolume_))
        std::fprintf(stderr, "obrana: the music is silent (%s: not a tune)\n", rendering.c_str());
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
