// SPDX-License-Identifier: GPL-3.0-or-later
// The two boss fights run directly: set-up, the eight-shot burst, the shots'
// limits, what sets the level-12 fight apart from the level-6 one, flames
// and beam, the reaction's no-damage frames, and the end screen after the
// last boss.
#include <string>
#include <utility>
#include <vector>

#include "game/assets/slots.h"
#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game/weapons/weapons.h"
#include "game_fixture.h"
#include "json.h"

namespace {

// The calls of one kind ("rotated", "sprite") for an ImageList slot.
std::vector<Json> Of(const Json& calls, const char* kind, int slot) {
    std::vector<Json> out;
    for (const Json& c : calls)
        if (c[0] == kind && c[1] == static_cast<int>(ImageList) && c[2] == slot) out.push_back(c);
    return out;
}

// The results of the frame's random draws of 0 to n - 1.
std::vector<int> Draws(const Json& calls, int n) {
    std::vector<int> out;
    for (const Json& c : calls)
        if (c[0] == "random" && c[1] == n) out.push_back(c[2].get<int>());
    return out;
}

void RunFight(int level) {
    if (level == 6)
        RunBoss1();
    else
        RunBoss2();
}

// What one frame of the fight cost the boss, as the table reads it.
std::string HealthLostInFight(int level) {
    const int before = bossHealth;
    RunFight(level);
    return "lost " + std::to_string(before - bossHealth);
}

// A fresh fight on the level: InitBoss, then a 160 x 100 boss settled at
// (250, 200), and the ship far off in the top-left corner.
void StartFight(int level) {
    game.level = static_cast<u8>(level);
    InitBoss();
    bossWidth = 160;
    bossHeight = 100;
    bossY = 200;
    bossArrived = 1;
    bossSlide = 0;  // it carries over between fights, and so between tests
    game.shipX = 20;
    game.shipY = 10;
    game.firing = false;
    game.shipHit = false;
    game.bombBlast = 1;
    TakeTrace();
    TakeSounds();
}

}  // namespace

class Boss : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        InitWeapons();
        StartFight(6);
    }
};

TEST_F(Boss, InitBossOnEveryLevelKeepsOnlyTheBombPositionAndTheSlide) {
    LoadSpritePicture(ImageList, slotBoss, "aliens\\vr1.bmp");
    RestoreDisplay();
    for (int level : {3, 6, 12}) {
        bossSlide = -10;
        bossBombX = 77;
        bossBombY = 88;
        bossX = bossY = bossSpeed = bossHealth = 9;
        bossCenterX = bossCenterY = 0.1;
        bossHitFrame = bossHitStyle = bossAngle = bossBombFrame = bossFlamePhase = 9;
        bossArrived = bossReacting = bossBombFalling = bossBombExploding = bossFlameUsed = 1;
        bossBombReady = 0;
        for (TBossShot& s : bossShots) s = {5, 6, 1, 1};
        game.level = static_cast<u8>(level);
        InitBoss();
        EXPECT_EQ(bossHealth, level == 12 ? 250 : 120) << level;
        EXPECT_EQ(bossSlide, -10);
        EXPECT_EQ(bossBombX, 77);
        EXPECT_EQ(bossBombY, 88);
        EXPECT_EQ(bossWidth, SpriteWidth(ImageList, slotBoss));
        EXPECT_EQ(bossHeight, SpriteHeight(ImageList, slotBoss));
        EXPECT_GT(bossWidth, 0);
        EXPECT_EQ(bossX, 250);
        EXPECT_EQ(bossY, -100);
        EXPECT_EQ(bossSpeed, 3);
        EXPECT_EQ(bossCenterX, 0.5);
        EXPECT_EQ(bossCenterY, 0.5);
        EXPECT_EQ(bossHitFrame, 1);
        EXPECT_EQ(bossHitStyle, 1);
        EXPECT_EQ(bossAngle, 0);
        EXPECT_EQ(bossBombFrame, 1);
        EXPECT_EQ(bossFlamePhase, 1);
        EXPECT_EQ(bossArrived + bossReacting + bossBombFalling + bossBombExploding + bossFlameUsed,
                  0);
        EXPECT_EQ(bossBombReady, 1);
        for (const TBossShot& s : bossShots) {
            EXPECT_EQ(s.x, -100);
            EXPECT_EQ(s.y, -100);
            EXPECT_EQ(s.active + s.launchRequest, 0);
        }
    }
}

