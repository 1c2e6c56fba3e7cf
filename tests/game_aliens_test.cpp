// SPDX-License-Identifier: GPL-3.0-or-later
// The attackers: hits to kill per kind and weapon, the hit boxes' edges, the
// formations, the aliens' shots, the gate band of the late waves, the rocks'
// gate catch and the player's bomb.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/aliens/alien_steps.h"
#include "game/aliens/aliens.h"
#include "game/player/player.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/weapons/weapons.h"
#include "game_fixture.h"

namespace {

// The calls of one kind ("rotated", "sprite", "random") among `calls`.
std::vector<Json> Of(const Json& calls, const char* kind) {
    std::vector<Json> out;
    for (const Json& c : calls)
        if (c[0] == kind) out.push_back(c);
    return out;
}

long long At(const Json& call, int i) {
    return call[i].get<long long>();
}

void ParkAll() {
    for (TAlien* list : {rocks, wave1Aliens, wave2Aliens, wave3Aliens})
        for (int n = 0; n < kWaveSize; ++n) {
            list[n] = TAlien();
            list[n].y = 500;
            list[n].explosionFrame = 1;
            list[n].shotExplosionFrame = 1;
            list[n].centreX = list[n].centreY = 0.5;
        }
}

}  // namespace

class Aliens : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        InitWeapons();
        ParkAll();
        hitDamage = 0;
        game.attackTime = 3000;
        game.shipX = 460;  // out of the way unless a test moves it
        game.shipY = 10;
        TakeTrace();
        TakeSounds();
    }
};

// Hits until the target dies, per kind, level range and weapon: one shot of
// the weapon's pool placed on the target per frame, or a frame of gun fire
// or of the flame. The target is put back at (150, 200) before each frame.
TEST_F(Aliens, HitsToKillPerKindAndWeapon) {
    enum Weapon { kCannon, kLeft, kRight, kGun, kFlame, kCannonThenGun };
    struct Kind {
        const char* name;
        TAlien* record;
        std::function<void()> run;
        int life;
    };
    const Kind kinds[] = {
        {"early 1", &wave1Aliens[0], RunWave1, 20},
        {"early 2", &wave2Aliens[0], RunWave2, 30},
        {"early 3", &wave3Aliens[0], RunWave3, 15},
        {"late 1", &wave1Aliens[0], RunLateWave1, 150},
        {"late 2", &wave2Aliens[0], RunLateWave2, 25},
        {"late 3", &wave3Aliens[0], RunLateWave3, 100},
        {"rock", &rocks[0], RunRocks, 15},
    };
    struct Case {
        int kind;
        Weapon weapon;
        int hits;
    };
    const Case cases[] = {
        {0, kCannon, 2},        {0, kLeft, 2},  {0, kRight, 2},  {0, kGun, 8},  {0, kFlame, 1},
        {0, kCannonThenGun, 2},  // left at 5 by the cannon (5 > 2), then 3 <= 5
        {1, kCannon, 2},        {1, kLeft, 2},  {1, kRight, 3},  {1, kGun, 13}, {1, kFlame, 2},
        {2, kCannon, 1},        {2, kLeft, 1},  {2, kRight, 1},  {2, kGun, 5},  {2, kFlame, 1},
        {3, kCannon, 10},       {3, kLeft, 10}, {3, kRight, 15}, {3, kGun, 75}, {3, kFlame, 8},
        {4, kCannon, 2},        {4, kLeft, 2},  {4, kRight, 2},  {4, kGun, 10}, {4, kFlame, 1},
        {5, kCannon, 7},        {5, kLeft, 7},  {5, kRight, 10}, {5, kGun, 48}, {5, kFlame, 5},
        {6, kCannon, 1},        {6, kLeft, 1},  {6, kRight, 2},  {6, kGun, 7},  {6, kFlame, 1},
    };
    for (const Case& c : cases) {
        const Kind& k = kinds[c.kind];
        ParkAll();
        InitWeapons();
        TAlien& a = *k.record;
        a.width = a.height = 60;
        a.life = a.fullLife = k.life;
        a.alpha = 255;
        a.speed = 3;
        a.shotReady = 1;
        game.shipX = 150;
        game.shipY = 300;  // the target's centre is 100 above the ship
        int hits = 0;
        while (!a.dying && hits < 100) {
            a.x = 150;
            a.y = 200;
            const Weapon w = c.weapon == kCannonThenGun ? (hits == 0 ? kCannon : kGun) : c.weapon;
            Launcher* pools[] = {&cannon, &leftMissile, &rightMissile};
            game.firing = w == kGun;
            game.flameShown = w == kFlame;
            if (w <= kRight) {
                pools[w]->shots[0].free = 0;
                pools[w]->shots[0].x = 150;
                pools[w]->shots[0].y = 200;
            }
            k.run();
            ++hits;
            if (w <= kRight) {
                EXPECT_EQ(pools[w]->shots[0].y, -100) << k.name << " shot consumed";
            }
        }
        EXPECT_EQ(hits, c.hits) << k.name << " weapon " << c.weapon;
    }
}

