// SPDX-License-Identifier: GPL-3.0-or-later
// The three launchers and their pools: launch cadence, records in rotation,
// sounds and the paths of cannon shots and missiles.
#include <utility>
#include <vector>

#include "game/weapons/weapons.h"
#include "game_fixture.h"
#include "json.h"

namespace {

// The ImageList2 drawings of one slot among the calls: x, y, width, height,
// angle of each.
std::vector<std::vector<long long>> Drawn(const Json& calls, int slot) {
    std::vector<std::vector<long long>> out;
    for (const Json& c : calls)
        if (c[0] == "rotated" && c[1].get<long long>() == ImageList2 &&
            c[2].get<long long>() == slot)
            out.push_back({c[3].get<long long>(), c[4].get<long long>(), c[5].get<long long>(),
                           c[6].get<long long>(), c[7].get<long long>()});
    return out;
}

// The record numbers (1..15) in flight.
std::vector<int> InFlight(const TShot* pool) {
    std::vector<int> out;
    for (int i = 0; i < kShotCount; ++i)
        if (pool[i].free == 0) out.push_back(i + 1);
    return out;
}

struct LauncherCase {
    const char* name;
    void (*fire)();
    Launcher* launcher;
};

const LauncherCase kLaunchers[] = {
    {"cannon", FireCannon, &cannon},
    {"left", FireLeftMissiles, &leftMissile},
    {"right", FireRightMissiles, &rightMissile},
};

}  // namespace

class Weapons : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        InitWeapons();
        game.level = 5;
        game.shipLife = 255;
        game.shipX = 200;
        game.shipY = 350;
        TakeTrace();
        TakeSounds();
    }
};

TEST_F(Weapons, EveryRecordStartsFreeAndParkedOutOfEveryTarget) {
    for (const LauncherCase& l : kLaunchers) {
        EXPECT_EQ(l.launcher->next, 1) << l.name;
        for (int i = 0; i < kShotCount; ++i) {
            EXPECT_EQ(l.launcher->shots[i].free, 1) << l.name;
            EXPECT_EQ(l.launcher->shots[i].x, -100) << l.name;
            EXPECT_EQ(l.launcher->shots[i].sideSpeed, 1) << l.name;
        }
    }
    EXPECT_EQ(cannon.phase + leftMissile.phase + rightMissile.phase, 0);
}

TEST_F(Weapons, HeldFireLaunchesOnEveryThirdCallWithRecordsInTurn) {
    for (const LauncherCase& l : kLaunchers) {
        std::vector<std::pair<int, int>> launches;  // (call, record number)
        for (int call = 1; call <= 48; ++call) {
            int next = l.launcher->next;
            bool wasFree = l.launcher->shots[next - 1].free == 1;
            l.launcher->trigger = 1;
            l.fire();
            EXPECT_EQ(l.launcher->trigger, 0);
            if (wasFree && l.launcher->shots[next - 1].free == 0) launches.push_back({call, next});
        }
        // Calls 3, 6 ... 48 with records 1 ... 15, and the 16th launch takes
        // record 1 again, long since back from the top.
        std::vector<std::pair<int, int>> expected;
        for (int k = 0; k < 16; ++k) expected.push_back({3 * (k + 1), k % 15 + 1});
        EXPECT_EQ(launches, expected) << l.name;
    }
}

TEST_F(Weapons, RequestsOutOfPhaseAreDroppedAndABusyRecordUsesUpItsTurn) {
    // Phases 0 and 1: the trigger is cleared, nothing is launched.
    for (int call = 1; call <= 2; ++call) {
        cannon.trigger = 1;
        FireCannon();
        EXPECT_EQ(cannon.next, 1);
        EXPECT_TRUE(InFlight(cannon.shots).empty());
    }
    // Phase 2 with record 1 still in flight: its turn passes, no launch, no sound.
    game.level = 2;
    cannon.shots[0] = {0, 300, 400, 0, 0};
    TakeSounds();
    cannon.trigger = 1;
    FireCannon();
    EXPECT_EQ(cannon.next, 2);
    EXPECT_EQ(InFlight(cannon.shots), std::vector<int>{1});
    EXPECT_EQ(cannon.shots[0].x, 300);
    EXPECT_EQ(TakeSounds(), "");
    // The phase has come round: the next launch is three calls on, record 2.
    for (int call = 1; call <= 3; ++call) {
        cannon.trigger = 1;
        FireCannon();
    }
    EXPECT_EQ(InFlight(cannon.shots), (std::vector<int>{1, 2}));
    EXPECT_EQ(TakeSounds(), "2");
}