// One row per rule that sets the level-12 fight apart, each shown by the same
// short fight on both levels.
TEST_F(Boss, WhatSetsTheLevel12FightApart) {
    struct Row {
        const char* rule;
        std::string (*effect)(int level);  // sets up, fights, tells what happened
        const char* level6;
        const char* level12;
    };
    const Row rows[] = {
        {"start strength", [](int) { return std::to_string(bossHealth); }, "120", "250"},
        {"picture at strength 150",
         [](int level) {
             bossHealth = 150;
             RunFight(level);
             const Json calls = TakeCalls();
             for (int slot = slotBoss; slot < slotBoss + 4; ++slot)
                 if (!Of(calls, "rotated", slot).empty()) return std::to_string(slot);
             return std::string("none");
         },
         "28", "29"},
        {"flame with the boss high up and the ship aside",
         [](int level) {
             bossY = 80;
             RunFight(level);
             return "phase " + std::to_string(bossFlamePhase) + ", used " +
                    std::to_string(bossFlameUsed);
         },
         "phase 2, used 1", "phase 1, used 0"},
        {"flame with a weak boss and the ship 300 below it",
         [](int level) {
             bossHealth = 30;
             game.shipX = 250;
             game.shipY = 500;
             RunFight(level);
             return "phase " + std::to_string(bossFlamePhase) + ", used " +
                    std::to_string(bossFlameUsed) + ", burnt " + std::to_string(game.shipHit);
         },
         "phase 1, used 0, burnt 0", "phase 2, used 1, burnt 1"},
        {"style-2 lift once arrived",
         [](int level) {
             bossY = 300;  // below the settling line: no descent
             bossReacting = 1;
             bossHitStyle = 2;
             RunFight(level);
             return std::to_string(300 - bossY);
         },
         "5", "2"},
        {"style-2 lift before arriving (then 3 down)",
         [](int level) {
             bossY = -50;
             bossArrived = 0;
             bossReacting = 1;
             bossHitStyle = 2;
             RunFight(level);
             return std::to_string(bossY);
         },
         "-52", "-47"},
        {"further lift once the flame was used",
         [](int level) {
             bossY = 300;
             bossReacting = 1;
             bossHitStyle = 0;
             bossFlameUsed = 1;
             RunFight(level);
             const std::vector<int> draws = Draws(TakeCalls(), 8);
             const int lift = 300 - bossY;
             if (draws.size() == 1 && draws[0] == lift) return std::string("Random(8)");
             return std::to_string(lift) + (draws.empty() ? "" : ", drew 8");
         },
         "4", "Random(8)"},
        {"player bomb's blast with a gun hit in the same frame",
         [](int level) {
             bossY = 150;
             game.bombBlast = 21;
             game.shipX = 250;
             game.shipY = 300;
             game.firing = true;
             return HealthLostInFight(level);
         },
         "lost 11", "lost 10"},
        {"cannon hit",
         [](int level) {
             cannon.shots[0].x = 250;
             cannon.shots[0].y = 200;
             return HealthLostInFight(level);
         },
         "lost 1", "lost 2"},
        {"gun hit",
         [](int level) {
             game.shipX = 250;
             game.shipY = 300;
             game.firing = true;
             return HealthLostInFight(level);
         },
         "lost 1", "lost 2"},
        {"ceiling once arrived",
         [](int level) {
             bossY = 30;
             RunFight(level);
             return std::to_string(bossY);
         },
         "50", "100"},
        {"arrival from the set-up",
         [](int level) {
             InitBoss();
             bossWidth = 160;
             bossHeight = 100;
             int frames = 0;
             while (!bossArrived && frames < 200) {
                 RunFight(level);
                 ++frames;
             }
             return std::to_string(frames) + " frames, at " + std::to_string(bossY);
         },
         "66 frames, at 98", "76 frames, at 128"},
    };
    for (const Row& row : rows) {
        for (int level : {6, 12}) {
            StartFight(level);
            cannon.shots[0] = {1, -100, 0, 0, 0};
            EXPECT_EQ(row.effect(level), level == 6 ? row.level6 : row.level12)
                << row.rule << " on level " << level;
        }
    }
}

