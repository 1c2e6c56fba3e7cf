// SPDX-License-Identifier: GPL-3.0-or-later
// The frame procedure's input steps, fire and energy, and the status texts,
// run directly on the game state.
#include <string>
#include <vector>

#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game_fixture.h"
#include "json.h"

namespace {

// A game frame in play: past the level start, not paused.
void InPlay() {
    game.menuActive = false;
    game.attackTime = 4000;
    game.level = 2;
    game.shipLife = 255;
    game.weaponEnergy = 255;
    game.gateStrength = 255;
    game.energyRegen = 2;
}

}  // namespace

class GameStart : public GameTest {};

// The star field takes five draws per record from the generator's start
// seed, stored in the order x, y, speed, width, height.
TEST_F(GameStart, StarFieldDrawsXYSpeedWidthHeightPerRecord) {
    game = GameState();
    TakeTrace();
    InitGame();
    std::vector<std::pair<long long, long long>> draws;  // (n, result)
    for (const Json& c : TakeCalls())
        if (c[0] == "random") draws.emplace_back(c[1].get<long long>(), c[2].get<long long>());
    ASSERT_EQ(draws.size(), 5u * kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        const auto* d = &draws[5 * i];
        const TStar& s = game.starField[i];
        EXPECT_EQ(d[0], std::make_pair(470LL, static_cast<long long>(s.x))) << i;
        EXPECT_EQ(d[1], std::make_pair(470LL, static_cast<long long>(s.y))) << i;
        EXPECT_EQ(d[2], std::make_pair(10LL, static_cast<long long>(s.speed) - 5)) << i;
        EXPECT_EQ(d[3], std::make_pair(5LL, static_cast<long long>(s.width) - 1)) << i;
        EXPECT_EQ(d[4], std::make_pair(5LL, static_cast<long long>(s.height) - 1)) << i;
    }
}

class Controls : public GameTest {};

TEST_F(Controls, HeldPauseKeyPausesAtOnceResumesOnThe18thFrameAndLocksTen) {
    InPlay();
    SetInputForTests(inPause);
    std::vector<int> pausedFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        DXTimerTimer();
        if (game.paused) pausedFrames.push_back(frame);
    }
    // Paused in frame 1, resumed in frame 19 (the 18th after), paused again in
    // frame 29 (the 10th after the resume).
    ASSERT_FALSE(pausedFrames.empty());
    EXPECT_EQ(pausedFrames.front(), 1);
    EXPECT_EQ(std::count(pausedFrames.begin(), pausedFrames.end(), 18), 1);
    EXPECT_EQ(std::count(pausedFrames.begin(), pausedFrames.end(), 19), 0);
    EXPECT_EQ(std::count(pausedFrames.begin(), pausedFrames.end(), 28), 0);
    EXPECT_EQ(std::count(pausedFrames.begin(), pausedFrames.end(), 29), 1);
}

TEST_F(Controls, PausedFramesFadeTheBannerInAndStopAt260) {
    InPlay();
    SetInputForTests(inPause);
    DXTimerTimer();  // pauses, draws nothing
    EXPECT_EQ(TakeTrace(), "");
    SetInputForTests(0);
    std::vector<int> alphas;
    for (int i = 0; i < 25; ++i) {
        DXTimerTimer();
        alphas.push_back(game.pauseFade);
    }
    EXPECT_EQ(alphas.front(), 50);
    EXPECT_EQ(alphas.back(), 260);
    EXPECT_EQ(game.attackTime, 4000);  // the countdown does not move while paused
    std::string trace = TakeTrace();
    EXPECT_NE(trace.find("[\"rotated\",2,4,210,150,200,50,0,40,0.5,0.5]"), std::string::npos);
}

