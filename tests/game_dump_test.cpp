// SPDX-License-Identifier: GPL-3.0-or-later
// The state dump is made from the records' field lists: every field of every
// record and unit appears under its name and reads back as it was.
#include <gtest/gtest.h>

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
