// The tune check: walks the header, the chunks and the events of a MIDI file
// without playing it, and times the tune through its tempo changes.
#include "platform/formats/tune_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

uint32_t Big(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerBeat;
};

// Reads a variable-length number of at most four bytes at p (before end).
bool ReadLength(const unsigned char*& p, const unsigned char* end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Walks one track's events; the tick of its end goes to endTick.
bool WalkTrack(const unsigned char* p, const unsigned char* end, int number,
               std::vector<TempoChange>& tempos, uint64_t& endTick, std::string& error) {
    const std::string which = "track " + std::to_string(number);
    uint64_t tick = 0;
    unsigned char status = 0;
    while (p < end) {
        uint32_t delta;
        if (!ReadLength(p, end, delta)) {
            error = which + " ends inside an event's time";
            return false;
        }
        tick += delta;
        if (p >= end) {
            error = which + " ends before its last event";
            return false;
        }
        if (*p >= 0x80) status = *p++;
        if (status == 0) {
            error = which + " has data before any event";
            return false;
        }
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            unsigned char type = 0;
            if (status == 0xFF) {
                if (p >= end) {
                    error = which + " ends inside a meta event";
                    return false;
                }
                type = *p++;
            }
            uint32_t length;
            if (!ReadLength(p, end, length) || length > static_cast<size_t>(end - p)) {
                error = which + " has an event running past the track's end";
                return false;
            }
            if (status == 0xFF && type == 0x51 && length == 3) {
                const uint32_t micros = Big(p, 3);
                if (micros == 0) {
                    error = which + " sets a tempo of 0";
                    return false;
                }
                tempos.push_back({tick, micros});
            }
            p += length;
            status = 0;  // no running status across meta and system events
            if (type == 0x2F) break;
            continue;
        }
        if (status >= 0xF0) {
            error = which + " has an unknown event";
            return false;
        }
        const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        for (int i = 0; i < dataBytes; ++i) {
            if (p >= end || *p >= 0x80) {
                error = which + " has a truncated note or controller event";
                return false;
            }
            ++p;
        }
    }
    endTick = tick;
    return true;
}

}  // namespace

bool CheckTune(const unsigned char* bytes, size_t size, TuneFacts& facts, std::string& error) {
    facts = TuneFacts{};
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size < 14 || Big(bytes, 4) != 0x4D546864) {  // "MThd"
        error = "not a MIDI file (no MThd header)";
        return false;
    }
    const uint32_t headerLength = Big(bytes + 4, 4);
    if (headerLength < 6 || headerLength > size - 8) {
        error = "the MIDI header's length is wrong";
        return false;
    }
    const uint32_t format = Big(bytes + 8, 2);
    const uint32_t tracks = Big(bytes + 10, 2);
    const uint32_t division = Big(bytes + 12, 2);
    if (format > 2) {
        error = "unknown MIDI format " + std::to_string(format);
        return false;
    }
    if (tracks == 0 || (format == 0 && tracks != 1)) {
        error = "the header names " + std::to_string(tracks) + " tracks";
        return false;
    }
    // Ticks a beat, or (SMPTE timing) ticks a second.
    double ticksPerSecond = 0;
    if (division & 0x8000) {
        const int fps = 256 - static_cast<int>(division >> 8);
        const int perFrame = static_cast<int>(division & 0xFF);
        ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
    } else if (division == 0) {
        error = "the header gives 0 ticks a beat";
        return false;
    }

    std::vector<TempoChange> tempos;
    uint64_t lastTick = 0;
    size_t at = 8 + headerLength;
    uint32_t found = 0;
    while (found < tracks) {
        if (size - at < 8) {
            error = "the file ends after " + std::to_string(found) + " of its " +
                    std::to_string(tracks) + " tracks";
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
            uint64_t endTick = 0;
            if (!WalkTrack(body, body + length, static_cast<int>(found + 1), tempos, endTick,
                           error))
                return false;
            lastTick = std::max(lastTick, endTick);
            ++found;
        }
        at += 8 + static_cast<size_t>(length);
    }

    double seconds = 0;
    if (ticksPerSecond > 0) {
        seconds = static_cast<double>(lastTick) / ticksPerSecond;
    } else {
        std::stable_sort(
            tempos.begin(), tempos.end(),
            [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        uint64_t tick = 0;
        double microsPerBeat = 500000;  // 120 beats a minute until a tempo is set
        for (const TempoChange& change : tempos) {
            if (change.tick >= lastTick) break;
            seconds += static_cast<double>(change.tick - tick) * microsPerBeat / 1e6 / division;
            tick = change.tick;
            microsPerBeat = change.microsPerBeat;
        }
        seconds += static_cast<double>(lastTick - tick) * microsPerBeat / 1e6 / division;
    }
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
    facts.tracks = static_cast<int>(tracks);
    facts.seconds = seconds;
    return true;
}

}  // namespace platform