TEST_F(Boss, PictureByStrengthAndTheClampToItsColumns) {
    struct Case {
        int level, health, slot;  // slot -1: nothing drawn
    };
    const Case cases[] = {
        {6, 151, -1},  {6, 150, 28},  {6, 120, 28},  {6, 119, 29},  {6, 100, 29},
        {6, 99, 30},   {6, 70, 30},   {6, 69, 31},   {6, 0, 31},    {6, -1, -1},
        {12, 251, -1}, {12, 250, 28}, {12, 201, 28}, {12, 200, 29}, {12, 101, 29},
        {12, 100, 30}, {12, 51, 30},  {12, 50, 31},  {12, 0, 31},   {12, -1, -1},
    };
    for (const Case& c : cases) {
        bossHealth = c.health;
        bossX = 250;
        c.level == 6 ? DrawBoss1() : DrawBoss2();
        const Json calls = TakeCalls();
        if (c.slot < 0) {
            EXPECT_TRUE(calls.empty()) << c.level << " at " << c.health;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.level << " at " << c.health;
        EXPECT_EQ(calls[0].dump(), Json::parse("[\"rotated\",1," + std::to_string(c.slot) +
                                               ",250,200,160,100,0,255,0.5,0.5]")
                                       .dump())
            << c.level << " at " << c.health;
    }
    bossHealth = 250;
    for (auto [from, to] : {std::pair{139, 140}, {421, 420}, {300, 300}}) {
        bossX = from;
        DrawBoss2();
        EXPECT_EQ(bossX, to);
        EXPECT_EQ(Of(TakeCalls(), "rotated", slotBoss)[0][3], to);
    }
}

// The burst leaves in the reaction frame whose counter is 5, from the boss's
// centre, only for the shots that are not in flight; a weak boss keeps its
// requests waiting and its shots standing.
TEST_F(Boss, BurstWithShotsInFlight) {
    bossX = 250;
    bossReacting = 1;
    bossHitStyle = 0;
    bossHitFrame = 5;
    bossShots[1] = {250, 100, 1, 0};  // shot 2, on its way up
    bossShots[3] = {250, 300, 1, 0};  // shot 4, on its way down
    RunBoss1();
    const int expected[8][2] = {{240, 200}, {250, 90},  {260, 200}, {250, 310},
                                {240, 190}, {260, 190}, {260, 210}, {240, 210}};
    for (int i = 0; i < kBossShotCount; ++i) {
        EXPECT_EQ(bossShots[i].x, expected[i][0]) << "shot " << i + 1;
        EXPECT_EQ(bossShots[i].y, expected[i][1]) << "shot " << i + 1;
        EXPECT_EQ(bossShots[i].active, 1);
        EXPECT_EQ(bossShots[i].launchRequest, 0);
    }
    EXPECT_EQ(Of(TakeCalls(), "rotated", slotBossShot).size(), 8u);
    RunBoss1();  // counter 6: no new launch, everything flies on
    EXPECT_EQ(bossShots[0].x, 230);
    EXPECT_EQ(bossShots[1].y, 80);

    StartFight(6);
    bossHealth = 30;
    bossReacting = 1;
    bossHitStyle = 0;
    bossHitFrame = 5;
    bossShots[1] = {250, 100, 1, 0};
    RunBoss1();
    EXPECT_TRUE(Of(TakeCalls(), "rotated", slotBossShot).empty());
    EXPECT_EQ(bossShots[1].y, 100);
    EXPECT_EQ(bossShots[1].launchRequest, 0);
    EXPECT_EQ(bossShots[0].launchRequest, 1);
    EXPECT_EQ(bossShots[0].x, -100);
}

// Each shot reaches its limit still flying and stops in the next move, past
// it, where it is drawn once more at its own size, spinning with the game.
TEST_F(Boss, ShotsStopPastTheirLimitsDrawnOnceThere) {
    struct Case {
        int shot, x, y;  // start: one move before the limit
        int width, height;
    };
    const Case cases[] = {
        {1, 95, 200, 35, 40},  {2, 200, 10, 25, 35},  {3, 460, 200, 10, 30}, {4, 200, 460, 40, 50},
        {5, 95, 300, 20, 10},  {5, 300, 10, 20, 10},  {6, 460, 300, 15, 25}, {6, 300, 10, 15, 25},
        {7, 460, 200, 20, 10}, {7, 200, 460, 20, 10}, {8, 95, 200, 5, 10},   {8, 200, 460, 5, 10},
    };
    game.spinAngle = 3;
    for (const Case& c : cases) {
        for (TBossShot& s : bossShots) s = {-100, -100, 0, 0};
        TBossShot& shot = bossShots[c.shot - 1];
        shot = {c.x, c.y, 1, 0};
        RunBossShots();
        EXPECT_EQ(shot.active, 1) << "shot " << c.shot << " from " << c.x << "," << c.y;
        const int atX = shot.x, atY = shot.y;
        TakeTrace();
        RunBossShots();
        EXPECT_EQ(shot.active, 0) << "shot " << c.shot << " from " << c.x << "," << c.y;
        const std::vector<Json> drawn = Of(TakeCalls(), "rotated", slotBossShot);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].dump(), Json::array({"rotated", 1, 32, shot.x, shot.y, c.width, c.height,
                                                12, 255, 0.5, 0.5})
                                       .dump());
        EXPECT_EQ(shot.x - atX, atX - c.x);  // the same step again
        EXPECT_EQ(shot.y - atY, atY - c.y);
        RunBossShots();
        EXPECT_TRUE(Of(TakeCalls(), "rotated", slotBossShot).empty());
    }
}

