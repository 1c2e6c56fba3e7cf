// SPDX-License-Identifier: GPL-3.0-or-later
// The ship with its hit flash and death, explosions and their ship-hit box,
// the gate pictures, the star field, the banner and the two pickups.
#include <vector>

#include "game/player/player.h"
#include "game_fixture.h"
#include "json.h"

namespace {

// The calls of one kind ("rotated", "sprite") for a list and slot.
std::vector<Json> Of(const Json& calls, const char* kind, int list, int slot) {
    std::vector<Json> out;
    // The kind is compared first, so the numbers in c[1] and c[2] are read only from calls of that
    // kind; others, such as "random", hold different things there. Matches keep the order in which
    // they were recorded, so tests can index them by draw order.
    for (const Json& c : calls)
        if (c[0] == kind && c[1].get<long long>() == list && c[2].get<long long>() == slot)
            out.push_back(c);
    return out;
}

}  // namespace

// Starts each ship test on level 2 with a life of 255. The sounds so far are taken last, so a
// test's first TakeSounds() returns just what its own frames played.
class Ship : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        game.level = 2;
        game.shipLife = 255;
        TakeSounds();
    }
};

// DrawShip() itself moves the flash on, so the test needs no other frame steps. The life gains 1
// in each of the seven calls, and the last one takes 30: 200 + 7 - 30 = 177.
TEST_F(Ship, HitFlashRunsSevenFramesSoundOnTheFirstLifeLossOnTheLast) {
    game.shipHit = true;
    game.shipLife = 200;
    std::vector<long long> sizes, alphas, angles;
    for (int frame = 1; frame <= 7; ++frame) {
        DrawShip();
        // A "rotated" call holds list and slot at 1 and 2, x and y at 3 and 4, width and height at
        // 5 and 6, angle at 7 and alpha at 8. The other tests here index it the same way.
        for (const Json& c : Of(TakeCalls(), "rotated", ImageList, 35)) {
            EXPECT_EQ(c[5].get<long long>(), c[6].get<long long>());  // square
            sizes.push_back(c[5].get<long long>());
            angles.push_back(c[7].get<long long>());
            alphas.push_back(c[8].get<long long>());
        }
        EXPECT_EQ(TakeSounds(), frame == 1 ? "0" : "") << frame;
        // The seventh frame is left out because it ends the flash: shipHit is cleared and the life
        // drops in that same call.
        if (frame < 7) {
            EXPECT_TRUE(game.shipHit);
            EXPECT_EQ(game.shipLife, 200 + frame);  // the regain goes on
        }
    }
    // The size grows by 15 a frame from 0. The angle equals the size and the alpha is twice the
    // size, so the last frame has 90, 90 and 180.
    EXPECT_EQ(sizes, (std::vector<long long>{0, 15, 30, 45, 60, 75, 90}));
    EXPECT_EQ(angles, sizes);
    EXPECT_EQ(alphas, (std::vector<long long>{0, 30, 60, 90, 120, 150, 180}));
    EXPECT_FALSE(game.shipHit);
    EXPECT_EQ(game.hitFlashSize, 0);
    EXPECT_EQ(game.shipLife, 177);  // 207 - 30
    EXPECT_EQ(game.deathCounter, 100);
    DrawShip();
    EXPECT_TRUE(Of(TakeCalls(), "rotated", ImageList, 35).empty());
}

// The 39 in the name is the life after the frame's regain. 38 becomes 39, less 30 is 9, which is
// below 10: the life is set to 0 and the death counter to 1. 39 becomes 40, less 30 is 10, and the
// ship lives on. At 255 there is no regain, hence 225.
TEST_F(Ship, TheLastFlashFrameKillsAShipWith39LifeOrLess) {
    struct Case {
        int lifeBefore;  // before the frame's regain of 1
        int lifeAfter;
        int deathCounter;
    };
    const Case cases[] = {{38, 0, 1}, {39, 10, 100}, {8, 0, 1}, {255, 225, 100}};
    for (const Case& c : cases) {
        game.shipHit = true;
        // A size of 90 puts the flash straight into its last frame, so one DrawShip() call is
        // enough to take the life.
        game.hitFlashSize = 90;
        game.shipLife = c.lifeBefore;
        // 100 is the counter's value while the ship is not exploding. It is set again for each
        // case because a deadly case leaves it at 1.
        game.deathCounter = 100;
        DrawShip();
        EXPECT_EQ(game.shipLife, c.lifeAfter) << c.lifeBefore;
        EXPECT_EQ(game.deathCounter, c.deathCounter) << c.lifeBefore;
    }
}

