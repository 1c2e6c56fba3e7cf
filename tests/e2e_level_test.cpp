// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run headless through whole levels: the level start and its
// pictures, the level script along the countdown, the launchers with fire
// held, --level N and the pause.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Confirms play in the menu (set up in frame 13): the level starts in frame 21.
const char kPlay[] = "20 hold bomb\n21 hold\n";
constexpr int kStart = 21;

// The picture that each ImageList slot was last given among a frame's calls.
std::map<int, std::string> Loads(const Json& frame) {
    std::map<int, std::string> out;
    for (const Json& call : frame["calls"])
        if (call[0] == "load" && call[1].get<long long>() == 1)
            out[call[2].get<long long>()] = call[3].get<std::string>();
    return out;
}

// The record numbers (1..15) in flight in a dumped pool.
std::vector<int> InFlight(const Json& pool) {
    std::vector<int> out;
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i]["free"].get<long long>() == 0) out.push_back(static_cast<int>(i) + 1);
    return out;
}

}  // namespace

// Played through by the test player, which holds the gate on this seed.
TEST(Levels, LevelOnePlayedToItsEndGoesOnToLevelTwo) {
    const long frames = kStart + 5003;
    ProgramRun run = RunBinary(BotScript(frames, "--seed 1"), frames);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(kStart + 5004));
    const Json& start = run.frames[kStart];
    EXPECT_EQ(run.frames[kStart - 1]["attackTime"].get<long long>(), 5000);
    EXPECT_EQ(start["attackTime"].get<long long>(), 4999);
    EXPECT_EQ(start["playArea"].dump(), "[85,1,470,470]");
    EXPECT_EQ(start["timerInterval"].get<long long>(), 50);
    EXPECT_EQ(start["levelLoadPending"].get<long long>(), 0);
    EXPECT_EQ(start["shipLife"].get<long long>(), 255);

    // The switches after the script's call at a countdown value (schedule A).
    struct Point {
        int attackTime;
        int wave1, rocks;
    };
    const Point points[] = {{4900, 0, 0}, {4899, 1, 0}, {3000, 1, 0}, {2999, 0, 1},
                            {1000, 1, 0}, {999, 1, 1},  {300, 1, 1},  {299, 0, 0}};
    for (const Point& p : points) {
        const Json& f = run.frames[kStart + 4999 - p.attackTime];
        ASSERT_EQ(f["attackTime"].get<long long>(), p.attackTime);
        EXPECT_EQ(f["wave1On"].get<long long>(), p.wave1) << p.attackTime;
        EXPECT_EQ(f["rocksOn"].get<long long>(), p.rocks) << p.attackTime;
        EXPECT_EQ(f["wave2On"].get<long long>() + f["wave3On"].get<long long>(), 0);
        EXPECT_EQ(f["advanceOnTimeout"].get<long long>(), 1);
    }
    // No launcher runs on level 1: every record stays free, parked at x = -100.
    const Json& last = run.frames[kStart + 4998];
    EXPECT_EQ(last["level"].get<long long>(), 1);
    EXPECT_EQ(last["attackTime"].get<long long>(), 1);
    EXPECT_EQ(last["bannerAlpha"].get<long long>(), 1);  // level 1 started normally: no banner
    for (const char* pool : {"cannonShots", "leftMissiles", "rightMissiles"})
        for (const Json& shot : last[pool]) {
            EXPECT_EQ(shot["free"].get<long long>(), 1);
            EXPECT_EQ(shot["x"].get<long long>(), -100);
        }

    // The countdown reaches 0: level 2 is due at once and starts in the next
    // frame without a load, showing the "level" banner from 4998.
    const Json& won = run.frames[kStart + 4999];
    EXPECT_EQ(won["level"].get<long long>(), 2);
    EXPECT_EQ(won["attackTime"].get<long long>(), 5000);
    const Json& next = run.frames[kStart + 5000];
    EXPECT_EQ(next["level"].get<long long>(), 2);
    EXPECT_EQ(next["attackTime"].get<long long>(), 4999);
    EXPECT_EQ(next["advanceOnTimeout"].get<long long>(), 1);
    EXPECT_EQ(next["playArea"].dump(), "[85,1,470,470]");
    const Json& banner = run.frames[kStart + 5001];
    EXPECT_EQ(banner["attackTime"].get<long long>(), 4998);
    EXPECT_EQ(banner["bannerImage"].get<long long>(), 5);
    EXPECT_EQ(banner["bannerAlpha"].get<long long>(), 15);
}

