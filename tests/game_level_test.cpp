// SPDX-License-Identifier: GPL-3.0-or-later
// The level script's schedules, launchers, banners and end rule, and the level
// start without a picture load.
#include <string>

#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/weapons/weapons.h"
#include "game_fixture.h"

class LevelScript : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        InitWeapons();
        game.shipLife = 255;
        game.bombs = 4;
    }
};

TEST_F(LevelScript, SchedulesAndLaunchersByLevelAndCountdown) {
    enum : unsigned { W1 = 1, W2 = 2, W3 = 4, R = 8 };
    enum Calls { kNone, kCannon, kAll };
    struct Case {
        int level, attackTime;
        unsigned on;
        Calls calls;
    };
    const Case cases[] = {
        // Schedule A, level 1: no launcher at all.
        {1, 5000, 0, kNone},
        {1, 4900, 0, kNone},
        {1, 4899, W1, kNone},
        {1, 3000, W1, kNone},
        {1, 2999, R, kNone},
        {1, 1000, W1, kNone},
        {1, 300, W1 | R, kNone},
        {1, 299, 0, kNone},
        {1, 0, 0, kNone},
        // B, C, D with the cannon; none while the countdown is 5000 or 4999.
        {2, 4999, 0, kNone},
        {2, 4998, 0, kCannon},
        {2, 3500, R, kCannon},
        {2, 3499, W2, kCannon},
        {2, 999, W2 | R, kCannon},
        {3, 3800, R, kCannon},
        {3, 3799, W3, kCannon},
        {3, 1000, R, kCannon},
        {4, 2999, W1 | R, kCannon},
        {4, 1999, W2 | R, kCannon},
        {4, 600, W1 | W2, kCannon},
        {4, 599, W1 | W2 | R, kCannon},
        // E and F with the missiles too.
        {5, 4999, 0, kNone},
        {5, 4000, R, kAll},
        {5, 2000, W2 | R, kAll},
        {5, 1999, W3, kAll},
        {5, 600, W2 | R, kAll},
        {5, 599, W2, kAll},
        {6, 3000, W1, kAll},
        {6, 1500, W1 | W3, kAll},
        {6, 1499, W1 | W2, kAll},
        {6, 599, R, kAll},
        {6, 50, 0, kAll},  // the launchers run through the boss fight
        // Levels 7 to 10 repeat A to D; 11 and 12 have their own.
        {7, 4899, W1, kAll},
        {8, 3499, W2, kAll},
        {9, 3799, W3, kAll},
        {10, 599, W1 | W2 | R, kAll},
        {11, 4000, R, kAll},
        {11, 3999, W2 | R, kAll},
        {11, 1000, W3 | R, kAll},
        {11, 999, W2 | W3, kAll},
        {11, 300, W2 | W3 | R, kAll},
        {12, 3000, R, kAll},
        {12, 2999, W3 | R, kAll},
        {12, 1999, W1 | R, kAll},
        {12, 999, W1 | W2, kAll},
        {12, 300, W1 | W2 | R, kAll},
        {12, 299, 0, kAll},
    };
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.attackTime = c.attackTime;
        game.wave1On = game.wave2On = game.wave3On = true;
        game.rocksOn = (c.on & R) == 0;  // the schedule sets it either way
        const int cannonWas = cannon.phase, leftWas = leftMissile.phase,
                  rightWas = rightMissile.phase;
        RunLevelScript();
        const std::string where = std::to_string(c.level) + " at " + std::to_string(c.attackTime);
        EXPECT_EQ(game.wave1On, (c.on & W1) != 0) << where;
        EXPECT_EQ(game.wave2On, (c.on & W2) != 0) << where;
        EXPECT_EQ(game.wave3On, (c.on & W3) != 0) << where;
        EXPECT_EQ(game.rocksOn, (c.on & R) != 0) << where;
        // A launcher that was called has moved its phase on.
        EXPECT_EQ(cannon.phase != cannonWas, c.calls != kNone) << where;
        EXPECT_EQ(leftMissile.phase != leftWas, c.calls == kAll) << where;
        EXPECT_EQ(rightMissile.phase != rightWas, c.calls == kAll) << where;
    }
}