TEST_F(Weapons, LaunchSoundsByLevel) {
    struct Case {
        int level;
        const char* sounds;  // cannon, left, right launch in this order
    };
    const Case cases[] = {{1, "2,3"}, {2, "2,3"}, {4, "2,3"}, {5, "3"}, {12, "3"}};
    for (const Case& c : cases) {
        InitWeapons();
        game.level = static_cast<u8>(c.level);
        for (int call = 1; call <= 3; ++call) {
            for (const LauncherCase& l : kLaunchers) {
                l.launcher->trigger = 1;
                l.fire();
            }
        }
        EXPECT_EQ(TakeSounds(), c.sounds) << "level " << c.level;
    }
}

TEST_F(Weapons, CannonBoltsClimb18AFrameAndRetireNearTheTop) {
    cannon.shots[0] = {0, 200, 350, 0, 0};
    MoveCannonShots();
    // Two bolts 10 to either side and 20 above the shot, 4 x 20.
    EXPECT_EQ(Drawn(TakeCalls(), 0),
              (std::vector<std::vector<long long>>{{190, 312, 4, 20, 0}, {210, 312, 4, 20, 0}}));
    int moves = 1;
    while (cannon.shots[0].free == 0 && moves < 50) {
        MoveCannonShots();
        ++moves;
    }
    // 350 - 18 x 18 = 26 is the last place drawn; the 19th move frees it.
    EXPECT_EQ(moves, 19);
    EXPECT_EQ(cannon.shots[0].x, -100);
    EXPECT_EQ(cannon.shots[0].y, 26);
}

TEST_F(Weapons, MissilesSwerve105PixelsTurnedThenClimbUpright) {
    struct Case {
        const char* name;
        void (*fire)();
        uint8_t* trigger;
        TShot* pool;
        int dx;  // sideways direction
    };
    const Case cases[] = {
        {"left", FireLeftMissiles, &leftMissile.trigger, leftMissile.shots, -1},
        {"right", FireRightMissiles, &rightMissile.trigger, rightMissile.shots, 1}};
    const int swerve[] = {5, 15, 30, 50, 75, 105, 105, 105};
    for (const Case& c : cases) {
        for (int call = 1; call <= 2; ++call) c.fire();
        TakeTrace();
        *c.trigger = 1;
        c.fire();  // launches from (shipX -/+ 15, shipY + 10) and makes the first move
        for (int frame = 0; frame < 8; ++frame) {
            if (frame > 0) c.fire();
            std::vector<std::vector<long long>> drawn = Drawn(TakeCalls(), 1);
            ASSERT_EQ(drawn.size(), 2u) << c.name;  // the ready missile, then the one in flight
            const std::vector<long long>& m = drawn[1];
            EXPECT_EQ(m[0], 200 + c.dx * (15 + swerve[frame])) << c.name << " frame " << frame;
            EXPECT_EQ(m[1], frame < 6 ? 360 : 360 - 18 * (frame - 5)) << c.name;
            EXPECT_EQ(m[4], frame < 6 ? 70 * c.dx : 0) << c.name;
            EXPECT_EQ(m[2], 15);
            EXPECT_EQ(m[3], 24);
        }
    }
}

TEST_F(Weapons, ReadyMissilesUnderTheShip) {
    struct Case {
        int level, life;
        bool drawn;
    };
    const Case cases[] = {{5, 255, true}, {3, 11, true}, {5, 10, false}, {2, 255, false}};
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.shipLife = c.life;
        MoveLeftMissiles();
        MoveRightMissiles();
        std::vector<std::vector<long long>> drawn = Drawn(TakeCalls(), 1);
        if (!c.drawn) {
            EXPECT_TRUE(drawn.empty()) << c.level << " " << c.life;
            continue;
        }
        // The left one at shipX - 18, three pixels further out than its launch point.
        EXPECT_EQ(drawn, (std::vector<std::vector<long long>>{{182, 360, 15, 24, 0},
                                                              {215, 360, 15, 24, 0}}));
    }
}

TEST_F(Weapons, AShotThatHitIsFreedAndParkedOnItsNextMoveWithoutBeingDrawn) {
    for (TShot* pool : {cannon.shots, leftMissile.shots, rightMissile.shots})
        pool[4] = {0, 150, -100, 30, 0};
    game.shipLife = 0;  // no ready missiles
    MoveCannonShots();
    MoveLeftMissiles();
    MoveRightMissiles();
    EXPECT_EQ(TakeCalls().size(), 0u);
    for (TShot* pool : {cannon.shots, leftMissile.shots, rightMissile.shots}) {
        EXPECT_EQ(pool[4].free, 1);
        EXPECT_EQ(pool[4].x, -100);
    }
}