TEST_F(Aliens, AfterNineCannonShotsALateKindOneIsAliveAt15AndDrawnAtAlpha120) {
    TAlien& a = wave1Aliens[0];
    a.width = a.height = 60;
    a.life = a.fullLife = 150;
    a.alpha = 255;
    a.x = 150;
    for (int shot = 0; shot < 9; ++shot) {
        a.y = 200;
        cannon.shots[0] = {0, 150, 200, 0, 0};
        RunLateWave1();
    }
    EXPECT_FALSE(a.dying);
    EXPECT_EQ(a.life, 15);
    a.y = 200;
    TakeTrace();
    RunLateWave1();
    std::vector<Json> drawn = Of(TakeCalls(), "rotated");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(At(drawn[0], 2), 16);
    EXPECT_EQ(At(drawn[0], 8), 120);
}

// Every box test is strict, with half sizes truncated: a target 41 x 31
// centred on (100, 200) spans 80..120 across and 185..215 down.
TEST_F(Aliens, HitBoxEdgesOfEveryTest) {
    enum Test { kShot, kTouch, kGun, kFlame };
    struct Case {
        Test test;
        int px, py;  // the shot, or the ship
        bool hit;
    };
    const Case cases[] = {
        {kShot, 81, 200, true},
        {kShot, 80, 200, false},
        {kShot, 119, 200, true},
        {kShot, 120, 200, false},
        {kShot, 100, 186, true},
        {kShot, 100, 185, false},
        {kShot, 100, 214, true},
        {kShot, 100, 215, false},
        {kTouch, 81, 200, true},
        {kTouch, 80, 200, false},
        {kTouch, 120, 200, false},
        {kTouch, 100, 185, false},
        {kTouch, 100, 214, true},
        {kTouch, 100, 215, false},
        // The gun: the centre less than 200 above the ship, the box over its column.
        {kGun, 100, 399, true},
        {kGun, 100, 400, false},
        {kGun, 100, 201, true},
        {kGun, 100, 200, false},
        {kGun, 100, 150, false},
        {kGun, 81, 300, true},
        {kGun, 80, 300, false},
        {kGun, 120, 300, false},
        // The flame: the centre inside 60 x 320 above the ship.
        {kFlame, 71, 300, true},
        {kFlame, 70, 300, false},
        {kFlame, 129, 300, true},
        {kFlame, 130, 300, false},
        {kFlame, 100, 519, true},
        {kFlame, 100, 520, false},
        {kFlame, 100, 200, false},
        {kFlame, 100, 201, true},
    };
    for (const Case& c : cases) {
        InitWeapons();
        game.firing = c.test == kGun;
        game.flameShown = c.test == kFlame;
        game.shipX = 460;
        game.shipY = 10;
        if (c.test == kShot) rightMissile.shots[4] = {0, c.px, c.py, 0, 0};
        if (c.test != kShot) game.shipX = c.px, game.shipY = c.py;
        hitDamage = 99;
        bool hit = c.test == kTouch ? ShipTouchTest(100, 200, 41, 31)
                   : c.test == kGun ? GunHitTest(100, 200, 41, 31)
                                    : ShotHitTest(100, 200, 41, 31);
        EXPECT_EQ(hit, c.hit) << c.test << " " << c.px << "," << c.py;
        const int damage[] = {10, 99, 2, 20};
        EXPECT_EQ(hitDamage, c.hit ? damage[c.test] : 99) << c.test << " " << c.px << "," << c.py;
        if (c.test == kShot) {
            EXPECT_EQ(rightMissile.shots[4].y, c.hit ? -100 : c.py);
        }
    }
}