// The ship is kept within x 5 to 460 and y 10 to 400, and the muzzle flashes go by that clamped
// place. For the ship at 500, 450 the first flash is at 460 - 25 = 435 across and 400 - 21 = 379
// down.
TEST_F(Ship, ClampedPosePictureAndMuzzleFlashes) {
    struct Case {
        int x, y;
        bool GameState::*flag;
        int slot;
        int drawnX, drawnY;
        int firstFlashX, secondFlashX, flashY;
    };
    const Case cases[] = {
        {200, 300, &GameState::shipLevel, 3, 200, 300, 168, 229, 277},
        {0, 0, &GameState::shipBankLeft, 4, 5, 10, -20, 30, -11},
        {500, 450, &GameState::shipBankRight, 5, 460, 400, 435, 480, 379},
    };
    for (const Case& c : cases) {
        // All three pose flags are cleared before one is set through the member pointer, so a flag
        // from the case before cannot choose the picture.
        game.shipLevel = game.shipBankLeft = game.shipBankRight = false;
        game.*c.flag = true;
        game.shipX = c.x;
        game.shipY = c.y;
        game.firing = true;
        DrawShip();
        Json calls = TakeCalls();
        std::vector<Json> ship = Of(calls, "rotated", ImageList, c.slot);
        ASSERT_EQ(ship.size(), 1u);
        EXPECT_EQ(ship[0][3].get<long long>(), c.drawnX);
        EXPECT_EQ(ship[0][4].get<long long>(), c.drawnY);
        EXPECT_EQ(ship[0][5].get<long long>(), 70);
        EXPECT_EQ(ship[0][6].get<long long>(), 60);
        // Two flashes of random size: width 0..9, height 0..39, taken in the
        // order width, height of the first, then of the second.
        std::vector<Json> flashes = Of(calls, "rotated", ImageList, 6);
        ASSERT_EQ(flashes.size(), 2u);
        EXPECT_EQ(flashes[0][3].get<long long>(), c.firstFlashX);
        EXPECT_EQ(flashes[1][3].get<long long>(), c.secondFlashX);
        std::vector<long long> randoms;
        // Entry 1 of a "random" call is the limit asked for, not the result. Comparing the limits
        // pins the order of the draws; another order would give other sizes from the same seed.
        for (const Json& call : calls)
            if (call[0] == "random") randoms.push_back(call[1].get<long long>());
        EXPECT_EQ(randoms, (std::vector<long long>{10, 40, 10, 40}));
        for (const Json& f : flashes) {
            EXPECT_EQ(f[4].get<long long>(), c.flashY);
            EXPECT_LT(f[5].get<long long>(), 10);
            EXPECT_LT(f[6].get<long long>(), 40);
        }
        EXPECT_FALSE(game.firing);
    }
}

// The flame needs a level above 6 as well as one of the three fire cycles. It stays at x 480
// although the ship itself is held at 460, and lies 120 above the ship: 300 - 120 = 180.
TEST_F(Ship, FlameOnLateLevelsAtFireCycles259PlacedBeforeTheClamp) {
    struct Case {
        int level, fireCycle;
        bool flame;
    };
    const Case cases[] = {{7, 2, true},  {12, 5, true}, {13, 9, true},
                          {7, 4, false}, {6, 2, false}, {1, 9, false}};
    const int width = SpriteWidth(ImageList, 13), height = SpriteHeight(ImageList, 13);
    for (const Case& c : cases) {
        game.level = static_cast<u8>(c.level);
        game.fireCycle = static_cast<u8>(c.fireCycle);
        game.flameShown = true;  // cleared first on every call
        game.shipX = 480;
        game.shipY = 300;
        DrawShip();
        std::vector<Json> flame = Of(TakeCalls(), "rotated", ImageList, 13);
        EXPECT_EQ(game.flameShown, c.flame) << c.level << " " << c.fireCycle;
        // Showing the flame also moves the fire cycle on by one, so a cycle of 2 leaves DrawShip()
        // as 3; without a flame it stays as it was.
        EXPECT_EQ(game.fireCycle, c.fireCycle + (c.flame ? 1 : 0));
        ASSERT_EQ(flame.size(), c.flame ? 1u : 0u);
        if (!c.flame) continue;
        EXPECT_EQ(flame[0][3].get<long long>(), 480);
        EXPECT_EQ(flame[0][4].get<long long>(), 180);
        EXPECT_EQ(flame[0][5].get<long long>(), width - 40);
        EXPECT_EQ(flame[0][6].get<long long>(), height);
    }
}