// A shot hits the ship when it is less than 25 pixels away on both axes;
// the shot is then parked at x = -100 and keeps its y. A shot that stops at
// its limit hits in that frame all the same.
TEST_F(Boss, AShotHitsTheShipCloserThan25) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{25, 0, false}, {24, 0, true},  {-25, 0, false}, {-24, 0, true},
                          {0, 25, false}, {0, 24, true},  {0, -25, false}, {0, -24, true},
                          {24, 24, true}, {24, 25, false}};
    game.shipX = 300;
    game.shipY = 300;
    for (const Case& c : cases) {
        game.shipHit = false;
        bossShots[3] = {300 + c.dx, 300 + c.dy - 10, 1, 0};  // shot 4 comes down 10
        RunBossShots();
        EXPECT_EQ(game.shipHit, c.hit) << c.dx << "," << c.dy;
        EXPECT_EQ(bossShots[3].x, c.hit ? -100 : 300 + c.dx) << c.dx << "," << c.dy;
        EXPECT_EQ(bossShots[3].y, 300 + c.dy);
        EXPECT_EQ(bossShots[3].active, c.hit ? 0 : 1);
    }
    game.shipHit = false;
    game.shipX = 475;
    game.shipY = 200;
    bossShots[2] = {470, 200, 1, 0};  // shot 3 passes its limit at 480, beside the ship
    TakeTrace();
    RunBossShots();
    EXPECT_EQ(Of(TakeCalls(), "rotated", slotBossShot)[0][3], 480);
    EXPECT_TRUE(game.shipHit);
    EXPECT_EQ(bossShots[2].x, -100);
}

