// SPDX-License-Identifier: GPL-3.0-or-later
// The state dump: every game-state variable, launcher, alien and boss
// variable under its own name, from the records' field lists: flags as 0 or
// 1, records as objects with their field names, arrays record 1 first; then
// what the platform saw during the frame.
#include "game/shell/state_dump.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/state/save_game.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

platform::OutputFile dumpFile;
long firstDumped = 0;  // --dump-from: the frames before it have no line

// The line being written. A line of a busy frame is some 12 KB with a
// thousand names and numbers, written 20,000 times a second in a fast
// replay: room for the longest state is made once at the start of the line,
// and the state is then written through a bare pointer, each name a copy of
// its literal, each number written in place. The buffer grows, rarely, to
// the longest line.
struct Line {
    std::string buffer = std::string(1 << 16, '\0');
    size_t used = 0;

    // Room for `n` more characters; the place to write them.
    char* Room(size_t n) {
        if (used + n > buffer.size()) [[unlikely]]
            buffer.resize(std::max(buffer.size() * 2, used + n));
        return buffer.data() + used;
    }
    // What was written up to `end` (from the pointer Room gave) is kept.
    void Keep(const char* end) { used = static_cast<size_t>(end - buffer.data()); }
    void Append(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        used += text.size();
    }
    void clear() { used = 0; }
    std::string_view View() const { return {buffer.data(), used}; }
} out;

// A record whose fields are listed (it has VisitFields).
template <class T>
concept Listed = requires(const T& record) {
    VisitFields(record, [](const char*, const auto&) {});
};

// ,"name": for a name given as its literal, whose length the compiler knows.
template <size_t N>
[[gnu::always_inline]] inline char* Key(char* p, const char (&name)[N]) {
    p[0] = ',';
    p[1] = '"';
    std::memcpy(p + 2, name, N - 1);
    p[N + 1] = '"';
    p[N + 2] = ':';
    return p + N + 3;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A whole number in decimal, as std::to_chars writes it; most of the dump's
// numbers have one or two digits.
[[gnu::always_inline]] inline char* Whole(char* p, uint64_t value) {
    if (value < 10) {
        *p = static_cast<char>('0' + value);
        return p + 1;
    }
    if (value < 100) {
        std::memcpy(p, kDigitPairs + 2 * value, 2);
        return p + 2;
    }
    int digits = 3;
    for (uint64_t bound = 1000; digits < 20 && value >= bound; bound *= 10) ++digits;
    char* end = p + digits;
    char* q = end;
    while (value >= 100) {
        q -= 2;
        std::memcpy(q, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        std::memcpy(q - 2, kDigitPairs + 2 * value, 2);
    } else {
        q[-1] = static_cast<char>('0' + value);
    }
    return end;
}

// The few real numbers of the records (the turning points) take a handful of
// values: each is written once by WriteJsonNumber and then copied, found by
// its bits, which give the same text every time.
struct WrittenReal {
    uint64_t bits = 0;
    size_t length = 0;  // 0: nothing written here yet
    char text[kJsonNumberSize];
};
WrittenReal writtenReals[16];

char* Real(char* p, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WrittenReal& written = writtenReals[(bits * 0x9E3779B97F4A7C15u) >> 60];
    if (written.length == 0 || written.bits != bits) {
        written.bits = bits;
        written.length = static_cast<size_t>(WriteJsonNumber(value, written.text) - written.text);
    }
    std::memcpy(p, written.text, written.length);
    return p + written.length;
}

// The longest text of a value of type T (the room made for it).
template <class T>
size_t Longest() {
    if constexpr (std::is_same_v<T, bool>) {
        return 1;
    } else if constexpr (std::is_floating_point_v<T>) {
        return kJsonNumberSize;
    } else if constexpr (std::is_arithmetic_v<T>) {
        static_assert(sizeof(T) <= 8);
        return 20;  // a sign and 19 digits, or 20 digits
    } else if constexpr (std::is_array_v<T>) {
        return std::extent_v<T> * (Longest<std::remove_extent_t<T>>() + 1) + 1;
    } else {
        T record{};
        size_t size = 1;
        VisitFields(record, [&size](const auto& name, const auto& field) {
            size += sizeof(name) + 3 + Longest<std::remove_cvref_t<decltype(field)>>();
        });
        return size;
    }
}

template <class T>
char* Composite(char* p, const T& value);

// A value at p, without a check of the room (made for the whole state):
// numbers and flags in place, arrays and records by Composite.
template <class T>
[[gnu::always_inline]] inline char* Value(char* p, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        *p = value ? '1' : '0';
        return p + 1;
    } else if constexpr (std::is_floating_point_v<T>) {
        return Real(p, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                *p = '-';
                return Whole(p + 1, 0 - static_cast<uint64_t>(value));
            }
        }
        return Whole(p, static_cast<uint64_t>(value));
    } else {
        return Composite(p, value);
    }
}