class Explosion : public GameTest {};

TEST_F(Explosion, SixPicturesOverFifteenFramesSoundOnTheFirst) {
    // Slot drawn for kinds 0 to 17; -1 for none.
    const int slots[18] = {-1, 7, 7, 8, 8, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, -1, -1};
    // All six pictures are placed by half the size of the first one, slot 7, whatever their own
    // size. With 125 x 105 the corner is at 300 - 62 = 238 and 200 - 52 = 148.
    const int halfW = SpriteWidth(ImageList, 7) / 2, halfH = SpriteHeight(ImageList, 7) / 2;
    TakeSounds();
    for (int kind = 0; kind < 18; ++kind) {
        DrawExplosion(static_cast<uint8_t>(kind), 300, 200);
        Json calls = TakeCalls();
        if (slots[kind] < 0) {
            EXPECT_EQ(calls.size(), 0u) << kind;
        } else {
            ASSERT_EQ(calls.size(), kind == 1 ? 2u : 1u) << kind;
            // The expected text is parsed and dumped again so that both sides have the same JSON
            // formatting. The picture is the first call recorded, also in frame 1, which records a
            // second one.
            EXPECT_EQ(calls[0].dump(), Json::parse("[\"sprite\",1," + std::to_string(slots[kind]) +
                                                   "," + std::to_string(300 - halfW) + "," +
                                                   std::to_string(200 - halfH) + "]")
                                           .dump());
        }
        EXPECT_EQ(TakeSounds(), kind == 1 ? "0" : "") << kind;
    }
}

// A hit needs a distance below 62 across and below 52 down, both at once. The case 61, 51 still
// hits, so the area is a full rectangle and not an ellipse.
TEST_F(Explosion, ShipHitBoxIsStrict) {
    // The built-in first picture is 125 x 105: half sizes 62 and 52.
    ASSERT_EQ(SpriteWidth(ImageList, 7) / 2, 62);
    ASSERT_EQ(SpriteHeight(ImageList, 7) / 2, 52);
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, true},    {61, 0, true},  {-61, 0, true}, {62, 0, false},
                          {-62, 0, false}, {0, 51, true},  {0, -51, true}, {0, 52, false},
                          {0, -52, false}, {61, 51, true}, {61, 52, false}};
    for (int kind : {1, 0, 16}) {  // tested whatever the frame, also when nothing is drawn
        for (const Case& c : cases) {
            game.shipHit = false;
            game.shipX = 200 + c.dx;
            game.shipY = 200 + c.dy;
            DrawExplosion(static_cast<uint8_t>(kind), 200, 200);
            EXPECT_EQ(game.shipHit, c.hit) << kind << ": " << c.dx << ", " << c.dy;
        }
    }
    // Never cleared here.
    game.shipHit = true;
    // The last case left the ship at 261, 252, far outside the box around 0, 0, so this call finds
    // no hit of its own and must leave the flag as it is.
    DrawExplosion(3, 0, 0);
    EXPECT_TRUE(game.shipHit);
}

class Ambient : public GameTest {};

