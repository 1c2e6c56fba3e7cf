// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the replay script reader: any bytes, fed whole and again in pieces
// of sizes taken from the input, must give the same verdict, the same events
// the same level and end lines and the same message, and a message is short
// and free of control bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/formats/script_reader.h"

using platform::ScriptEvent;

namespace {

bool Same(const ScriptEvent& a, const ScriptEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.states == b.states && a.x == b.x &&
           a.y == b.y && a.button == b.button && a.seed == b.seed && a.rewind == b.rewind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptEvent> whole;
    std::string error;
    int level = 0;
    long end = -1;
    const bool ok = platform::ParseScriptText(text, "fuzz.txt", whole, error, &level, &end);

    platform::ScriptReader reader("fuzz.txt");
    bool fed = true;
    size_t step = size ? 1 + data[0] % 97 : 1;
    for (size_t at = 0; at < size && fed; at += step, step = 1 + (step * 31 + 7) % 211)
        fed = reader.Feed(text.data() + at, std::min(step, size - at));
    const bool pieces = fed && reader.Finish();
    if (pieces != ok) std::abort();
    if (!ok) {
        if (reader.Error() != error) std::abort();
        // 80 characters quoted, each in at most six bytes (\uFEFF), and a
        // word of 24 in the reason: a message stays under a kilobyte.
        if (error.size() > 1024) std::abort();
        for (unsigned char c : error)
            if (c < 0x20 || c == 0x7F) std::abort();
        return 0;
    }
    if (reader.Level() != level || reader.End() != end || reader.Events().size() != whole.size())
        std::abort();
    if (end < -1 || end > platform::kMaxFrame) std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (!Same(whole[i], reader.Events()[i])) std::abort();
        if (whole[i].frame < 1 || whole[i].frame > platform::kMaxFrame) std::abort();
        if (i && whole[i].frame < whole[i - 1].frame) std::abort();
        if (whole[i].kind == ScriptEvent::Rewind &&
            (whole[i].rewind < 1 || whole[i].rewind > platform::kMaxRewind))
            std::abort();
    }
    return 0;
}
