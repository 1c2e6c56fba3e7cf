// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the tune with libfluidsynth: the synthesiser runs on its own sample
// clock (no audio driver), block by block into the caller's buffers.
#include "platform/sdl/tune_render.h"

#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr size_t kBlockFrames = 4096;

// The synthesiser's own messages are not shown, nor those of the loaders
// below it, which complain through GLib ("** CRITICAL **" for a truncated
// soundfont); a failure is told in the game's words by the caller. Set once,
// before the first soundfont is loaded.
void QuietLog(int, const char*, void*) {}
void QuietGlibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void QuietenSynthesiser() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, QuietLog, nullptr);
        g_log_set_default_handler(QuietGlibLog, nullptr);
    });
}

struct Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    ~Fluid() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

bool RenderTune(const std::vector<unsigned char>& midi, double seconds,
                const std::string& soundfont, int rate, RenderedTune& out, std::string& error,
                const std::atomic<bool>* cancel) {
    QuietenSynthesiser();

    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    const size_t tailFrames = static_cast<size_t>(std::llround(kTuneTailSeconds * rate));
    out.rate = rate;
    out.bodyReady.store(0);
    out.tailReady.store(false);
    out.body.assign(frames * 2, 0.0f);
    out.tail.assign(tailFrames * 2, 0.0f);

    Fluid fluid;
    fluid.settings = new_fluid_settings();
    if (!fluid.settings) {
        error = "the synthesiser cannot start";
        return false;
    }
    fluid_settings_setnum(fluid.settings, "synth.sample-rate", rate);
    // Events are timed by the samples rendered, not by the wall clock, and
    // the notes still sounding at the tune's end are left to ring out.
    fluid_settings_setstr(fluid.settings, "player.timing-source", "sample");
    fluid_settings_setint(fluid.settings, "player.reset-synth", 0);
    fluid_settings_setint(fluid.settings, "synth.lock-memory", 0);
    // Full gain: a General MIDI tune then peaks about full scale. The samples
    // are floats, so nothing is cut off; the mix sets the tune's level.
    fluid_settings_setnum(fluid.settings, "synth.gain", 1.0);
    fluid.synth = new_fluid_synth(fluid.settings);
    if (!fluid.synth) {
        error = "the synthesiser cannot start";
        return false;
    }
    // A file that is no SoundFont is refused before the loaders below the
    // synthesiser get to complain about it in their own words.
    if (!fluid_is_soundfont(soundfont.c_str()) ||
        fluid_synth_sfload(fluid.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        error = "soundfont " + soundfont + " is not a SoundFont the synthesiser can load";
        return false;
    }
    fluid.player = new_fluid_player(fluid.synth);
    if (!fluid.player || fluid_player_add_mem(fluid.player, midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(fluid.player) != FLUID_OK) {
        error = "the synthesiser cannot play the tune";
        return false;
    }

    for (size_t done = 0; done < frames;) {
        if (Cancelled(cancel)) return false;
        const size_t n = std::min(kBlockFrames, frames - done);
        float* at = out.body.data() + done * 2;
        fluid_synth_write_float(fluid.synth, static_cast<int>(n), at, 0, 2, at, 1, 2);
        done += n;
        out.bodyReady.store(done, std::memory_order_release);
    }

    // The end of the tune: no new note starts; what sounds is released.
    fluid_player_stop(fluid.player);
    fluid_synth_all_notes_off(fluid.synth, -1);
    for (size_t done = 0; done < tailFrames;) {
        if (Cancelled(cancel)) return false;
        const size_t n = std::min(kBlockFrames, tailFrames - done);
        float* at = out.tail.data() + done * 2;
        fluid_synth_write_float(fluid.synth, static_cast<int>(n), at, 0, 2, at, 1, 2);
        done += n;
    }
    // Faded out over its second half, so that the laid-over tail ends softly.
    const size_t fadeFrom = tailFrames / 2;
    for (size_t i = fadeFrom; i < tailFrames; ++i) {
        const float k =
            static_cast<float>(tailFrames - i) / static_cast<float>(tailFrames - fadeFrom);
        out.tail[i * 2] *= k;
        out.tail[i * 2 + 1] *= k;
    }
    out.tailReady.store(true, std::memory_order_release);
    return true;
}

}  // namespace platform