// The beam's flame step runs only while the ship is strictly inside the band
// as wide as the boss from its centre to 386 below.
TEST_F(Boss, BeamTriggerBandEdges) {
    struct Case {
        int shipX, shipY;
        bool runs;
    };
    const Case cases[] = {{250, 486, false}, {250, 485, true}, {250, 100, false}, {250, 101, true},
                          {170, 300, false}, {171, 300, true}, {330, 300, false}, {329, 300, true}};
    for (const Case& c : cases) {
        StartFight(12);
        bossY = 100;
        game.shipX = c.shipX;
        game.shipY = c.shipY;
        RunBoss2();
        EXPECT_EQ(bossFlamePhase, c.runs ? 2 : 1) << c.shipX << "," << c.shipY;
    }
}

// In the band the beam shows and burns in 4 of every 20 frames, without a
// sound; out of the band its phase stands still. Showing, it burns anywhere
// below the boss's centre in its column.
TEST_F(Boss, BeamBurnsIn4Of20FramesInTheBand) {
    StartFight(12);
    std::vector<int> shown, burnt;
    for (int frame = 1; frame <= 45; ++frame) {
        bossX = 250;  // held in place: the boss would dodge the ship
        bossY = 200;
        bossBombReady = 0;  // and drop bombs on it
        game.shipX = frame <= 40 ? 250 : 20;
        game.shipY = 400;
        game.shipHit = false;
        RunBoss2();
        const std::vector<Json> beam = Of(TakeCalls(), "rotated", slotBossFlame);
        if (!beam.empty()) {
            shown.push_back(frame);
            EXPECT_EQ(beam[0].dump(),
                      Json::parse("[\"rotated\",1,41,250,250,160,200,0,255,0.5,0.5]").dump());
        }
        if (game.shipHit) burnt.push_back(frame);
        EXPECT_EQ(TakeSounds(), "") << frame;
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 8, 10, 21, 24, 28, 30}));
    EXPECT_EQ(burnt, shown);
    EXPECT_EQ(bossFlamePhase, 1);  // 40 steps in the band, none out of it

    bossFlamePhase = 1;
    game.shipX = 250;
    game.shipY = 2000;
    game.shipHit = false;
    RunBoss2Flame();
    EXPECT_TRUE(game.shipHit);
}

// The level-6 flames: two pictures beside the boss in 4 of 20 calls, the
// sound on the first; they burn the boss's column down to 286 below it.
TEST_F(Boss, Level6FlamesFlickerAndBurnABand286Deep) {
    bossX = 250;
    bossY = 80;
    std::vector<int> shown;
    for (int call = 1; call <= 20; ++call) {
        RunBoss1Flames();
        const Json calls = TakeCalls();
        const std::vector<Json> flames = Of(calls, "sprite", slotBossFlame);
        if (!flames.empty()) {
            shown.push_back(call);
            ASSERT_EQ(flames.size(), 2u);
            EXPECT_EQ(flames[0].dump(), Json::array({"sprite", 1, 41, 142, 98}).dump());
            EXPECT_EQ(flames[1].dump(), Json::array({"sprite", 1, 41, 320, 98}).dump());
        }
        EXPECT_EQ(TakeSounds(), call == 1 ? "3" : "") << call;
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 8, 10}));
    EXPECT_EQ(bossFlamePhase, 1);
    struct Case {
        int shipX, shipY;
        bool burnt;
    };
    const Case cases[] = {{250, 366, false}, {250, 365, true}, {250, 80, false},  {250, 81, true},
                          {170, 200, false}, {171, 200, true}, {330, 200, false}, {329, 200, true}};
    for (const Case& c : cases) {
        bossFlamePhase = 1;
        game.shipX = c.shipX;
        game.shipY = c.shipY;
        game.shipHit = false;
        RunBoss1Flames();
        EXPECT_EQ(game.shipHit, c.burnt) << c.shipX << "," << c.shipY;
    }
}