TEST_F(Controls, HeldToggleFlipsAfter11FramesThenAfter10) {
    InPlay();
    SetInputForTests(inToggle);
    std::vector<int> flips;
    bool mode = game.mouseMode;
    for (int frame = 1; frame <= 40; ++frame) {
        DXTimerTimer();
        if (game.mouseMode != mode) flips.push_back(frame);
        mode = game.mouseMode;
    }
    EXPECT_EQ(flips, (std::vector<int>{1, 12, 22, 33}));
    EXPECT_NE(TakeTrace().find("[\"cursor\",\"cross\"]"), std::string::npos);
}

TEST_F(Controls, MouseSteeringComesToRestShortOfThePointer) {
    struct Case {
        int ship, pointer, rest;
    };
    // Across by 18; a ship right of the pointer steps past it, then rests.
    const Case cases[] = {{200, 200, 200}, {200, 210, 200}, {200, 218, 218},
                          {200, 300, 290}, {300, 200, 192}, {100, 600, 460}};
    for (const Case& c : cases) {
        game.shipX = c.ship;
        game.mouseX = c.pointer;
        game.shipY = 100;
        game.mouseY = 100;
        for (int i = 0; i < 40; ++i) SteerByMouse();
        EXPECT_EQ(game.shipX, c.rest) << c.ship << " -> " << c.pointer;
        EXPECT_LE(game.mouseX, 470);
    }
    game.shipY = 100;
    game.mouseY = 150;
    for (int i = 0; i < 10; ++i) SteerByMouse();
    EXPECT_EQ(game.shipY, 134);  // 100 + 2 x 17, the third step cancels
}

TEST_F(Controls, LeftAndRightTogetherBankRightWithoutMoving) {
    InPlay();
    SetInputForTests(inLeft | inRight | inUp);
    int x = game.shipX, y = game.shipY;
    UpdateInput();
    MoveShipByKeys();
    EXPECT_EQ(game.shipX, x);
    EXPECT_EQ(game.shipY, y - 12);
    EXPECT_TRUE(game.shipBankRight);
    EXPECT_FALSE(game.shipBankLeft);
    EXPECT_FALSE(game.shipLevel);
}

TEST_F(Controls, MouseButtonsFireAndAskForBombsInKeyboardMode) {
    InPlay();
    game.bombs = 2;
    events::down(MouseButton::Left, 5, 5);
    EXPECT_TRUE(game.mouseFire);
    events::down(MouseButton::Right, 5, 5);
    EXPECT_TRUE(game.bombRequested);
    events::up(MouseButton::Right, 5, 5);  // any button up ends the fire
    EXPECT_FALSE(game.mouseFire);
    game.bombRequested = false;
    game.attackTime = 5000;  // no bomb during a level start
    events::down(MouseButton::Right, 5, 5);
    EXPECT_FALSE(game.bombRequested);
}

class Fire : public GameTest {};

TEST_F(Fire, LevelOneFiresOnlyTheGun) {
    InPlay();
    game.level = 1;
    SetInputForTests(inFire);
    DXTimerTimer();
    EXPECT_EQ(game.weaponEnergy, 257);  // no drain, the level-start regain of 2
    EXPECT_EQ(game.fireCycle, 0);
}

TEST_F(Fire, OverheatRefusesFireFor77Frames) {
    InPlay();
    game.weaponEnergy = 2;
    game.energyRegen = 2;
    SetInputForTests(inFire);
    DXTimerTimer();
    EXPECT_TRUE(game.weaponOverheat);
    EXPECT_EQ(game.energyRegen, 5);
    int frames = 1;
    while (game.weaponOverheat && frames < 200) {
        DXTimerTimer();
        ++frames;
    }
    EXPECT_EQ(frames, 77);
}

TEST_F(Fire, EnergyTopsOutBetween400And404) {
    InPlay();
    game.weaponEnergy = 399;
    game.energyRegen = 5;
    DXTimerTimer();
    EXPECT_EQ(game.weaponEnergy, 404);
    DXTimerTimer();
    EXPECT_EQ(game.weaponEnergy, 404);
}