// Several shots in one box: all consumed, one hit, the damage of the last in
// the order cannon, left, right, flame.
TEST_F(Aliens, SeveralShotsInOneBoxGiveTheLastOnesDamage) {
    cannon.shots[14] = {0, 100, 200, 0, 0};
    rightMissile.shots[0] = {0, 101, 201, 0, 0};
    EXPECT_TRUE(ShotHitTest(100, 200, 41, 31));
    EXPECT_EQ(hitDamage, 10);
    EXPECT_EQ(cannon.shots[14].y, -100);
    EXPECT_EQ(rightMissile.shots[0].y, -100);
    leftMissile.shots[3] = {0, 100, 200, 0, 0};
    game.flameShown = true;
    game.shipX = 100;
    game.shipY = 300;
    EXPECT_TRUE(ShotHitTest(100, 200, 41, 31));
    EXPECT_EQ(hitDamage, 20);
    EXPECT_EQ(leftMissile.shots[3].y, -100);
    // With fire not held the gun reports nothing and leaves the damage.
    game.firing = false;
    EXPECT_FALSE(GunHitTest(100, 200, 41, 31));
    EXPECT_EQ(hitDamage, 20);
}

// The level start's draws in their order (four per rock, then one speed per
// kind-1 alien) and the sizes measured from the pictures just loaded: the
// late aliens take the late pictures' sizes.
TEST_F(Aliens, LevelStartDrawsInOrderAndMeasuresTheLoadedPictures) {
    struct Case {
        int level;
    };
    for (int level : {1, 7}) {
        game.level = static_cast<u8>(level);
        game.levelLoadPending = true;
        SetFirstLevel(level);
        StartLevel();
        TakeTrace();
        InitAliens();
        std::vector<Json> draws;
        bool reseededFirst = false;
        for (const Json& c : TakeCalls()) {
            if (c[0] == "reseed") reseededFirst = draws.empty();
            if (c[0] == "random") draws.push_back(c);
        }
        EXPECT_TRUE(reseededFirst);
        ASSERT_EQ(draws.size(), 25u);
        for (int n = 0; n < kRockCount; ++n) {
            const TAlien& r = rocks[n];
            EXPECT_EQ(At(draws[4 * n], 1), 500);
            EXPECT_EQ(r.x, 50 + At(draws[4 * n], 2));
            EXPECT_EQ(At(draws[4 * n + 1], 1), 3);
            EXPECT_EQ(r.speed, 1 + At(draws[4 * n + 1], 2));
            EXPECT_EQ(r.width, 40 + At(draws[4 * n + 2], 2));
            EXPECT_EQ(r.height, 40 + At(draws[4 * n + 3], 2));
            EXPECT_EQ(r.y, 500);
        }
        const int columns[] = {20, 100, 200, 300, 400};
        for (int n = 0; n < kWaveSize; ++n) {
            EXPECT_EQ(At(draws[20 + n], 1), 4);
            EXPECT_EQ(wave1Aliens[n].speed, 1 + At(draws[20 + n], 2));
            EXPECT_EQ(wave1Aliens[n].x, columns[n]);
            EXPECT_EQ(wave1Aliens[n].width, SpriteWidth(ImageList, 16)) << level;
            EXPECT_EQ(wave1Aliens[n].height, SpriteHeight(ImageList, 16)) << level;
            EXPECT_EQ(wave2Aliens[n].width, SpriteWidth(ImageList, 18)) << level;
            EXPECT_EQ(wave3Aliens[n].height, SpriteHeight(ImageList, 23)) << level;
        }
        EXPECT_GT(wave2Aliens[0].width, 0);
    }
}

