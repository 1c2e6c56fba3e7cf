// SPDX-License-Identifier: GPL-3.0-or-later
// Whole levels against the attackers: the test player plays level 1 and
// level 7 with fire, moves and (on level 7) bombs, and the real program
// replays its recording, which holds the level and the seeds. Checked by
// what the game's rules make certain, frame by frame from the state dump.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

constexpr int kStart = 21;  // the level start's frame
constexpr long kFrames = kStart + 5000;

const char* const kAttackers[] = {"rocks", "wave1Aliens", "wave2Aliens", "wave3Aliens"};

long long I(const Json& v) {
    return v.get<long long>();
}

ProgramRun PlayLevel(int level, int seed) {
    const std::string options =
        "--level " + std::to_string(level) + " --seed " + std::to_string(seed);
    return RunBinary(BotScript(kFrames, options), kFrames);
}

struct Tally {
    int kills = 0;       // attackers that began to explode
    int shotBursts = 0;  // alien shots that reached their fourth burst picture
};

// Rules that hold on every frame of play of either level range: an attacker
// explodes for exactly 15 frames and is parked at its end; the gate loses
// strength only in steps of 5, 5 for each alien shot that shows its fourth
// burst picture and otherwise only while a rock or (late) an alien is below
// 400; kind-1 aliens keep their columns.
Tally CheckPlay(const ProgramRun& run, long from, long to, bool late) {
    Tally t;
    const std::set<long long> columns = {20, 100, 200, 300, 400};
    for (long f = from; f <= to; ++f) {
        const Json& prev = run.frames[f - 1];
        const Json& cur = run.frames[f];
        int bursts = 0;
        bool lowAttacker = false;
        for (const char* kind : kAttackers)
            for (size_t n = 0; n < cur[kind].size(); ++n) {
                const Json& a = cur[kind][n];
                const Json& p = prev[kind][n];
                if (I(a["dying"]) && !I(p["dying"])) {
                    ++t.kills;
                    // 15 explosion frames: from this frame when it was set dying
                    // before its explosion step (a touch, the bomb), from the
                    // next when after it (a hit, the gate band).
                    long end = f;
                    while (end < f + 20 && I(run.frames[end][kind][n]["dying"])) ++end;
                    EXPECT_TRUE(end - f == 14 || end - f == 15) << kind << n << " frame " << f;
                    EXPECT_EQ(I(run.frames[end][kind][n]["explosionFrame"]), 1) << kind << n;
                }
                if (std::string(kind) != "rocks" && I(a["shotExplosionFrame"]) == 5 &&
                    I(p["shotExplosionFrame"]) == 4)
                    ++bursts;
                if ((std::string(kind) == "rocks" || late) && I(a["y"]) > 400 && I(a["y"]) < 480)
                    lowAttacker = true;
                if (std::string(kind) == "wave1Aliens") {
                    EXPECT_TRUE(columns.count(I(a["x"]))) << "frame " << f;
                }
            }
        t.shotBursts += bursts;
        const long long loss = I(prev["gateStrength"]) - I(cur["gateStrength"]);
        const long long repair = I(cur["gateRepairFlash"]) == 1 ? 15 : 0;  // a caught repair
        const long long struck = loss + (repair && I(prev["gateStrength"]) < 220 ? repair : 0);
        EXPECT_EQ(struck % 5, 0) << "frame " << f;
        EXPECT_GE(struck, 5 * bursts) << "frame " << f;
        if (struck > 5 * bursts) {
            EXPECT_TRUE(lowAttacker) << "frame " << f;
        }
    }
    return t;
}

}  // namespace

TEST(Attackers, AWholeLevelOnePlayedWithTheGun) {
    ProgramRun run = PlayLevel(1, 1);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(kFrames + 1));
    // The level is won: no restart along the way.
    for (long f = kStart; f < kStart + 4999; ++f)
        ASSERT_EQ(I(run.frames[f]["attackTime"]), kStart + 4998 - f + 1) << f;
    EXPECT_EQ(I(run.frames[kStart + 4999]["level"]), 2);
    Tally t = CheckPlay(run, kStart + 1, kStart + 4980, false);
    EXPECT_GT(t.kills, 20);
    // Schedule A has no kind 2 or 3 and level 1 no launchers and no bomb.
    for (long f = kStart; f < kStart + 4999; ++f) {
        const Json& fr = run.frames[f];
        for (const char* kind : {"wave2Aliens", "wave3Aliens"})
            for (const Json& a : fr[kind]) ASSERT_EQ(I(a["y"]), 500) << f;
        for (const Json& shot : fr["cannonShots"]) ASSERT_EQ(I(shot["free"]), 1) << f;
        ASSERT_EQ(I(fr["bombBlast"]), 1) << f;
    }
}