class Status : public GameTest {};

TEST_F(Status, BombHintShrinksTheLevelAndPauseTexts) {
    InPlay();
    for (int bombs : {0, 3}) {
        game.bombs = static_cast<u8>(bombs);
        TakeTrace();
        DrawTexts();
        std::string trace = TakeTrace();
        int size = bombs ? 12 : 15;
        EXPECT_NE(trace.find("[\"text\",362,442,\"Level 2 z 12\"," + std::to_string(size)),
                  std::string::npos)
            << trace;
        EXPECT_NE(trace.find("[\"text\",360,202,\"Pause = P\"," + std::to_string(size)),
                  std::string::npos);
        EXPECT_EQ(trace.find("Bomby") != std::string::npos, bombs > 0);
    }
}

// Every status text of a boss frame with bombs in stock, in order, with its
// place, size and colour. The steering hint stands alone; every other text
// is drawn twice, first as its black shadow, then in colour 2 pixels right
// and down.
TEST_F(Status, EveryTextInOrderWithItsPlaceSizeAndColour) {
    InPlay();
    game.level = 6;
    game.attackTime = 99;
    game.bombs = 2;
    game.shipLife = 200;
    game.weaponEnergy = 0;
    game.gateStrength = -7;
    bossHealth = 77;
    DrawTexts();
    constexpr long kYellow = 0xFFFF00, kRed = 0xFF0000, kGreen = 0x00FF00, kCyan = 0x00FFFF,
                   kMagenta = 0xFF00FF;
    struct Shown {
        int x, y;  // of the text in colour
        const char* text;
        int size;
        long colour;
    };
    const Shown shown[] = {
        {2, 442, "Doba utoku 99", 15, kYellow},
        {2, 372, "Bomby = ENTER nebo MYSprave", 12, kRed},
        {362, 442, "Level 6 z 12", 12, kYellow},
        {360, 202, "Pause = P", 12, kGreen},
        {375, 10, "200 % zivot", 12, kCyan},
        {15, 10, "0 % zbrane", 12, kMagenta},
        {170, 405, "-7 % pevnost brany", 12, kYellow},
        {220, 10, "77 %", 12, kYellow},
    };
    auto call = [](int x, int y, const char* text, int size, long colour) {
        return Json::array({"text", x, y, text, size, colour}).dump();
    };
    Json calls = TakeCalls();
    ASSERT_EQ(calls.size(), 1 + 2 * std::size(shown)) << calls.dump();
    EXPECT_EQ(calls[0].dump(), call(132, 0, "Prepinani Klavesnice/Mys - F1", 10, kYellow));
    for (size_t i = 0; i < std::size(shown); ++i) {
        const Shown& s = shown[i];
        EXPECT_EQ(calls[1 + 2 * i].dump(), call(s.x - 2, s.y - 2, s.text, s.size, 0)) << s.text;
        EXPECT_EQ(calls[2 + 2 * i].dump(), call(s.x, s.y, s.text, s.size, s.colour)) << s.text;
    }
    // The boss's strength only shows on levels 6 and 12 below 100.
    for (int level : {5, 12}) {
        game.level = static_cast<u8>(level);
        for (int time : {99, 100}) {
            game.attackTime = time;
            DrawTexts();
            const bool shown = TakeTrace().find("\"77 %\"") != std::string::npos;
            EXPECT_EQ(shown, level == 12 && time == 99) << level << " at " << time;
        }
    }
}