// The hit flash drops by 100 a frame and stops at 0: 250, 150, 50, 0. The repair flash counts up
// from 1 and rests at 4, so it has run out unseen by the time the strike's three frames are over.
TEST_F(Ambient, GatePictureFlashTimersAndCountdown) {
    struct Step {
        int slot;  // the one gate picture of the frame
        int hitFlash, repairFlash;
    };
    // A strike of 250 during a repair: three struck frames hide the repair,
    // whose frames still count down.
    game.gateHitFlash = 250;
    game.gateRepairFlash = 1;
    game.attackTime = 2;
    const Step steps[] = {{1, 150, 2}, {1, 50, 3}, {1, 0, 4}, {0, 0, 4}};
    for (const Step& s : steps) {
        DrawGate();
        Json calls = TakeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0][2].get<long long>(), s.slot);
        EXPECT_EQ(game.gateHitFlash, s.hitFlash);
        EXPECT_EQ(game.gateRepairFlash, s.repairFlash);
    }
    EXPECT_EQ(game.attackTime, 0);  // stops at 0
    // With no strike in the way, the repair picture shows at counts 1, 2 and 3; the fourth frame
    // finds 4 and draws the plain gate.
    game.gateRepairFlash = 1;
    std::vector<long long> slots;
    for (int i = 0; i < 4; ++i) {
        DrawGate();
        slots.push_back(TakeCalls()[0][2].get<long long>());
    }
    EXPECT_EQ(slots, (std::vector<long long>{2, 2, 2, 0}));
}

TEST_F(Ambient, AParticleLandingOn480IsDrawnOnceMoreThenRecycled) {
    // The other records start at y 0 and fall by 1, so they stay far from the lower edge during
    // both calls.
    for (TStar& s : game.starField) s = {10, 0, 1, 1, 1};
    game.starField[3] = {100, 470, 2, 3, 10};
    game.spinAngle = 100;
    DrawStarField();
    EXPECT_EQ(game.starField[3].y, 480);
    std::vector<Json> drawn = Of(TakeCalls(), "rotated", ImageList2, 2);
    ASSERT_EQ(drawn.size(), 30u);
    // The fields of {100, 470, 2, 3, 10} are x, y, width, height and fall per frame: the size
    // drawn is 2 x 3, and y goes from 470 to 480 after drawing. The angle drawn is twice
    // spinAngle.
    EXPECT_EQ(drawn[3].dump(), "[\"rotated\",2,2,100,470,2,3,200,255,0.5,0.5]");
    DrawStarField();
    EXPECT_EQ(game.starField[3].y, -50);
    EXPECT_GE(game.starField[3].speed, 2);
    EXPECT_LE(game.starField[3].speed, 11);
    EXPECT_LE(game.starField[3].width, 7);
}

TEST_F(Ambient, BannerFadesInAndOutOver102Frames) {
    game.level = 4;
    game.bannerImage = 5;
    game.bannerAlpha = 10;
    game.bannerAlphaStep = 5;
    std::vector<long long> alphas;
    // The alpha moves before the picture is drawn, so 10 first shows as 15. It climbs to 260 at
    // index 49, turns, and reaches 0 at index 101; the remaining 48 calls draw nothing.
    for (int i = 0; i < 150; ++i) {
        DrawBanner();
        for (const Json& c : Of(TakeCalls(), "rotated", ImageList2, 5))
            alphas.push_back(c[8].get<long long>());
    }
    ASSERT_EQ(alphas.size(), 102u);
    EXPECT_EQ(alphas.front(), 15);
    EXPECT_EQ(alphas[48], 255);
    EXPECT_EQ(alphas[49], 260);
    EXPECT_EQ(alphas[50], 255);
    EXPECT_EQ(alphas.back(), 0);
    // Nothing at all on the end screen.
    game.level = 13;
    game.bannerAlpha = 10;
    DrawBanner();
    EXPECT_EQ(game.bannerAlpha, 10);
    EXPECT_EQ(TakeCalls().size(), 0u);
}

class Pickups : public GameTest {};