TEST_F(LevelScript, TheEndScreenOnlyClearsTheWavesAndLeavesTheRocks) {
    game.level = 13;
    game.attackTime = 3000;
    game.wave1On = game.rocksOn = true;
    game.bombs = 0;
    game.bombPickupOn = false;
    RunLevelScript();
    EXPECT_FALSE(game.wave1On);
    EXPECT_TRUE(game.rocksOn);
    EXPECT_FALSE(game.advanceOnTimeout);
    EXPECT_FALSE(game.bombPickupOn);
    EXPECT_EQ(cannon.phase, 0);
}

TEST_F(LevelScript, EndRule) {
    struct Case {
        int level, attackTime;
        bool advance;
    };
    const Case cases[] = {{1, 5000, true},  {1, 11, true}, {1, 10, false},   {5, 4000, true},
                          {6, 4000, false}, {7, 11, true}, {11, 4000, true}, {12, 4000, false}};
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.attackTime = c.attackTime;
        game.advanceOnTimeout = false;
        RunLevelScript();
        EXPECT_EQ(game.advanceOnTimeout, c.advance) << c.level << " at " << c.attackTime;
    }
}

TEST_F(LevelScript, Banners) {
    struct Case {
        int level, attackTime;
        bool lost;
        int image;  // 0: no banner started
    };
    const Case cases[] = {{2, 4998, false, 5}, {12, 4998, false, 5}, {1, 4998, false, 0},
                          {1, 4998, true, 6},  {4, 4998, true, 6},   {2, 4997, false, 0},
                          {2, 4999, true, 0},  {6, 200, false, 3},   {12, 200, false, 3},
                          {5, 200, false, 0},  {6, 201, false, 0}};
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.attackTime = c.attackTime;
        game.levelLost = c.lost;
        game.bannerImage = 0;
        game.bannerAlpha = 1;
        game.bannerAlphaStep = -5;
        RunLevelScript();
        const std::string where = std::to_string(c.level) + " at " + std::to_string(c.attackTime);
        EXPECT_EQ(game.bannerImage, c.image) << where;
        EXPECT_EQ(game.bannerAlpha, c.image ? 10 : 1) << where;
        EXPECT_EQ(game.bannerAlphaStep, c.image ? 5 : -5) << where;
        // The lost flag is used up by the banner at 4998.
        EXPECT_EQ(game.levelLost, c.lost && c.image == 0) << where;
    }
}

TEST_F(LevelScript, BombPickupOfferedAgainOnLateLevelsWhileNoBombsAreLeft) {
    struct Case {
        int level, bombs, attackTime;
        bool on;
    };
    const Case cases[] = {{7, 0, 5000, true},
                          {12, 0, 2000, true},
                          {7, 1, 2000, false},
                          {6, 0, 2000, false},
                          {13, 0, 2000, false}};
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.bombs = static_cast<u8>(c.bombs);
        game.attackTime = c.attackTime;
        game.bombPickupOn = false;
        RunLevelScript();
        EXPECT_EQ(game.bombPickupOn, c.on) << c.level << " " << c.bombs;
    }
}

class LevelStart : public GameTest {
   protected:
    // A level in progress, every per-level value away from its start value.
    void MidLevel() {
        game.levelLoadPending = false;
        game.level = 3;
        game.attackTime = 1234;
        game.wave1On = game.wave2On = game.wave3On = game.rocksOn = true;
        game.shipLife = game.weaponEnergy = game.gateStrength = 7;
        game.bannerAlpha = 100;
        game.bannerAlphaStep = -5;
        game.weaponOverheat = true;
        game.energyRegen = 5;
        game.gateHitFlash = 300;
        game.deathCounter = 30;
        game.advanceOnTimeout = true;
        game.fireCycle = 4;
        game.bombs = 3;
        game.bombPickupOn = false;
        game.bombPickupX = 1;
        game.bombPickupY = 321;
        game.repairPickupY = 44;
        game.gateRepairFlash = 2;
        game.shipHit = true;
        game.introActive = false;
        TakeTrace();
    }
};

