// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI walker: reads a Standard MIDI File's header, its track chunks and
// every event in them, each checked to lie within its track and the file,
// and hands them to a visitor in file order. Plain C++ over bytes: the tune
// check and the tests read a tune through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct MidiHeader {
    int format = 0;  // 0, 1 or 2
    int tracks = 0;  // MTrk chunks the header names
    // Ticks a beat; with bit 15 set, SMPTE timing (frames a second in the
    // high byte as a negative number, ticks a frame in the low byte).
    uint32_t division = 0;
};

struct MidiEvent {
    int track = 0;       // from 1
    uint64_t tick = 0;   // from the start of its track
    uint8_t status = 0;  // 0x80..0xEF channel events, 0xF0 and 0xF7 system exclusive, 0xFF meta
    uint8_t meta = 0;    // a meta event's type
    const unsigned char* data = nullptr;  // a channel event's 1 or 2 data bytes, else the body
    uint32_t length = 0;
};

class MidiVisitor {
   public:
    virtual ~MidiVisitor() = default;
    // Each returns false, with the reason in `error`, to stop the walk.
    virtual bool Header(const MidiHeader&, std::string&) { return true; }
    virtual bool Event(const MidiEvent&, std::string&) { return true; }
    // A track has ended (at its end marker or its chunk's end) at `tick`.
    virtual bool TrackEnd(int, uint64_t, std::string&) { return true; }
};

// Walks the file: chunks that are no MTrk are skipped, a track ends at its
// end-of-track event, running status is kept for channel events only. False
// with the reason (no file name) when the bytes are no MIDI file or a track
// or event does not lie within them, or when the visitor stops the walk.
bool WalkMidi(const unsigned char* bytes, size_t size, MidiVisitor& visitor, std::string& error);

}  // namespace platform
