// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/music.h"

#include <algorithm>
#include <string>

namespace ag {

namespace {

constexpr int kPpq = 480;
constexpr int kEighth = kPpq / 2;
constexpr int kBar = kPpq * 4;
constexpr int kBpm = 128;

struct Event {
    uint32_t tick;
    int order;  // at one tick: meta first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

class Track {
   public:
    void meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> b = {0xFF, type, uint8_t(data.size())};
        b.insert(b.end(), data.begin(), data.end());
        ev_.push_back({tick, 0, b});
    }
    void name(const std::string& n) { meta(0, 0x03, std::vector<uint8_t>(n.begin(), n.end())); }
    void program(uint32_t tick, int ch, int prog) {
        ev_.push_back({tick, 0, {uint8_t(0xC0 | ch), uint8_t(prog)}});
    }
    void control(uint32_t tick, int ch, int cc, int val) {
        ev_.push_back({tick, 0, {uint8_t(0xB0 | ch), uint8_t(cc), uint8_t(val)}});
    }
    void note(uint32_t tick, uint32_t len, int ch, int pitch, int vel) {
        vel = std::clamp(vel, 1, 127);
        ev_.push_back({tick, 2, {uint8_t(0x90 | ch), uint8_t(pitch), uint8_t(vel)}});
        ev_.push_back({tick + len, 1, {uint8_t(0x80 | ch), uint8_t(pitch), 0}});
    }
    std::vector<uint8_t> bytes(uint32_t end) const {
        auto ev = ev_;
        std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> data;
        uint32_t now = 0;
        auto vlq = [&](uint32_t v) {
            uint8_t buf[5];
            int n = 0;
            buf[n++] = uint8_t(v & 0x7F);
            while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
            while (n) data.push_back(buf[--n]);
        };
        for (auto& e : ev) {
            vlq(e.tick - now);
            now = e.tick;
            data.insert(data.end(), e.bytes.begin(), e.bytes.end());
        }
        vlq(end - now);
        data.insert(data.end(), {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
        uint32_t n = uint32_t(data.size());
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(n >> s));
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

   private:
    std::vector<Event> ev_;
};

// Pitches (MIDI numbers).
enum : int {
    A3 = 57,
    Bb3 = 58,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    Bb4 = 70,
    C5 = 72,
    Cs5 = 73,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    Bb5 = 82
};

struct Chord {
    int root;                // bass root, octave 2
    std::vector<int> tones;  // string voicing
};

const Chord kDm{38, {62, 65, 69}};
const Chord kF{41, {60, 65, 69}};
const Chord kGm{43, {62, 67, 70}};
const Chord kA{45, {61, 64, 69}};
const Chord kBb{46, {62, 65, 70}};
const Chord kC{36, {60, 64, 67}};

// A note of a melody: pitch (0 = rest) and length in eighths.
struct N {
    int pitch, eighths;
};

// The march theme: two eight-bar phrases in D minor.
const std::vector<std::vector<N>> kThemeA = {
    {{A4, 1}, {A4, 1}, {D5, 2}, {D5, 1}, {E5, 1}, {F5, 2}},  {{E5, 1}, {D5, 1}, {E5, 2}, {A4, 4}},
    {{Bb4, 1}, {Bb4, 1}, {D5, 2}, {F5, 2}, {D5, 2}},         {{C5, 3}, {D5, 1}, {E5, 2}, {C5, 2}},
    {{A4, 1}, {A4, 1}, {D5, 2}, {D5, 1}, {E5, 1}, {F5, 2}},  {{G5, 1}, {F5, 1}, {E5, 2}, {D5, 4}},
    {{G5, 2}, {F5, 1}, {E5, 1}, {D5, 2}, {Bb4, 2}},          {{Cs5, 3}, {D5, 1}, {E5, 4}},
    {{F5, 2}, {F5, 1}, {E5, 1}, {D5, 2}, {A4, 2}},           {{C5, 2}, {F5, 2}, {A5, 4}},
    {{G5, 1}, {A5, 1}, {Bb5, 2}, {A5, 1}, {G5, 1}, {F5, 2}}, {{E5, 2}, {Cs5, 2}, {A4, 4}},
    {{D5, 1}, {D5, 1}, {F5, 2}, {Bb5, 2}, {A5, 2}},          {{G5, 2}, {E5, 1}, {F5, 1}, {G5, 4}},
    {{A5, 2}, {G5, 1}, {F5, 1}, {E5, 2}, {Cs5, 2}},          {{E5, 4}, {A4, 2}, {Cs5, 1}, {E5, 1}},
};
const std::vector<Chord> kChordsA = {kDm, kDm, kBb, kC, kDm, kDm, kGm, kA,
                                     kDm, kF,  kGm, kA, kBb, kC,  kA,  kA};

// The middle section: a broad tune in F major over a half-time beat.
const std::vector<std::vector<N>> kThemeB = {
    {{C5, 4}, {A4, 2}, {C5, 2}},
    {{E5, 6}, {D5, 2}},
    {{D5, 4}, {F5, 2}, {E5, 2}},
    {{D5, 8}},
    {{C5, 4}, {A4, 2}, {F5, 2}},
    {{E5, 4}, {G5, 2}, {E5, 2}},
    {{F5, 4}, {D5, 2}, {Bb4, 2}},
    {{C5, 8}},
    {{Bb4, 4}, {D5, 2}, {G5, 2}},
    {{F5, 4}, {A5, 2}, {F5, 2}},
    {{G5, 4}, {F5, 2}, {D5, 2}},
    {{C5, 6}, {A4, 2}},
    {{Bb4, 2}, {D5, 2}, {G5, 2}, {Bb5, 2}},
    {{A5, 4}, {G5, 2}, {F5, 2}},
    {{E5, 8}},
    {{E5, 4}, {Cs5, 2}, {E5, 2}},
};
const std::vector<Chord> kChordsB = {kF,  kC,  kDm, kBb, kF,  kC,  kBb, kC,
                                     kGm, kDm, kBb, kF,  kGm, kBb, kA,  kA};

enum Channel { kBass = 0, kStrings = 1, kBrass = 2, kLead = 3, kDrums = 9 };
enum Drum {
    kKick = 36,
    kSnare = 38,
    kRim = 37,
    kHat = 42,
    kCrash = 49,
    kRide = 51,
    kTomLow = 41,
    kTomMid = 45,
    kTomHigh = 48
};

void melody(Track& t, uint32_t barTick, const std::vector<N>& bar, int ch, int vel, bool legato) {
    uint32_t at = barTick;
    for (size_t i = 0; i < bar.size(); ++i) {
        uint32_t len = uint32_t(bar[i].eighths * kEighth);
        if (bar[i].pitch) {
            uint32_t play = legato ? len - 20 : len * 4 / 5;
            int accent = (at - barTick) % kPpq == 0 ? 8 : 0;
            t.note(at, play, ch, bar[i].pitch, vel + accent);
        }
        at += len;
    }
}

// The highest tone of the chord, in any octave, at least a minor third
// below the pitch: the voice that harmonises the tune from underneath.
int harmonyBelow(int pitch, const Chord& c) {
    int best = 0;
    for (int tone : c.tones)
        for (int oct = -24; oct <= 12; oct += 12)
            if (tone + oct <= pitch - 3) best = std::max(best, tone + oct);
    return best;
}

// A second voice under the tune, note for note, in the chord's tones.
void harmony(Track& t, uint32_t barTick, const std::vector<N>& bar, const Chord& c, int ch,
             int vel) {
    uint32_t at = barTick;
    for (const N& n : bar) {
        uint32_t len = uint32_t(n.eighths * kEighth);
        if (n.pitch) {
            int accent = (at - barTick) % kPpq == 0 ? 6 : 0;
            t.note(at, len - 24, ch, harmonyBelow(n.pitch, c), vel + accent);
        }
        at += len;
    }
}

}  // namespace

std::vector<uint8_t> makeMusic() {
    Track conductor, drums, bass, strings, brass, lead;
    conductor.name("Obrana - siege march");
    uint32_t usPerQuarter = 60000000u / kBpm;
    conductor.meta(
        0, 0x51, {uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    conductor.meta(0, 0x58, {4, 2, 24, 8});
    conductor.meta(0, 0x59, {0xFF, 1});  // one flat, minor: D minor

    drums.name("Drums");
    bass.name("Bass");
    strings.name("Strings");
    brass.name("Brass");
    lead.name("Lead");
    bass.program(0, kBass, 33);
    strings.program(0, kStrings, 48);
    brass.program(0, kBrass, 61);
    lead.program(0, kLead, 56);
    const int volumes[][2] = {
        {kBass, 106}, {kStrings, 68}, {kBrass, 118}, {kLead, 118}, {kDrums, 118}};
    Track* owners[] = {&bass, &strings, &brass, &lead, &drums};
    for (int i = 0; i < 5; ++i) {
        owners[i]->control(0, volumes[i][0], 7, volumes[i][1]);
        owners[i]->control(0, volumes[i][0], 10, i == 2 ? 44 : (i == 1 ? 80 : 64));
        owners[i]->control(0, volumes[i][0], 91, i == 4 ? 30 : 50);
    }

    // Sections: A (theme), B (middle, half time), A again with brass.
    struct Section {
        const std::vector<std::vector<N>>* theme;
        const std::vector<Chord>* chords;
        bool middle;
        bool full;
    };
    const Section sections[] = {{&kThemeA, &kChordsA, false, false},
                                {&kThemeB, &kChordsB, true, false},
                                {&kThemeA, &kChordsA, false, true}};
    uint32_t bar = 0;
    for (const Section& s : sections) {
        uint32_t sectionStart = bar * kBar;
        lead.program(sectionStart, kLead, s.middle ? 60 : 56);
        for (size_t i = 0; i < 16; ++i, ++bar) {
            uint32_t t0 = bar * kBar;
            const Chord& c = (*s.chords)[i];
            bool phraseEnd = (i % 4) == 3, sectionEnd = i == 15;
            // Lead. The middle's horn (a preset of four layers through the
            // soundfont) sings softly, so that the return can rise above it.
            melody(lead, t0, (*s.theme)[i], kLead, s.middle ? 57 : 92, s.middle);
            // Strings: held chords in the second and fourth phrases the
            // first time through, in every bar of the middle, and in the
            // return with the upper voice an octave up.
            const bool stringsHold = s.middle || s.full || (i / 4) % 2 == 1;
            if (stringsHold)
                for (int tone : c.tones)
                    strings.note(t0, kBar - 30, kStrings, tone, s.middle ? 58 : 56);
            if (s.full) strings.note(t0, kBar - 30, kStrings, c.tones.back() + 12, 50);
            // First time through, the cellos double the chord's root.
            if (!s.middle && !s.full && stringsHold)
                strings.note(t0, kBar - 30, kStrings, c.root + 12, 64);
            // Brass: march stabs in the return, loud, with a pickup on the
            // last beat; long swells in the middle.
            if (s.full) {
                for (int beat : {0, 2, 3})
                    for (int tone : c.tones)
                        brass.note(t0 + uint32_t(beat * kPpq), kPpq - 60, kBrass, tone,
                                   beat == 3 ? 104 : 124);
            } else if (s.middle && i % 2 == 0) {
                for (int tone : c.tones) brass.note(t0, 2 * kBar - 60, kBrass, tone - 12, 80);
            } else if (!s.middle) {
                // First time through: the horns sing a second voice under
                // the tune, and a low horn call opens each phrase.
                harmony(brass, t0, (*s.theme)[i], c, kBrass, 98);
                if (i % 4 == 0) brass.note(t0, kBar - 60, kBrass, c.root + 12, 78);
            }
            // Bass: eighth-note ostinato, or a half-time figure in the middle.
            if (s.middle) {
                bass.note(t0, 2 * kPpq - 40, kBass, c.root, 92);
                bass.note(t0 + 2 * kPpq, kPpq - 40, kBass, c.root + 7, 84);
                bass.note(t0 + 3 * kPpq, kPpq - 40, kBass, c.root + 12, 84);
            } else {
                const int pattern[8] = {0, 0, 7, 0, 12, 0, 7, 0};
                for (int k = 0; k < 8; ++k)
                    bass.note(t0 + uint32_t(k * kEighth), kEighth - 30, kBass, c.root + pattern[k],
                              k % 2 == 0 ? 96 : 80);
            }
            // Drums.
            if (i == 0) drums.note(t0, kPpq, kDrums, kCrash, 96);
            if (s.middle) {
                drums.note(t0, kEighth, kDrums, kKick, 100);
                drums.note(t0 + 2 * kPpq, kEighth, kDrums, kSnare, 92);
                for (int k = 0; k < 8; ++k)
                    drums.note(t0 + uint32_t(k * kEighth), kEighth / 2, kDrums, kRide,
                               k % 2 == 0 ? 70 : 54);
                if (i % 2 == 1) drums.note(t0 + 3 * kPpq + kEighth, kEighth, kDrums, kKick, 80);
            } else {
                // The snare drives harder in the return.
                const int snare = s.full ? 124 : 100, ghost = s.full ? 84 : 62;
                drums.note(t0, kEighth, kDrums, kKick, 104);
                drums.note(t0 + 2 * kPpq, kEighth, kDrums, kKick, 96);
                drums.note(t0 + kPpq, kEighth, kDrums, kSnare, snare);
                drums.note(t0 + kPpq + kEighth, kEighth / 2, kDrums, kSnare, ghost);
                drums.note(t0 + kPpq + kEighth + kEighth / 2, kEighth / 2, kDrums, kSnare,
                           ghost + 8);
                if (!phraseEnd) drums.note(t0 + 3 * kPpq, kEighth, kDrums, kSnare, snare);
                for (int k = 0; k < 8; ++k)
                    drums.note(t0 + uint32_t(k * kEighth), kEighth / 2, kDrums, kHat,
                               k % 2 == 0 ? 64 : 46);
            }
            if (sectionEnd) {
                // Tom fill across the last two beats leads into the next section
                // (and from the last bar back into the first).
                const int toms[8] = {kTomHigh, kTomHigh, kTomMid, kTomMid,
                                     kTomLow,  kTomLow,  kSnare,  kSnare};
                for (int k = 0; k < 8; ++k)
                    drums.note(t0 + 2 * kPpq + uint32_t(k * kEighth / 2), kEighth / 2, kDrums,
                               toms[k], 78 + k * 4);
            } else if (phraseEnd) {
                // Snare roll on the last beat of each phrase, growing louder.
                for (int k = 0; k < 4; ++k)
                    drums.note(t0 + 3 * kPpq + uint32_t(k * kEighth / 2), kEighth / 2, kDrums,
                               kSnare, (s.full ? 86 : 70) + k * 10);
            }
        }
    }
    uint32_t end = bar * kBar;

    const Track* tracks[] = {&conductor, &drums, &bass, &strings, &brass, &lead};
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 6, kPpq >> 8, kPpq & 0xFF};
    for (const Track* t : tracks) {
        auto b = t->bytes(end);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

}  // namespace ag
