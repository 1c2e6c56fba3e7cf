// The frame procedure's input steps, fire and energy, and the status texts,
// run directly on the game state.
#include <vector>

#include "game/shell/shell.h"
#include "game_fixture.h"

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
    down(0, 5, 5);
    EXPECT_TRUE(game.mouseFire);
    down(1, 5, 5);
    EXPECT_TRUE(game.bombRequested);
    up(1, 5, 5);  // any button up ends the fire
    EXPECT_FALSE(game.mouseFire);
    game.bombRequested = false;
    game.attackTime = 5000;  // no bomb during a level start
    down(1, 5, 5);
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