// A counted hit starts a reaction, and until it ends no hit counts, though
// every shot that reaches the boss is used up. The first reaction has style
// 1 and lasts 10 frames; each later one takes the style drawn when the one
// before ended: 20 frames for style 0, 10 for styles 1 and 2. A shot and a
// gun hit in one frame cost 1 point together.
TEST_F(Boss, NoDamageDuringAReaction) {
    game.shipX = 250;
    game.shipY = 350;
    game.firing = true;
    std::vector<int> counted, expected = {1};
    int nextStyle = 1;
    for (int frame = 1; frame <= 120; ++frame) {
        cannon.shots[0].x = bossX;
        cannon.shots[0].y = bossY;
        const int before = bossHealth;
        RunBoss1();
        if (frame == 1) {
            game.shipX = 20;  // the gun hit once together with the shot; now away
            game.shipY = 10;
            game.firing = false;
        }
        EXPECT_EQ(cannon.shots[0].y, -100) << frame;
        const std::vector<int> styles = Draws(TakeCalls(), 3);
        if (before != bossHealth) {
            EXPECT_EQ(before - bossHealth, 1) << frame;
            counted.push_back(frame);
        }
        // The reaction ends in the frame of its last counter step, and the
        // shot of that frame counts.
        if (!styles.empty()) {
            ASSERT_EQ(styles.size(), 1u);
            expected.push_back(frame);
            const int length = nextStyle == 0 ? 20 : 10;
            EXPECT_EQ(frame, expected[expected.size() - 2] + length) << frame;
            nextStyle = styles[0];
        }
    }
    EXPECT_EQ(counted, expected);
    EXPECT_GE(counted.size(), 7u);
}

class EndScreen : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        InitWeapons();
        game.menuActive = false;
        game.levelLoadPending = false;
        game.shipLife = game.weaponEnergy = game.gateStrength = 255;
        game.energyRegen = 2;
        game.deathCounter = 100;
    }
};

// The hit that takes the last boss below 5 wins level 12 in the same frame:
// level 13 with its closing texts; the 151st frame after it sets the menu up
// with level 1, and the status texts are drawn over its first picture.
TEST_F(EndScreen, TheLastBossBeatenEndsTheGameAndTheMenuFollowsWithLevelOne) {
    StartFight(12);
    game.menuActive = false;
    game.attackTime = 0;  // the countdown stands at 0 through the fight
    bossHealth = 6;
    cannon.shots[0] = {0, 250, 200, 0, 0};
    DXTimerTimer();
    EXPECT_EQ(bossHealth, 4);
    EXPECT_EQ(game.level, 13);
    EXPECT_EQ(game.attackTime, 5000);
    std::string trace = TakeTrace();
    EXPECT_NE(trace.find("TAK TO JE VŠECHNO ....."), std::string::npos);
    EXPECT_EQ(trace.find("Doba utoku"), std::string::npos);
    for (int frame = 1; frame <= 150; ++frame) {
        DXTimerTimer();
        EXPECT_EQ(game.level, 13) << frame;
        EXPECT_FALSE(game.menuActive) << frame;
    }
    EXPECT_EQ(game.attackTime, 4850);
    TakeTrace();
    DXTimerTimer();  // the countdown reaches 4849
    EXPECT_EQ(game.level, 1);
    EXPECT_TRUE(game.menuActive);
    trace = TakeTrace();
    const size_t menuFlip = trace.find("[\"flip\"]");
    ASSERT_NE(menuFlip, std::string::npos);
    EXPECT_NE(trace.find("\"Level 1 z 12\"", menuFlip), std::string::npos);
    EXPECT_NE(trace.find("[\"flip\"]", menuFlip + 1), std::string::npos);
}

TEST_F(EndScreen, EscapeOnTheEndScreenStartsTheNextGameAtLevelOne) {
    for (int level : {13, 12}) {
        game.menuActive = false;
        game.level = static_cast<u8>(level);
        game.attackTime = 4950;
        FormKeyDown(kKeyEscape);
        EXPECT_TRUE(game.menuActive);
        EXPECT_EQ(game.level, level == 13 ? 1 : 12);
    }
}