// Kind 2 comes back in the shape current in its frame; the shape cycles every
// frame, also while the formation may not come back. Kind 3 comes from the
// right first, then from the left, and reaches the column x = 200 exactly.
TEST_F(Aliens, EarlyFormationsComeBackByPatternAndSide) {
    const int rows[4][5] = {{-100, -130, -160, -190, -210},
                            {-210, -190, -160, -130, -100},
                            {-130, -90, -50, -90, -130},
                            {-70, -110, -150, -110, -70}};
    for (int pattern = 1; pattern <= 4; ++pattern) {
        ParkAll();
        wave2Pattern = static_cast<u8>(pattern);
        game.wave2On = false;
        RunWave2();
        EXPECT_EQ(wave2Pattern, pattern % 4 + 1);
        EXPECT_EQ(wave2Aliens[0].y, 500);
        wave2Pattern = static_cast<u8>(pattern);
        game.wave2On = true;
        for (TAlien& a : wave2Aliens) a.fullLife = 30, a.speed = 5;
        RunWave2();
        for (int n = 0; n < kWaveSize; ++n) {
            // Alien 1 came back after its own move; the others moved once more.
            EXPECT_EQ(wave2Aliens[n].y, rows[pattern - 1][n] + (n == 0 ? 0 : 5)) << pattern;
            EXPECT_EQ(wave2Aliens[n].life, 30);
        }
    }
    ParkAll();
    wave3Side = 1;
    game.wave3On = true;
    for (TAlien& a : wave3Aliens) a.speed = 10, a.fullLife = 15;
    RunWave3();
    EXPECT_EQ(wave3Side, 2);
    EXPECT_EQ(wave3Aliens[0].x, 500);
    EXPECT_EQ(wave3Aliens[4].x, 900 - 10);
    for (int frame = 0; frame < 70; ++frame) RunWave3();
    EXPECT_EQ(wave3Aliens[4].x, 200);
    EXPECT_GT(wave3Aliens[0].y, 100);  // dropping down the column
    for (TAlien& a : wave3Aliens) a.y = 500, a.x = 200;
    RunWave3();
    EXPECT_EQ(wave3Side, 1);
    EXPECT_EQ(wave3Aliens[0].x, -40);
    EXPECT_EQ(wave3Aliens[4].x, -440 + 10);
}

TEST_F(Aliens, LateFormationsComeDownTheMiddleAndBounce) {
    for (int n = 0; n < kWaveSize; ++n) wave2Aliens[n].fullLife = 30, wave3Aliens[n].fullLife = 15;
    RunLateWave2();  // below the bottom every alien takes its late life and speed
    RunLateWave3();
    game.wave2On = true;
    game.wave3On = true;
    RunLateWave2();
    RunLateWave3();
    const int steps2[] = {10, -10, 10, -10, 10}, steps3[] = {5, -5, 5, -5, 5};
    for (int n = 0; n < kWaveSize; ++n) {
        // Alien 1 was placed after its move; the others moved once.
        const bool moved = n > 0;
        EXPECT_EQ(wave2Aliens[n].x, 200 + (moved ? steps2[n] : 0));
        EXPECT_EQ(wave2Aliens[n].y, -100 - 50 * n + (moved ? 6 : 0));
        EXPECT_EQ(wave2Aliens[n].life, 25);
        EXPECT_EQ(wave3Aliens[n].x, 200 + (moved ? steps3[n] : 0));
        EXPECT_EQ(wave3Aliens[n].y, -100 - 50 * n + (moved ? 5 : 0));
        EXPECT_EQ(wave3Aliens[n].life, 100);
    }
    struct Case {
        TAlien* a;
        void (*run)();
        int x, step, y;  // before
        int xAfter, stepAfter, yAfter;
    };
    const Case cases[] = {
        {&wave2Aliens[0], RunLateWave2, 13, -10, 100, 3, 10, 106},
        {&wave2Aliens[0], RunLateWave2, 445, 10, 100, 455, -10, 106},
        {&wave3Aliens[0], RunLateWave3, 8, -5, 100, 3, 25, 110},
        {&wave3Aliens[0], RunLateWave3, 440, 25, 100, 465, -15, 103},
    };
    for (const Case& c : cases) {
        ParkAll();
        c.a->x = c.x, c.a->step = c.step, c.a->y = c.y, c.a->speed = 6, c.a->life = 25;
        c.run();
        EXPECT_EQ(c.a->x, c.xAfter) << c.x;
        EXPECT_EQ(c.a->step, c.stepAfter) << c.x;
        EXPECT_EQ(c.a->y, c.yAfter) << c.x;
    }
}