TEST(Levels, TheFirstLevelStartLoadsTheLevelPictures) {
    ProgramRun run = RunBinary(kPlay, kStart, "--trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Json& f = run.frames[kStart];
    std::vector<std::string> order;
    for (const Json& call : f["calls"])
        if (call[0] != "random" && call[0] != "reseed" && call[0] != "load")
            order.push_back(call.dump());
    ASSERT_GE(order.size(), 4u);
    // Play area and timer, the gates with slot 1 made opaque, then the rest
    // of the loads, taken up together.
    EXPECT_EQ(order[0], "[\"playArea\",85,1,470,470]");
    EXPECT_EQ(order[1], "[\"timer\",50]");
    EXPECT_EQ(order[2], "[\"transparent\",1,1,0]");
    EXPECT_EQ(order[3], "[\"restore\"]");
    std::map<int, std::string> loads = Loads(f);
    EXPECT_EQ(loads.size(), 3u + 5 + 1 + 15);
    EXPECT_EQ(loads[0], "back\\vrata1.bmp");
    EXPECT_EQ(loads[1], "back\\vrata2.bmp");
    EXPECT_EQ(loads[2], "back\\vrata3.bmp");
    EXPECT_EQ(loads[13], "aliens\\vos1.bmp");
    EXPECT_EQ(loads[22], "aliens\\fig5.bmp");
    EXPECT_EQ(loads[27], "aliens\\ta5.bmp");
    EXPECT_EQ(loads[32], "aliens\\vr5.bmp");
    EXPECT_EQ(loads[41], "aliens\\ohen.bmp");
}

TEST(Levels, StartingAtALateLevelLeavesTheEarlyPicturesUnderTheLateOnes) {
    ProgramRun run = RunBinary(kPlay, kStart + 2, "--level 7 --trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.frames[kStart - 1]["level"].get<long long>(), 1);
    EXPECT_EQ(run.frames[kStart]["level"].get<long long>(), 7);
    std::map<int, std::string> loads = Loads(run.frames[kStart]);
    const std::map<int, std::string> expected = {
        {0, "back\\vrata1.bmp"},  {1, "back\\vrata2.bmp"},  {2, "back\\vrata3.bmp"},
        {13, "back\\ohen.bmp"},   {14, "aliens\\vos2.bmp"}, {15, "aliens\\vos3.bmp"},
        {16, "aliens\\c1.bmp"},   {17, "aliens\\vos5.bmp"}, {18, "aliens\\drab1.bmp"},
        {19, "aliens\\fig2.bmp"}, {20, "aliens\\fig3.bmp"}, {21, "aliens\\fig4.bmp"},
        {22, "aliens\\fig5.bmp"}, {23, "aliens\\taa.bmp"},  {24, "aliens\\ta2.bmp"},
        {25, "aliens\\ta3.bmp"},  {26, "aliens\\ta4.bmp"},  {27, "aliens\\ta5.bmp"},
        {28, "aliens\\vr21.bmp"}, {29, "aliens\\vr22.bmp"}, {30, "aliens\\vr23.bmp"},
        {31, "aliens\\vr24.bmp"}, {32, "aliens\\vr25.bmp"}, {41, "aliens\\ohen2.bmp"},
    };
    EXPECT_EQ(loads, expected);
    // A level above 1 begins with the "level" banner; the bomb pickup is on.
    EXPECT_EQ(run.frames[kStart + 1]["bannerImage"].get<long long>(), 5);
    EXPECT_EQ(run.frames[kStart + 1]["bombPickupOn"].get<long long>(), 1);
}

TEST(Levels, LevelFiveWithFireHeldRunsTheThreePools) {
    ProgramRun run = RunBinary("20 hold bomb\n21 hold fire\n", 60, "--level 5 --trace");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.frames[kStart]["level"].get<long long>(), 5);
    // The launchers run from 4998 on, in phase 0; the first launch is on
    // their third call, then every third frame, records in turn.
    const int firstLaunch = kStart + 3;
    ASSERT_EQ(run.frames[firstLaunch]["attackTime"].get<long long>(), 4996);
    struct Pool {
        const char* pool;
        const char* next;
    };
    const Pool pools[] = {{"cannonShots", "cannonNext"},
                          {"leftMissiles", "leftMissileNext"},
                          {"rightMissiles", "rightMissileNext"}};
    for (const Pool& p : pools) {
        EXPECT_TRUE(InFlight(run.frames[firstLaunch - 1][p.pool]).empty()) << p.pool;
        EXPECT_EQ(InFlight(run.frames[firstLaunch][p.pool]), std::vector<int>{1}) << p.pool;
        EXPECT_EQ(InFlight(run.frames[firstLaunch + 2][p.pool]), std::vector<int>{1}) << p.pool;
        EXPECT_EQ(InFlight(run.frames[firstLaunch + 3][p.pool]), (std::vector<int>{1, 2}))
            << p.pool;
        EXPECT_EQ(run.frames[firstLaunch + 3][p.next].get<long long>(), 3) << p.pool;
    }
    // Every right-missile launch sounds; the cannon is silent on level 5.
    for (int f = kStart + 1; f < 60; ++f) {
        bool launch = (f - firstLaunch) % 3 == 0 && f >= firstLaunch;
        bool vos = false, cerv = false;
        for (const Json& s : run.frames[f]["sounds"]) {
            vos = vos || s.get<long long>() == 3;
            cerv = cerv || s.get<long long>() == 2;
        }
        EXPECT_EQ(vos, launch) << f;
        EXPECT_FALSE(cerv) << f;
    }
    // The cannon climbs 18 a frame from the ship; the missiles swerve 105
    // pixels out from 15 beside the ship, then climb.
    const int swerve[] = {5, 15, 30, 50, 75, 105, 105, 105};
    for (int k = 0; k < 8; ++k) {
        const Json& f = run.frames[firstLaunch + k];
        const int shipX = static_cast<int>(f["shipX"].get<long long>()),
                  shipY = static_cast<int>(f["shipY"].get<long long>());
        EXPECT_EQ(f["cannonShots"][0]["x"].get<long long>(), shipX);
        EXPECT_EQ(f["cannonShots"][0]["y"].get<long long>(), shipY - 18 * (k + 1));
        const Json& left = f["leftMissiles"][0];
        const Json& right = f["rightMissiles"][0];
        EXPECT_EQ(left["x"].get<long long>(), shipX - 15 - swerve[k]) << k;
        EXPECT_EQ(right["x"].get<long long>(), shipX + 15 + swerve[k]) << k;
        EXPECT_EQ(left["y"].get<long long>(), shipY + 10 - (k < 6 ? 0 : 18 * (k - 5))) << k;
        EXPECT_EQ(left["angle"].get<long long>(), k < 6 ? -70 : 0) << k;
        EXPECT_EQ(right["angle"].get<long long>(), k < 6 ? 70 : 0) << k;
    }
    // The ready missiles under the ship, in every frame the launchers run.
    int ready = 0;
    for (const Json& call : run.frames[40]["calls"])
        if (call[0] == "rotated" && call[1].get<long long>() == 2 &&
            call[2].get<long long>() == 1 && call[4].get<long long>() == 360 &&
            (call[3].get<long long>() == 182 || call[3].get<long long>() == 215))
            ++ready;
    EXPECT_EQ(ready, 2);
}

TEST(Levels, PauseAtOnceResumeOnThe18thPausedFrame) {
    ProgramRun run = RunBinary(std::string(kPlay) +
                                   "30 hold pause\n31 hold\n"
                                   "47 hold pause\n48 hold pause\n49 hold\n",
                               60);
    ASSERT_EQ(run.status, 0) << run.errors;
    const long long frozen = run.frames[29]["attackTime"].get<long long>();
    EXPECT_EQ(run.frames[30]["paused"].get<long long>(), 1);
    EXPECT_EQ(run.frames[30]["pauseFade"].get<long long>(), 40);
    for (int f = 30; f <= 47; ++f) {
        EXPECT_EQ(run.frames[f]["paused"].get<long long>(), 1) << f;
        EXPECT_EQ(run.frames[f]["attackTime"].get<long long>(), frozen) << f;
    }
    // The 18th frame after the pausing one resumes and plays.
    EXPECT_EQ(run.frames[48]["paused"].get<long long>(), 0);
    EXPECT_EQ(run.frames[48]["pauseFade"].get<long long>(), -90);
    EXPECT_EQ(run.frames[48]["attackTime"].get<long long>(), frozen - 1);
}

TEST(Levels, APauseInTheLevelStartFrameIsUndoneAndTheNextPressPausesAtOnce) {
    ProgramRun run =
        RunBinary("20 hold bomb\n21 hold pause\n22 hold\n30 hold pause\n31 hold\n", 32);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.frames[kStart]["paused"].get<long long>(), 1);
    EXPECT_EQ(run.frames[kStart]["attackTime"].get<long long>(), 5000);
    // The next frame's level start ends the pause and unlocks the key.
    EXPECT_EQ(run.frames[kStart + 1]["paused"].get<long long>(), 0);
    EXPECT_EQ(run.frames[kStart + 1]["pauseFade"].get<long long>(), 10);
    EXPECT_EQ(run.frames[kStart + 1]["attackTime"].get<long long>(), 4999);
    EXPECT_EQ(run.frames[29]["paused"].get<long long>(), 0);
    EXPECT_EQ(run.frames[30]["paused"].get<long long>(), 1);
}
