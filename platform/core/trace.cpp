// SPDX-License-Identifier: GPL-3.0-or-later
// The trace writer: the calls of each frame and the sounds it started, as
// JSON array bodies for the state dump.
#include "platform/core/trace.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <version>

#include "platform/core/platform.h"

namespace platform {
void Trace(const char* format, ...) {
    if (!Tracing()) return;
    char body[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    if (length < 0) return;
    if (!core.frame.trace.empty()) core.frame.trace += ',';
    core.frame.trace += '[';
    if (static_cast<size_t>(length) < sizeof body) {
        core.frame.trace += body;
    } else {  // a long text: format it again at its full length
        std::string big(static_cast<size_t>(length) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(big.data(), big.size(), format, args);
        va_end(args);
        big.pop_back();
        core.frame.trace += big;
    }
    core.frame.trace += ']';
}

std::string JsonNumber(double value) {
    char b[kJsonNumberSize];
    return std::string(b, WriteJsonNumber(value, b));
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void NoteSound(int slot) {
    if (!core.frame.sounds.empty()) core.frame.sounds += ',';
    core.frame.sounds += std::to_string(slot);
}

void ForgetFrameCalls() {
    core.frame.trace.clear();
    core.frame.sounds.clear();
}

void TraceFrame(long frame) {
    core.frame.tracedFrame = frame;
}

}  // namespace platform

char* WriteJsonNumber(double value, char (&text)[kJsonNumberSize]) {
    if (!std::isfinite(value)) {
        text[0] = '0';
        return text + 1;
    }
#ifdef __cpp_lib_to_chars
    return std::to_chars(text, text + kJsonNumberSize, value).ptr;
#else
    // A library without to_chars for reals (the browser build's): the fewest
    // digits that read back as the same value.
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, kJsonNumberSize, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text + length;
#endif
}

bool Tracing() {
    return platform::core.run.options.trace &&
           platform::core.frame.tracedFrame >= platform::core.run.options.traceFrom;
}

std::string TakeTrace() {
    std::string t;
    t.swap(platform::core.frame.trace);
    return t;
}

std::string TakeSounds() {
    std::string s;
    s.swap(platform::core.frame.sounds);
    return s;
}