// One alien's shot from its launch in the band: it falls at twice the
// alien's speed, bursts at the gate for 15 frames and costs the gate 5 on
// the frame that shows the fourth picture; then the alien may fire again.
TEST_F(Aliens, AShotBurstsAtTheGateAndCostsFiveOnTheFourthPicture) {
    struct Case {
        int shipX, shipY;  // the ship near the burst from the start, or far
        bool shielded;
    };
    for (const Case& c : {Case{460, 10, false}, Case{100, 395, true}}) {
        TAlien a{};
        a.x = 100, a.y = 360, a.speed = 4;
        a.shotReady = 1, a.shotExplosionFrame = 1;
        game.gateStrength = 255;
        game.gateHitFlash = 0;
        game.shipHit = false;
        game.shipX = 460, game.shipY = 10;
        TakeSounds();
        RunAlienShot(a, 300, 400);
        EXPECT_EQ(TakeSounds(), "4");
        EXPECT_EQ(a.shotY, 368);
        EXPECT_EQ(a.shotReady, 0);
        // 368 + 8k: the first burst frame is at 408.
        for (int k = 0; k < 4; ++k) RunAlienShot(a, 300, 400);
        EXPECT_EQ(a.shotY, 400);
        game.shipX = c.shipX, game.shipY = c.shipY;
        std::vector<int> costFrames;
        int bursts = 0;
        for (int frame = 1; frame <= 20 && a.shotFlying; ++frame) {
            const int before = game.gateStrength;
            RunAlienShot(a, 300, 400);
            for (const Json& call : Of(TakeCalls(), "sprite"))
                if (At(call, 2) >= 7 && At(call, 2) <= 12) ++bursts;
            if (game.gateStrength != before) costFrames.push_back(frame);
        }
        if (c.shielded) {
            EXPECT_TRUE(game.shipHit);
            EXPECT_EQ(bursts, 0);  // ended before its first picture
            EXPECT_TRUE(costFrames.empty());
        } else {
            EXPECT_EQ(bursts, 15);
            EXPECT_EQ(costFrames, std::vector<int>{4});
            EXPECT_EQ(game.gateStrength, 250);
            EXPECT_EQ(a.shotY, 408);  // the burst stands still
        }
        EXPECT_EQ(a.shotReady, 1);
        EXPECT_EQ(a.shotFlying, 0);
    }
}

TEST_F(Aliens, AnAlienKilledWhileItsShotFallsStillCostsTheGate) {
    TAlien& a = wave1Aliens[0];
    a.x = 100, a.y = 350, a.speed = 4, a.width = a.height = 60, a.life = 20;
    a.shotReady = 1;
    RunWave1();
    ASSERT_EQ(a.shotFlying, 1);
    a.dying = 1;
    for (int frame = 0; frame < 40; ++frame) RunWave1();
    EXPECT_EQ(game.gateStrength, 250);
}

