// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI walker: the header, the chunks and the events of a Standard MIDI
// File, each checked to lie within the bytes before it is handed on.
#include "platform/formats/midi_walk.h"

namespace platform {

namespace {

// Joins n bytes with the most significant first, as MIDI files store numbers: 00 00 01 E0 gives
// 480. It checks no bounds, so the caller must know that n bytes are there; n is at most 4, or the
// first bytes would be shifted out.
uint32_t Big(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Reads a variable-length number of at most four bytes at p (before end).
bool ReadLength(const unsigned char*& p, const unsigned char* end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        // Seven bits a byte, the high bit saying that another follows: 81 48 gives 1 << 7 | 0x48 =
        // 200. Four bytes give 28 bits at most, so the value cannot overflow.
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    // The fourth byte still asked for another one.
    return false;
}

// Walks one track's events, then tells its end.
bool WalkTrack(const unsigned char* p, const unsigned char* end, int number, MidiVisitor& visitor,
               std::string& error) {
    const std::string which = "track " + std::to_string(number);
    MidiEvent event;
    event.track = number;
    // 0 stands for "no running status": no real status byte is below 0x80.
    unsigned char status = 0;
    while (p < end) {
        uint32_t delta;
        if (!ReadLength(p, end, delta)) {
            error = which + " ends inside an event's time";
            return false;
        }
        // The file stores the time since the event before; the visitor gets the sum.
        event.tick += delta;
        if (p >= end) {
            error = which + " ends before its last event";
            return false;
        }
        // A byte below 0x80 is already data, so the last channel status holds and p stays where it
        // is. After 90 3C 40, the bytes 00 3E 40 are a time of 0 and another 0x90 event with the
        // data 3E 40.
        if (*p >= 0x80) status = *p++;
        if (status == 0) {
            error = which + " has data before any event";
            return false;
        }
        event.status = status;
        event.meta = 0;
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            if (status == 0xFF) {
                if (p >= end) {
                    error = which + " ends inside a meta event";
                    return false;
                }
                event.meta = *p++;
            }
            uint32_t length;
            // ReadLength runs first and moves p past the length, so the comparison is with the
            // bytes left for the body alone.
            if (!ReadLength(p, end, length) || length > static_cast<size_t>(end - p)) {
                error = which + " has an event running past the track's end";
                return false;
            }
            event.data = p;
            event.length = length;
            if (!visitor.Event(event, error)) return false;
            p += length;
            status = 0;  // no running status across meta and system events
            // The visitor has seen the end marker by now, and what follows it in the chunk is not
            // read. A track without one leaves the loop at the chunk's end and reaches TrackEnd
            // too.
            if (event.status == 0xFF && event.meta == 0x2F) break;
            continue;
        }
        if (status >= 0xF0) {
            error = which + " has an unknown event";
            return false;
        }
        // Program changes (0xC0) and channel pressure (0xD0) carry one data byte, the other
        // channel events two.
        const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        event.data = p;
        event.length = static_cast<uint32_t>(dataBytes);
        for (int i = 0; i < dataBytes; ++i) {
            // A set high bit here is a status byte, so the event lacks data.
            if (p >= end || *p >= 0x80) {
                error = which + " has a truncated note or controller event";
                return false;
            }
            ++p;
        }
        if (!visitor.Event(event, error)) return false;
    }
    return visitor.TrackEnd(number, event.tick, error);
}

}  // namespace

// Calls the visitor's Header once, then for each MTrk chunk its events and its TrackEnd. Faults
// are found on the way, so a visitor may have received events before the walk returns false.
bool WalkMidi(const unsigned char* bytes, size_t size, MidiVisitor& visitor, std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size < 14 || Big(bytes, 4) != 0x4D546864) {  // "MThd"
        error = "not a MIDI file (no MThd header)";
        return false;
    }
    const uint32_t headerLength = Big(bytes + 4, 4);
    // size is at least 14 here, so size - 8 cannot wrap. A header longer than 6 bytes is accepted,
    // and its extra bytes are stepped over below.
    if (headerLength < 6 || headerLength > size - 8) {
        error = "the MIDI header's length is wrong";
        return false;
    }
    MidiHeader header;
    header.format = static_cast<int>(Big(bytes + 8, 2));
    header.tracks = static_cast<int>(Big(bytes + 10, 2));
    header.division = Big(bytes + 12, 2);
    if (header.format > 2) {
        error = "unknown MIDI format " + std::to_string(header.format);
        return false;
    }
    if (header.tracks == 0 || (header.format == 0 && header.tracks != 1)) {
        error = "the header names " + std::to_string(header.tracks) + " tracks";
        return false;
    }
    if (!visitor.Header(header, error)) return false;

    size_t at = 8 + headerLength;
    int found = 0;
    while (found < header.tracks) {
        // at never passes size, thanks to the checks on headerLength and on each chunk's length,
        // so these subtractions cannot wrap.
        if (size - at < 8) {
            error = "the file ends after " + std::to_string(found) + " of its " +
                    std::to_string(header.tracks) + " tracks";
            return false;
        }
        const uint32_t id = Big(bytes + at, 4);
        const uint32_t length = Big(bytes + at + 4, 4);
        if (length > size - at - 8) {
            error = "track " + std::to_string(found + 1) + " runs past the end of the file";
            return false;
        }
        const unsigned char* body = bytes + at + 8;
        if (id == 0x4D54726B) {  // "MTrk"; other chunk kinds are skipped
            ++found;
            if (!WalkTrack(body, body + length, found, visitor, error)) return false;
        }
        at += 8 + static_cast<size_t>(length);
    }
    return true;
}

}  // namespace platform
