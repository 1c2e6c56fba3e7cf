// SPDX-License-Identifier: GPL-3.0-or-later
// The state dump: every game-state variable, launcher, alien and boss
// variable under its own name, from the records' field lists: flags as 0 or
// 1, records as objects with their field names, arrays record 1 first; then
// what the platform saw during the frame.
#include "game/shell/state_dump.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "game/state/save_game.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

platform::OutputFile dumpFile;
long firstDumped = 0;  // --dump-from: the frames before it have no line

// The line being written: appended to without a check of its room for each
// character (a line of a busy frame is some 12 KB, written 20,000 times a
// second in a fast replay). Its buffer grows, rarely, to the longest line.
struct Line {
    std::string buffer = std::string(1 << 16, '\0');
    size_t used = 0;

    [[gnu::noinline]] void Grow(size_t n) { buffer.resize(std::max(buffer.size() * 2, used + n)); }
    [[gnu::always_inline]] void Room(size_t n) {
        if (used + n > buffer.size()) [[unlikely]]
            Grow(n);
    }
    [[gnu::always_inline]] Line& operator+=(char c) {
        Room(1);
        buffer[used++] = c;
        return *this;
    }
    [[gnu::always_inline]] void Append(const char* text, size_t n) {
        Room(n);
        std::memcpy(&buffer[used], text, n);
        used += n;
    }
    [[gnu::always_inline]] Line& operator+=(const char* text) {
        Append(text, std::strlen(text));
        return *this;
    }
    Line& operator+=(const std::string& text) {
        Append(text.data(), text.size());
        return *this;
    }
    void clear() { used = 0; }
    std::string_view View() const { return {buffer.data(), used}; }
} out;

// A record whose fields are listed (it has VisitFields).
template <class T>
concept Listed = requires(const T& record) {
    VisitFields(record, [](const char*, const auto&) {});
};

void Key(const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
}

template <class T>
void Value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? '1' : '0';
    } else if constexpr (std::is_floating_point_v<T>) {
        char b[kJsonNumberSize];
        out.Append(b, static_cast<size_t>(WriteJsonNumber(value, b) - b));
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Whole numbers as they are.
        char b[32];
        auto end = std::to_chars(b, b + sizeof b, value).ptr;
        out.Append(b, static_cast<size_t>(end - b));
    } else if constexpr (std::is_array_v<T>) {
        out += '[';
        for (size_t i = 0; i < std::extent_v<T>; ++i) {
            if (i) out += ',';
            Value(value[i]);
        }
        out += ']';
    } else {
        static_assert(Listed<T>, "a record in the dump needs its field list");
        out += '{';
        bool first = true;
        VisitFields(value, [&first](const char* name, const auto& field) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += name;
            out += "\":";
            Value(field);
        });
        out += '}';
    }
}

// Writes one named variable.
void Named(const char* name, const auto& value) {
    Key(name);
    Value(value);
}

// A launcher's fields under the launcher's own names: cannonTrigger,
// cannonNext, ... and its pool under the pool's name (cannonShots,
// leftMissiles, rightMissiles).
void LauncherFields(const Launcher& launcher, const char* prefix) {
    VisitFields(launcher, [&](const char* name, const auto& field) {
        if (std::string_view(name) == "shots") {
            const std::string pool =
                std::string_view(prefix) == "cannon" ? "cannonShots" : std::string(prefix) + "s";
            Named(pool.c_str(), field);
            return;
        }
        std::string key = prefix;
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        key += name + 1;
        Named(key.c_str(), field);
    });
}

// The state's line up to its closing brace, in `out`.
void WriteState(long frame) {
    out.clear();
    out += "{\"frame\":";
    Value(frame);
    VisitDumpedGame([](const char* name, const auto& variable) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(variable)>, Launcher>)
            LauncherFields(variable, name);
        else
            Named(name, variable);
    });
}

}  // namespace

std::string StateObject(long frame) {
    WriteState(frame);
    out += '}';
    return std::string(out.View());
}

bool OpenStateDump(const std::string& path, long from, std::string& error) {
    if (!dumpFile.Open(path, "the state dump", error)) return false;
    firstDumped = from;
    return true;
}

bool CloseStateDump() {
    const bool failedBefore = platform::AWriteFailed();
    dumpFile.Close();
    return failedBefore || !platform::AWriteFailed();
}

void WriteStateDump(long frame) {
    if (!dumpFile.IsOpen() || frame < firstDumped) return;
    WriteState(frame);
    out += ",\"sounds\":[";
    out += TakeSounds();
    out += ']';
    Named("timerInterval", CurrentTimerInterval());
    int left, top, width, height;
    CurrentPlayArea(left, top, width, height);
    char b[96];
    std::snprintf(b, sizeof b, ",\"playArea\":[%d,%d,%d,%d]", left, top, width, height);
    out += b;
    std::string calls = TakeTrace();
    if (!calls.empty() || Tracing()) {
        out += ",\"calls\":[";
        out += calls;
        out += ']';
    }
    out += "}\n";
    dumpFile.Write(out.View());
    dumpFile.Flush();
}