// The late waves' bodies attack the gate: 5 on every frame in the band.
TEST_F(Aliens, LateGateBandCost) {
    struct Case {
        TAlien* a;
        void (*run)();
        int y, speed;
        bool killed;  // by a shot in the first frame
        int cost;
    };
    const Case cases[] = {
        // Unhurt, speed 3: enters at 401..403 and spends its whole explosion there.
        {&wave1Aliens[0], RunLateWave1, 395, 3, false, 75},
        {&wave1Aliens[0], RunLateWave1, 397, 3, false, 75},
        // Killed at 380, falling 6 a frame: in the band at 404, 410 ... 446.
        {&wave2Aliens[0], RunLateWave2, 380, 6, true, 40},
    };
    for (const Case& c : cases) {
        ParkAll();
        InitWeapons();
        TAlien& a = *c.a;
        a.x = 100, a.y = c.y, a.speed = c.speed, a.width = a.height = 60;
        a.life = a.fullLife = 25, a.alpha = 255;
        if (c.killed) cannon.shots[0] = {0, 100, c.y, 0, 0}, a.life = 10;
        game.gateStrength = 255;
        int flashes = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const int before = game.gateStrength;
            game.gateHitFlash = 0;
            c.run();
            if (game.gateStrength != before) {
                EXPECT_EQ(before - game.gateStrength, 5);
                EXPECT_EQ(game.gateHitFlash, 250);
                ++flashes;
            }
        }
        EXPECT_EQ(255 - game.gateStrength, c.cost) << c.y;
        EXPECT_EQ(flashes * 5, c.cost);
        EXPECT_EQ(a.y, 500) << "parked after its explosion";
    }
}

// A late alien touching the ship does not die of it; it loses the stale
// hitDamage every frame of the overlap, the ship is flagged each time.
TEST_F(Aliens, LateTouchesCostTheStaleDamage) {
    for (auto [a, run] : {std::pair<TAlien*, void (*)()>{&wave1Aliens[0], RunLateWave1},
                          std::pair<TAlien*, void (*)()>{&wave2Aliens[0], RunLateWave2}}) {
        ParkAll();
        a->x = 200, a->y = 100, a->speed = 0, a->width = a->height = 60;
        a->life = a->fullLife = 150, a->alpha = 255;
        game.shipX = 200, game.shipY = 100;
        hitDamage = 15;
        for (int frame = 1; frame <= 3; ++frame) {
            game.shipHit = false;
            run();
            EXPECT_TRUE(game.shipHit);
            EXPECT_FALSE(a->dying);
            EXPECT_EQ(a->life, 150 - 15 * frame);
        }
        EXPECT_EQ(a->alpha, a == &wave1Aliens[0] ? 255 - 45 : 255);  // only kind 1 fades
    }
}

// Below 400 the gate catches a rock when it lies above a fresh random bound
// 400 + Random(50) of that frame; dying or not, each catch costs 5.
TEST_F(Aliens, TheGateCatchesARockBelowAFreshRandomBound) {
    bool caught = false, missed = false;
    for (int attempt = 0; attempt < 200 && !(caught && missed); ++attempt) {
        ParkAll();
        TAlien& r = rocks[0];
        r.x = 100, r.y = 422, r.speed = 3, r.width = r.height = 50, r.life = 15;
        game.gateStrength = 255;
        game.gateHitFlash = 150;
        TakeTrace();
        RunRocks();
        // The first draw is rock 1's bound; the parked rocks draw theirs after it.
        const std::vector<Json> draws = Of(TakeCalls(), "random");
        ASSERT_EQ(draws.size(), 5u);
        EXPECT_EQ(At(draws[0], 1), 50);
        const bool inside = 425 < 400 + At(draws[0], 2);
        EXPECT_EQ(r.dying == 1, inside);
        EXPECT_EQ(game.gateStrength, inside ? 250 : 255);
        EXPECT_EQ(game.gateHitFlash, 150);  // not restarted at 100 or more
        caught = caught || inside;
        missed = missed || !inside;
    }
    EXPECT_TRUE(caught && missed);
}

