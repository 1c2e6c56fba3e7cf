// SPDX-License-Identifier: GPL-3.0-or-later
// The state dump is made from the records' field lists: every field of every
// record and unit appears under its name and reads back as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

#include "game/shell/state_dump.h"
#include "game/state/save_game.h"
#include "json.h"

namespace {

// Gives every field a value of its own (flags alternate), so a field written
// under another's name or left out is seen.
struct Filler {
    int next = 1;
    template <class T>
    void operator()(const char*, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            field = next++ % 2;
        } else if constexpr (std::is_arithmetic_v<T>) {
            field = static_cast<T>(next++ % 100 + (std::is_floating_point_v<T> ? 0.25 : 0));
        } else if constexpr (std::is_array_v<T>) {
            for (auto& element : field) (*this)("", element);
        } else {
            VisitFields(field, *this);
        }
    }
};

// Compares two records field by field, naming the first that differs.
template <class T>
void ExpectSame(const T& expected, const T& actual, const std::string& where) {
    if constexpr (std::is_arithmetic_v<T>) {
        EXPECT_EQ(expected, actual) << where;
    } else if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i)
            ExpectSame(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    } else {
        VisitFieldPairs(expected, actual, [&](const char* name, const auto& e, const auto& a) {
            ExpectSame(e, a, where + "." + name);
        });
    }
}

}  // namespace

TEST(StateDump, EveryFieldOfEveryRecordReadsBackUnderItsName) {
    Filler fill;
    VisitDumpedGame(fill);

    const Json dump = Json::parse(StateObject(7));
    EXPECT_EQ(dump["frame"].get<int>(), 7);
    // Every variable under its name, the launchers below.
    VisitDumpedGame([&](const char* name, const auto& variable) {
        using T = std::remove_cvref_t<decltype(variable)>;
        if constexpr (!std::is_same_v<T, Launcher>) {
            T back;
            ReadDumped(dump.at(name), back);
            ExpectSame(variable, back, name);
        }
    });
    // The launchers under their own names; the pools under the pool names.
    const struct {
        const Launcher& launcher;
        const char* prefix;
        const char* pool;
    } launchers[] = {{cannon, "cannon", "cannonShots"},
                     {leftMissile, "leftMissile", "leftMissiles"},
                     {rightMissile, "rightMissile", "rightMissiles"}};
    for (const auto& l : launchers) {
        const std::string p = l.prefix;
        EXPECT_EQ(dump[p + "Trigger"].get<int>(), l.launcher.trigger) << p;
        EXPECT_EQ(dump[p + "Next"].get<int>(), l.launcher.next) << p;
        EXPECT_EQ(dump[p + "Phase"].get<int>(), l.launcher.phase) << p;
        TShot shots[kShotCount];
        ReadDumped(dump[l.pool], shots);
        ExpectSame(l.launcher.shots, shots, l.pool);
    }
}

// Numbers are written in place, not by the library: each is the text the
// library writes for it, from the extremes of their types to the one- and
// two-digit numbers that most fields hold; a real number written again in the
// same line is the same text, another one its own.
TEST(StateDump, EveryNumberIsWrittenAsTheLibraryWritesIt) {
    const auto text = [](const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        if (at == std::string::npos) return std::string("(none)");
        const size_t from = at + key.size() + 3;
        return line.substr(from, line.find_first_of(",}]", from) - from);
    };
    for (const int32_t value : {INT32_MIN, -1000000000, -100, -99, -10, -9, -1, 0, 1, 9, 10, 99,
                                100, 999, 1000, 65535, 999999999, 1000000000, INT32_MAX}) {
        game.shipX = value;
        EXPECT_EQ(text(StateObject(0), "shipX"), std::to_string(value));
    }
    for (const int value : {0, 9, 10, 99, 100, 255}) {
        game.level = static_cast<uint8_t>(value);
        EXPECT_EQ(text(StateObject(0), "level"), std::to_string(value));
    }
    for (const long frame : {0L, 7L, 62300L, 9999999999L, LONG_MAX, -1L, LONG_MIN})
        EXPECT_EQ(text(StateObject(frame), "frame"), std::to_string(frame));
    const struct {
        double value;
        const char* text;
    } reals[] = {{0.5, "0.5"},
                 {0.7, "0.7"},
                 {0.5, "0.5"},
                 {-0.0, "-0"},
                 {0.0, "0"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {1e-05, "1e-05"},
                 {1e300, "1e+300"},
                 {std::numeric_limits<double>::infinity(), "0"},
                 {std::numeric_limits<double>::quiet_NaN(), "0"}};
    // All in one line, the rocks' and the first wave's (the first aliens of
    // the line), then each alone.
    const auto alien = [](size_t i) -> TAlien& {
        return i < kRockCount ? rocks[i] : wave1Aliens[i - kRockCount];
    };
    static_assert(std::size(reals) <= kRockCount + kWaveSize);
    for (size_t i = 0; i < std::size(reals); ++i) alien(i).centreX = reals[i].value;
    std::string line = StateObject(0);
    for (const auto& real : reals) {
        EXPECT_EQ(text(line, "centreX"), real.text);
        line.erase(0, line.find("\"centreX\":") + 1);
    }
    for (const auto& real : reals) {
        rocks[0].centreX = real.value;
        EXPECT_EQ(text(StateObject(0), "centreX"), real.text);
    }
}