TEST_F(LevelStart, WithoutALoadResetsTheValuesOnly) {
    MidLevel();
    StartLevel();
    EXPECT_FALSE(game.wave1On || game.wave2On || game.wave3On || game.rocksOn);
    EXPECT_EQ(game.shipLife, 255);
    EXPECT_EQ(game.weaponEnergy, 255);
    EXPECT_EQ(game.gateStrength, 255);
    EXPECT_EQ(game.bannerAlpha, 1);
    EXPECT_EQ(game.bannerAlphaStep, 5);
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.weaponOverheat);
    EXPECT_EQ(game.energyRegen, 2);
    EXPECT_EQ(game.gateHitFlash, 0);
    EXPECT_EQ(game.deathCounter, 100);
    EXPECT_FALSE(game.advanceOnTimeout);
    EXPECT_EQ(game.fireCycle, 0);
    EXPECT_EQ(game.bombs, 0);
    EXPECT_TRUE(game.bombPickupOn);
    EXPECT_EQ(game.bombPickupX, 200);
    EXPECT_EQ(game.repairPickupY, -100);
    EXPECT_EQ(game.gateRepairFlash, 10);
    // Left alone: the countdown, the level, the pending hit and bombPickupY.
    EXPECT_EQ(game.attackTime, 1234);
    EXPECT_EQ(game.level, 3);
    EXPECT_TRUE(game.shipHit);
    EXPECT_EQ(game.bombPickupY, 321);
    // The one call: repairPickupX's random number. No play area, timer or load.
    const std::string trace = TakeTrace();
    EXPECT_EQ(trace, "[\"random\",400," + std::to_string(game.repairPickupX - 50) + "]");
}

TEST_F(LevelStart, EndingAPauseUnlocksThePauseKey) {
    struct Case {
        bool paused;
        int fadeBefore, fadeAfter;
    };
    // A pause that a level start ends leaves the lock at 10, so the next
    // press pauses at once; a lock cooling down after a resume is left alone.
    const Case cases[] = {{true, 40, 10}, {true, 260, 10}, {false, -50, -50}, {false, 10, 10}};
    for (const Case& c : cases) {
        MidLevel();
        game.paused = c.paused;
        game.pauseFade = c.fadeBefore;
        StartLevel();
        EXPECT_FALSE(game.paused);
        EXPECT_EQ(game.pauseFade, c.fadeAfter) << c.paused << " " << c.fadeBefore;
    }
}

// A loss on level 1 restarts it in the next frame without a load, and the
// restart shows "bohuzel" in its second frame, at 4998.
TEST_F(LevelStart, LosingLevelOneRestartsItWithTheBohuzelBanner) {
    MidLevel();
    game.level = 1;
    game.shipHit = false;
    game.gateStrength = 3;
    DXTimerTimer();
    EXPECT_TRUE(game.levelLost);
    EXPECT_EQ(game.attackTime, 5000);
    EXPECT_EQ(game.level, 1);
    DXTimerTimer();  // the level start, without a load
    EXPECT_EQ(game.attackTime, 4999);
    EXPECT_EQ(game.gateStrength, 255);
    EXPECT_TRUE(game.levelLost);
    DXTimerTimer();
    EXPECT_EQ(game.attackTime, 4998);
    EXPECT_FALSE(game.levelLost);
    EXPECT_EQ(game.bannerImage, 6);
    EXPECT_EQ(game.bannerAlpha, 15);  // started at 10, drawn once
}