TEST_F(Aliens, RocksComeBackOnlyWhileSwitchedOn) {
    game.rocksOn = false;
    RunRocks();
    for (const TAlien& r : rocks) EXPECT_EQ(r.y, 500);
    game.rocksOn = true;
    for (TAlien& r : rocks) r.fullLife = 15;
    TakeTrace();
    RunRocks();
    std::vector<Json> draws = Of(TakeCalls(), "random");
    ASSERT_EQ(draws.size(), 10u);  // per rock: its gate bound, then its column
    for (int n = 0; n < kRockCount; ++n) {
        EXPECT_EQ(rocks[n].y, -50);
        EXPECT_EQ(At(draws[2 * n + 1], 1), 400);
        EXPECT_EQ(rocks[n].x, At(draws[2 * n + 1], 2));
        EXPECT_EQ(rocks[n].life, 15);
    }
}

// A whole flight with the ship above y = 250: drawn at the ship first, then
// 10 lower each frame, swelling for four frames and shrinking for five, with
// the blast disc on frames 10 to 14.
TEST_F(Aliens, BombFlightSizesDiscsAndItsRecord) {
    game.level = 8;
    InitAliens();
    game.bombs = 4;
    game.shipX = 200, game.shipY = 249;
    game.spinAngle = 6;
    game.bombRequested = true;
    const int sizes[14][2] = {{26, 35}, {31, 40}, {36, 45}, {41, 50}, {46, 55}, {41, 50}, {36, 45},
                              {31, 40}, {26, 35}, {21, 30}, {21, 30}, {21, 30}, {21, 30}, {21, 30}};
    const int discs[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 210, 230, 250, 270, 290};
    TakeTrace();
    TakeSounds();
    for (int frame = 1; frame <= 14; ++frame) {
        ASSERT_TRUE(game.bombRequested || game.bombFlying) << frame;
        RunBomb();
        if (frame == 1) {
            EXPECT_EQ(TakeSounds(), "4");
        }
        int flightDraws = 0, discDraws = 0;
        for (const Json& c : Of(TakeCalls(), "rotated")) {
            if (At(c, 1) == ImageList2 && At(c, 2) == 7 && At(c, 7) == 6) {
                ++flightDraws;
                EXPECT_EQ(At(c, 3), 200);
                EXPECT_EQ(At(c, 4), 249 + 10 * (frame - 1)) << frame;
                EXPECT_EQ(At(c, 5), sizes[frame - 1][0]) << frame;
                EXPECT_EQ(At(c, 6), sizes[frame - 1][1]) << frame;
            }
            if (At(c, 1) == ImageList && At(c, 2) == 35) {
                ++discDraws;
                EXPECT_EQ(At(c, 5), discs[frame - 1]) << frame;
                EXPECT_EQ(At(c, 6), discs[frame - 1]) << frame;
                EXPECT_EQ(At(c, 8), 60);
                EXPECT_EQ(At(c, 4), 249 + 10 * frame);  // centred on the moved bomb
            }
        }
        EXPECT_EQ(flightDraws, 1) << frame;
        EXPECT_EQ(discDraws, discs[frame - 1] ? 1 : 0) << frame;
        // The attackers, run before the bomb in a frame, see these values.
        EXPECT_EQ(game.bombBlast, frame < 14 ? 1 + 2 * frame : 1) << frame;
    }
    EXPECT_FALSE(game.bombFlying);
    EXPECT_EQ(game.bombs, 3);
    EXPECT_TRUE(IsSpent(bombSlots[3]));
    EXPECT_EQ(bombSlots[3].width, 21);
    EXPECT_EQ(bombSlots[3].height, 30);
    // The next flight takes record 3, and one from y = 250 flies up.
    game.shipY = 250;
    game.bombRequested = true;
    RunBomb();
    EXPECT_EQ(bombSlots[2].step, -10);
    EXPECT_EQ(bombSlots[2].y, 240);
    // Supply icons of the records not spent, and the carried bomb.
    std::vector<int> icons;
    for (const Json& c : Of(TakeCalls(), "rotated"))
        if (At(c, 1) == ImageList2 && At(c, 2) == 7 && At(c, 7) == 0) icons.push_back(At(c, 4));
    EXPECT_EQ(icons, (std::vector<int>{100, 150, 200, 250 + 5}));
}