TEST_F(Status, EndScreenTextsAndTheirEnd) {
    game.level = 13;
    game.attackTime = 4901;
    DrawTexts();
    std::string trace = TakeTrace();
    EXPECT_NE(trace.find("[\"text\",2,100,\"TAK TO JE VŠECHNO .....\",15,16776960]"),
              std::string::npos);
    EXPECT_NE(trace.find("[\"text\",2,150,\"NAPIŠ JAK SE TI TO LÍBILO\",15,16776960]"),
              std::string::npos);
    EXPECT_EQ(trace.find("Doba"), std::string::npos);
    game.attackTime = 4900;
    DrawTexts();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(Status, WeaponTextShowsAbove255Unchanged) {
    InPlay();
    game.weaponEnergy = 404;
    DrawTexts();
    DrawGauges();
    std::string trace = TakeTrace();
    EXPECT_NE(trace.find("\"404 % zbrane\""), std::string::npos);
    EXPECT_NE(trace.find("[\"rotated\",1,38,50,50,82,44,0,404,0.5,0.5]"), std::string::npos);
}

class FrameLoop : public GameTest {};

// Winning level 12 shows the closing texts in the winning frame and the 99
// after it, with neither status texts nor banner; the countdown then runs
// on to 4850 on the end screen (the menu follows at 4849).
TEST_F(FrameLoop, EndScreenTextsFromTheWinningFrameForAHundredFrames) {
    InPlay();
    game.levelLoadPending = false;
    game.level = 12;
    game.attackTime = 1;
    game.advanceOnTimeout = true;
    TakeTrace();
    for (int frame = 1; frame <= 151; ++frame) {
        DXTimerTimer();
        const std::string trace = TakeTrace();
        EXPECT_EQ(game.level, 13) << frame;
        EXPECT_EQ(game.attackTime, 5001 - frame) << frame;
        EXPECT_EQ(trace.find("TAK TO JE") != std::string::npos, frame <= 100) << frame;
        EXPECT_EQ(trace.find("Doba utoku"), std::string::npos) << frame;
        EXPECT_EQ(trace.find("[\"rotated\",2,5,"), std::string::npos) << frame;
    }
}

// The ship's death on level 1: the seventh flash frame takes the life below
// 10 and the first explosion frame is drawn in the same frame; explosion
// frame 48 loses the level. The restart runs without a load, and since the
// explosion hit the ship, it begins with a hit flash.
TEST_F(FrameLoop, DeathExplodes48FramesThenRestartsWithAHitFlash) {
    InPlay();
    game.level = 1;
    game.levelLoadPending = false;
    game.shipHit = true;
    game.shipLife = 32;
    TakeSounds();
    std::vector<int> kinds;  // explosion frames drawn, by frame of play
    int lossFrame = 0;
    for (int frame = 1; frame <= 60 && !lossFrame; ++frame) {
        const bool alive = game.deathCounter == 100;
        DXTimerTimer();
        const std::string sounds = TakeSounds();
        Json calls = TakeCalls();
        bool shipDrawn = false;
        for (const Json& c : calls) {
            if (c[0] == "rotated" && c[1].get<long long>() == ImageList &&
                c[2].get<long long>() == 3)
                shipDrawn = true;
            if (c[0] == "sprite" && c[1].get<long long>() == ImageList &&
                c[2].get<long long>() >= 7 && c[2].get<long long>() <= 12)
                kinds.push_back(frame);
        }
        EXPECT_EQ(shipDrawn, alive) << frame;
        // The flash's first frame and the first explosion frame sound.
        EXPECT_EQ(sounds, frame == 1 || frame == 7 ? "0" : "") << frame;
        if (game.levelLost) lossFrame = frame;
    }
    EXPECT_EQ(lossFrame, 54);
    // Pictures for explosion frames 1 to 15, drawn from the death frame on.
    ASSERT_EQ(kinds.size(), 15u);
    EXPECT_EQ(kinds.front(), 7);
    EXPECT_EQ(kinds.back(), 21);
    EXPECT_EQ(game.attackTime, 5000);
    EXPECT_TRUE(game.shipHit);

    DXTimerTimer();
    EXPECT_EQ(game.deathCounter, 100);
    EXPECT_EQ(game.attackTime, 4999);
    EXPECT_EQ(game.hitFlashSize, 15);
    EXPECT_EQ(TakeSounds(), "0");
}