// Writes each field handed to it, with its name, at p.
struct FieldWriter {
    char* p;
    template <size_t N, class T>
    [[gnu::always_inline]] void operator()(const char (&name)[N], const T& field) {
        p = Value(Key(p, name), field);
    }
};

// Arrays and records write every element or field after a comma, the first
// comma then turned into the opening bracket or brace.
template <class T>
char* Composite(char* p, const T& value) {
    char* const open = p;
    if constexpr (std::is_array_v<T>) {
        static_assert(std::extent_v<T> > 0);
        for (const auto& element : value) {
            *p = ',';
            p = Value(p + 1, element);
        }
        *open = '[';
        *p = ']';
    } else {
        static_assert(Listed<T>, "a record in the dump needs its field list");
        FieldWriter writer{p};
        VisitFields(value, writer);
        p = writer.p;
        *open = '{';
        *p = '}';
    }
    return p + 1;
}

// A launcher's fields under the launcher's own names: cannonTrigger,
// cannonNext, ... and its pool under the pool's name (cannonShots,
// leftMissiles, rightMissiles). The keys are made at the launcher's first
// line.
struct LauncherKeys {
    const Launcher* launcher = nullptr;
    std::vector<std::string> keys;  // ,"name": in the order of the fields
    size_t longest = 0;             // the launcher's longest text
};
LauncherKeys launcherKeys[3];

const LauncherKeys& KeysOf(const Launcher& launcher, const char* prefix) {
    for (LauncherKeys& k : launcherKeys) {
        if (k.launcher == &launcher) return k;
        if (k.launcher) continue;
        k.launcher = &launcher;
        VisitFields(launcher, [&](const char* name, const auto& field) {
            std::string key;
            if (std::string_view(name) == "shots") {
                key = std::string_view(prefix) == "cannon" ? "cannonShots"
                                                           : std::string(prefix) + "s";
            } else {
                key = prefix;
                key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
                key += name + 1;
            }
            key = ",\"" + key + "\":";
            k.longest += key.size() + Longest<std::remove_cvref_t<decltype(field)>>();
            k.keys.push_back(std::move(key));
        });
        return k;
    }
    std::abort();  // the game has three launchers
}

char* LauncherFields(char* p, const Launcher& launcher, const char* prefix) {
    const LauncherKeys& k = KeysOf(launcher, prefix);
    size_t i = 0;
    VisitFields(launcher, [&](const char*, const auto& field) {
        const std::string& key = k.keys[i++];
        std::memcpy(p, key.data(), key.size());
        p = Value(p + key.size(), field);
    });
    return p;
}

constexpr char kFrameKey[] = "{\"frame\":";

// The room for the longest state line up to its closing brace.
size_t StateRoom() {
    size_t room = sizeof kFrameKey + Longest<long>();
    VisitDumpedGame([&room](const auto& name, const auto& variable) {
        using T = std::remove_cvref_t<decltype(variable)>;
        if constexpr (std::is_same_v<T, Launcher>)
            room += KeysOf(variable, name).longest;
        else
            room += sizeof(name) + 3 + Longest<T>();
    });
    return room;
}

// The state's line up to its closing brace, in `out`.
void WriteState(long frame) {
    static const size_t room = StateRoom();
    out.clear();
    char* p = out.Room(room);
    std::memcpy(p, kFrameKey, sizeof kFrameKey - 1);
    p = Value(p + sizeof kFrameKey - 1, frame);
    VisitDumpedGame([&p](const auto& name, const auto& variable) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(variable)>, Launcher>)
            p = LauncherFields(p, variable, name);
        else
            p = Value(Key(p, name), variable);
    });
    out.Keep(p);
}

}  // namespace

std::string StateObject(long frame) {
    WriteState(frame);
    out.Append("}");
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
    out.Append(",\"sounds\":[");
    out.Append(TakeSounds());
    int area[4];  // left, top, width, height
    CurrentPlayArea(area[0], area[1], area[2], area[3]);
    static constexpr char kTimer[] = "],\"timerInterval\":";
    static constexpr char kPlayArea[] = ",\"playArea\":";
    char* p = out.Room(sizeof kTimer + Longest<int>() + sizeof kPlayArea + Longest<int[4]>());
    std::memcpy(p, kTimer, sizeof kTimer - 1);
    p = Value(p + sizeof kTimer - 1, CurrentTimerInterval());
    std::memcpy(p, kPlayArea, sizeof kPlayArea - 1);
    p = Value(p + sizeof kPlayArea - 1, area);
    out.Keep(p);
    std::string calls = TakeTrace();
    if (!calls.empty() || Tracing()) {
        out.Append(",\"calls\":[");
        out.Append(calls);
        out.Append("]");
    }
    out.Append("}\n");
    dumpFile.Write(out.View());
    dumpFile.Flush();
}