TEST_F(Pickups, RepairPickupFallsBelow100StopsAbove200AndKeepsItsStateBetween) {
    struct Case {
        int gate;
        bool wasOn, on;
    };
    const Case cases[] = {{99, false, true},   {100, false, false}, {150, true, true},
                          {150, false, false}, {200, true, true},   {201, true, false}};
    // The ship is kept well away from the pickup at 100, 100, since a catch would move the pickup
    // to -100 and spoil the check of its fall by 2.
    game.shipX = 400;
    game.shipY = 400;
    for (const Case& c : cases) {
        game.gateStrength = c.gate;
        game.repairPickupOn = c.wasOn;
        game.repairPickupX = 100;
        game.repairPickupY = 100;
        RunRepairPickup();
        EXPECT_EQ(game.repairPickupOn, c.on) << c.gate << " " << c.wasOn;
        EXPECT_EQ(game.repairPickupY, c.on ? 102 : 100);
        EXPECT_EQ(Of(TakeCalls(), "rotated", ImageList2, 8).size(), c.on ? 1u : 0u);
    }
}

// The pickup runs only up to a gate of 200, so a catch always gives 15.
TEST_F(Pickups, RepairCatchIsStrictAndGivesFifteen) {
    struct Case {
        int dx, dyAfterFall;
        int gate;
        bool caught;
        int gateAfter;
    };
    const Case cases[] = {{29, 29, 50, true, 65},
                          {30, 0, 50, false, 50},
                          {0, -30, 50, false, 50},
                          {-29, -29, 200, true, 215},
                          {0, 30, 150, false, 150}};
    for (const Case& c : cases) {
        game.shipX = 200;
        game.shipY = 300;
        game.gateStrength = c.gate;
        game.repairPickupOn = true;
        // 10 is only a mark to tell the outcomes apart: a catch starts the repair flash at 1, a
        // miss leaves the 10 alone.
        game.gateRepairFlash = 10;
        game.repairPickupX = 200 + c.dx;
        // The pickup falls by 2 before the catch is tested, so it starts 2 higher to be exactly
        // dyAfterFall from the ship at the test.
        game.repairPickupY = 300 + c.dyAfterFall - 2;
        RunRepairPickup();
        EXPECT_EQ(game.gateStrength, c.gateAfter) << c.dx << " " << c.dyAfterFall;
        EXPECT_EQ(game.gateRepairFlash, c.caught ? 1 : 10);
        EXPECT_EQ(game.repairPickupY, c.caught ? -100 : 300 + c.dyAfterFall);
        if (c.caught) {
            EXPECT_GE(game.repairPickupX, 50);
        }
    }
    // Below the play area it starts again from the top.
    game.gateStrength = 150;
    game.repairPickupOn = true;
    // 459 + 2 = 461 is past the lower limit, so the pickup wraps to -100. A gate of 150 keeps it
    // switched on.
    game.repairPickupY = 459;
    RunRepairPickup();
    EXPECT_EQ(game.repairPickupY, -100);
}

TEST_F(Pickups, BombPickupDrawsFourBombsFallsAndGivesFourBombs) {
    game.level = 7;
    game.bombPickupOn = true;
    game.bombPickupX = 100;
    game.bombPickupY = 50;
    game.spinAngle = 30;
    game.shipX = 400;
    game.shipY = 400;
    RunBombPickup();
    std::vector<Json> bombs = Of(TakeCalls(), "rotated", ImageList2, 7);
    ASSERT_EQ(bombs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bombs[i][3].get<long long>(), 100 + 5 * i);
        EXPECT_EQ(bombs[i][4].get<long long>(), 50);  // drawn before it falls
        EXPECT_EQ(bombs[i][7].get<long long>(), 30);
    }
    EXPECT_EQ(game.bombPickupY, 52);
    // Caught after the fall, strictly within 30.
    game.bombs = 0;
    game.shipX = 129;
    // The first call left the pickup at 52 and this one lowers it to 54, which puts the ship 29
    // away both across and down, the farthest that still counts.
    game.shipY = 52 + 2 + 29;
    RunBombPickup();
    EXPECT_FALSE(game.bombPickupOn);
    EXPECT_EQ(game.bombs, 4);
    EXPECT_EQ(game.bombPickupY, 600);
    // Switched on again it wraps to -500 first.
    game.bombPickupOn = true;
    // The catch parked the pickup at 600, below the play area, so this call moves it to -500
    // exactly, without adding the fall of 2.
    RunBombPickup();
    EXPECT_EQ(game.bombPickupY, -500);
}
