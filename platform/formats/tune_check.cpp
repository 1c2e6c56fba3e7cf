// SPDX-License-Identifier: GPL-3.0-or-later
// The tune check: walks a MIDI file without playing it (midi_walk.h) and
// times the tune through its tempo changes.
#include "platform/formats/tune_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/formats/midi_walk.h"

namespace platform {

namespace {

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerBeat;
};

// Takes the timing from the header, the tempo changes and the last track's
// end.
struct Timing : MidiVisitor {
    MidiHeader header;
    std::vector<TempoChange> tempos;
    uint64_t lastTick = 0;

    bool Header(const MidiHeader& h, std::string& error) override {
        header = h;
        // SMPTE timing counts ticks in frames of a second; the synthesizer's
        // player reads no such file and would play silence.
        if (h.division & 0x8000) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(h.division & 0xFFFF));
            error = std::string("the tune is timed in SMPTE frames (division ") + hex +
                    "); the game plays tunes timed in ticks a beat";
            return false;
        }
        if (h.division == 0) {
            error = "the header gives 0 ticks a beat";
            return false;
        }
        return true;
    }
    bool Event(const MidiEvent& e, std::string& error) override {
        if (e.status != 0xFF || e.meta != 0x51 || e.length != 3) return true;
        const uint32_t micros = uint32_t(e.data[0]) << 16 | uint32_t(e.data[1]) << 8 | e.data[2];
        if (micros == 0) {
            error = "track " + std::to_string(e.track) + " sets a tempo of 0";
            return false;
        }
        tempos.push_back({e.tick, micros});
        return true;
    }
    bool TrackEnd(int, uint64_t tick, std::string&) override {
        lastTick = std::max(lastTick, tick);
        return true;
    }
};

}  // namespace

bool CheckTune(const unsigned char* bytes, size_t size, TuneFacts& facts, std::string& error) {
    facts = TuneFacts{};
    Timing timing;
    if (!WalkMidi(bytes, size, timing, error)) return false;
    const uint32_t division = timing.header.division;
    const uint64_t lastTick = timing.lastTick;
    std::vector<TempoChange>& tempos = timing.tempos;
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double seconds = 0;
    uint64_t tick = 0;
    double microsPerBeat = 500000;  // 120 beats a minute until a tempo is set
    for (const TempoChange& change : tempos) {
        if (change.tick >= lastTick) break;
        seconds += static_cast<double>(change.tick - tick) * microsPerBeat / 1e6 / division;
        tick = change.tick;
        microsPerBeat = change.microsPerBeat;
    }
    seconds += static_cast<double>(lastTick - tick) * microsPerBeat / 1e6 / division;
    if (seconds <= 0) {
        error = "the tune lasts no time at all";
        return false;
    }
    if (seconds > kLongestTuneSeconds) {
        error = "the tune lasts " + std::to_string(static_cast<int>(seconds / 60)) +
                " minutes; the game plays tunes of at most " +
                std::to_string(static_cast<int>(kLongestTuneSeconds / 60)) + " minutes";
        return false;
    }
    facts.tracks = timing.header.tracks;
    facts.seconds = seconds;
    return true;
}

}  // namespace platform