TEST(Attackers, AWholeLevelSevenPlayedWithEveryWeaponAndBombs) {
    ProgramRun run = PlayLevel(7, 1);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(kFrames + 1));
    for (long f = kStart; f < kStart + 4999; ++f) ASSERT_EQ(I(run.frames[f]["level"]), 7) << f;
    EXPECT_EQ(I(run.frames[kStart + 4999]["level"]), 8);
    Tally t = CheckPlay(run, kStart + 1, kStart + 4980, true);
    EXPECT_GT(t.kills, 50);

    // Every flight: 14 frames, one bomb fewer, its record spent and 5 smaller
    // each way; on its frames 11 to 14 every attacker below y = 10 at the
    // start of the frame is destroyed.
    int flights = 0;
    for (long f = kStart + 1; f < kStart + 4980; ++f) {
        const Json& prev = run.frames[f - 1];
        if (I(run.frames[f]["bombFlying"]) == 0 || I(prev["bombFlying"]) == 1) continue;
        ++flights;
        const long long bombs = I(prev["bombs"]);
        ASSERT_GE(bombs, 1);
        const Json& before = prev["bombSlots"][bombs - 1];
        for (int k = 0; k < 13; ++k) ASSERT_EQ(I(run.frames[f + k]["bombFlying"]), 1) << f;
        const Json& after = run.frames[f + 13];
        EXPECT_EQ(I(after["bombFlying"]), 0);
        EXPECT_EQ(I(after["bombBlast"]), 1);
        EXPECT_EQ(I(after["bombs"]), bombs - 1);
        const Json& record = after["bombSlots"][bombs - 1];
        EXPECT_EQ(I(record["hitFlash"]), 1);  // the bomb record: spent
        EXPECT_EQ(I(record["width"]), I(before["width"]) - 5);
        EXPECT_EQ(I(record["height"]), I(before["height"]) - 5);
        for (int k = 10; k <= 13; ++k) {
            const Json& start = run.frames[f + k - 1];
            const Json& end = run.frames[f + k];
            for (const char* kind : kAttackers)
                for (size_t n = 0; n < end[kind].size(); ++n) {
                    const Json& a = start[kind][n];
                    const bool explosionEnds = I(a["dying"]) && I(a["explosionFrame"]) == 15;
                    if (I(a["y"]) > 10 && !explosionEnds) {
                        EXPECT_EQ(I(end[kind][n]["dying"]), 1) << kind << n << " frame " << f + k;
                    }
                }
        }
    }
    EXPECT_GE(flights, 1);
}

namespace {

std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(OBRANA_SCRIPTS) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first frame from `from` on whose dump has `field` equal to `value`
// (or, with `equal` false, other than it).
long FirstFrame(const ProgramRun& run, long from, const char* field, long long value,
                bool equal = true) {
    for (long f = from; f < static_cast<long>(run.frames.size()); ++f)
        if ((I(run.frames[f][field]) == value) == equal) return f;
    return -1;
}

// The frame in which the ship is lost: its explosion has begun by its end.
long ShipLost(const ProgramRun& run) {
    return FirstFrame(run, 1, "deathCounter", 100, false);
}

}  // namespace

// A bomb asked for while the ship explodes cannot fly (the bomb runs only
// while the ship lives); the level start forgets it, so catching the next
// pickup with no key held drops nothing.
TEST(Attackers, ABombAskedForWhileTheShipIsLostIsForgottenAtTheLevelStart) {
    ProgramRun run = RunBinary(ReadScript("bomb-held-while-ship-lost.txt"), 700);
    ASSERT_EQ(run.status, 0) << run.errors;
    const long lost = ShipLost(run);
    ASSERT_GT(lost, 0);
    ASSERT_EQ(I(run.frames[lost]["bombs"]), 4);
    const long restart = FirstFrame(run, lost, "attackTime", 5000);
    ASSERT_GT(restart, lost);
    // The request was made while the ship exploded and held to the restart.
    EXPECT_EQ(I(run.frames[restart - 1]["bombRequested"]), 1);
    EXPECT_EQ(I(run.frames[restart]["bombRequested"]), 0);
    const long caught = FirstFrame(run, restart + 1, "bombs", 4);
    ASSERT_GT(caught, restart) << "the pickup is caught again";
    for (long f = restart; f <= 700; ++f) {
        ASSERT_EQ(I(run.frames[f]["bombFlying"]), 0) << f;
        ASSERT_EQ(I(run.frames[f]["bombs"]), f < caught ? 0 : 4) << f;
    }
}

// The loss of the ship ends a bomb flight: a blast past 20 does not stand
// frozen through the ship's explosion, destroying what comes down.
TEST(Attackers, TheLossOfTheShipEndsABombFlight) {
    ProgramRun run = RunBinary(ReadScript("ship-lost-mid-blast.txt"), 400);
    ASSERT_EQ(run.status, 0) << run.errors;
    const long lost = ShipLost(run);
    ASSERT_GT(lost, 0);
    ASSERT_EQ(I(run.frames[lost - 1]["bombFlying"]), 1);
    ASSERT_GT(I(run.frames[lost - 1]["bombBlast"]), 20);
    const long restart = FirstFrame(run, lost, "attackTime", 5000);
    ASSERT_GT(restart, lost);
    for (long f = lost; f <= restart; ++f) {
        EXPECT_EQ(I(run.frames[f]["bombFlying"]), 0) << f;
        EXPECT_EQ(I(run.frames[f]["bombBlast"]), 1) << f;
    }
    // The ship fired no shot in this game and no attacker reaches the gate
    // band while it explodes: nothing below y = 10, where the blast reaches,
    // may be destroyed (the frozen blast destroyed 49 attackers here, parked
    // ones included).
    for (long f = lost + 1; f < restart; ++f)
        for (const char* kind : kAttackers)
            for (size_t n = 0; n < run.frames[f][kind].size(); ++n) {
                const Json& before = run.frames[f - 1][kind][n];
                if (I(before["y"]) > 10 && !I(before["dying"])) {
                    EXPECT_FALSE(I(run.frames[f][kind][n]["dying"])) << kind << n << " frame " << f;
                }
            }
}