// On the four frames that see 21, 23, 25 and 27 every alien and rock with
// y > 10 is destroyed, parked ones too, each exploding where it is with the
// explosion sound; those at y = 10 or above it survive.
TEST_F(Aliens, TheBlastDestroysEverythingBelowTen) {
    game.level = 8;
    wave1Aliens[0].y = 10;  // speed 0: it stays there
    wave2Aliens[0].y = 11;
    wave3Aliens[0].y = -200;
    rocks[0].y = 300;
    game.bombs = 1;
    game.bombBlast = 19;
    game.bombFlying = true;
    bombSlots[0] = TAlien{};
    bombSlots[0].width = 26, bombSlots[0].height = 35;
    const int seen[6] = {19, 21, 23, 25, 27, 1};
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(game.bombBlast, seen[frame]);
        if (frame == 4) wave1Aliens[0].y = 11;   // comes into reach on the last frame
        if (frame == 5) wave3Aliens[0].y = 100;  // too late: 29 is never seen
        RunLateWave1();
        RunLateWave2();
        RunLateWave3();
        RunRocks();
        if (game.bombs > 0) RunBomb();
        const std::string sounds = TakeSounds();
        if (frame == 1) {
            // 4 parked aliens of kinds 1 and 3, all five of kind 2 and all
            // five rocks, each on its first explosion frame.
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), '0'), 18);
            EXPECT_EQ(sounds.find_first_not_of("0,"), std::string::npos);
            EXPECT_EQ(wave2Aliens[1].y, 500);  // exploding at its parked place
        }
        EXPECT_EQ(wave1Aliens[0].dying, frame >= 4) << frame;
        EXPECT_EQ(wave2Aliens[0].dying, frame >= 1) << frame;
        EXPECT_EQ(rocks[0].dying, frame >= 1) << frame;
        EXPECT_EQ(wave3Aliens[0].dying, 0) << frame;
    }
    EXPECT_EQ(game.bombs, 0);
}

// A level lost mid-blast: the level start ends the flight, so the next
// level's attackers are not destroyed by it.
TEST_F(Aliens, ALevelLostMidBlastLeavesTheNextLevelsAttackersAlone) {
    game.level = 9;
    game.levelLoadPending = false;
    game.attackTime = 2000;
    game.shipLife = 255;
    game.deathCounter = 100;
    game.bombs = 2;
    game.bombFlying = true;
    game.bombBlast = 23;
    game.gateStrength = 3;  // lost in this frame: back to level 8
    DXTimerTimer();
    EXPECT_EQ(game.level, 8);
    EXPECT_FALSE(game.bombFlying);
    EXPECT_EQ(game.bombBlast, 1);
    DXTimerTimer();  // the level start
    ASSERT_EQ(game.attackTime, 4999);
    wave1Aliens[0].y = 200;
    wave1Aliens[0].speed = 3;
    rocks[0].y = 200;
    DXTimerTimer();
    EXPECT_FALSE(wave1Aliens[0].dying);
    EXPECT_FALSE(rocks[0].dying);
    EXPECT_EQ(wave2Aliens[0].dying, 0);  // parked, and not exploding either
}

// Catching the bomb pickup brings all four bombs back, whatever was spent.
TEST_F(Aliens, TheBombPickupBringsBackEverySpentBomb) {
    for (TAlien& b : bombSlots) SetSpent(b, true);
    game.bombPickupOn = true;
    game.bombPickupX = 200, game.bombPickupY = 98;
    game.shipX = 200, game.shipY = 100;
    game.bombs = 0;
    RunBombPickup();
    EXPECT_EQ(game.bombs, 4);
    for (const TAlien& b : bombSlots) EXPECT_FALSE(IsSpent(b));
}
