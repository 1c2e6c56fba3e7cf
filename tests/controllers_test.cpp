// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers: first their rules (platform/core/pads.h) as a table, then
// the whole game played in this process with two of SDL's virtual gamepads
// and nothing else, through the real window back-end (on the X display when
// there is one, else SDL's offscreen one): A confirms in the menu and B does
// not, either pad steers, Start pauses and resumes, the pad pulled out
// pauses play, Back goes to the menu, and the cross and A quit the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/assets/catalogue.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "platform/core/pads.h"
#include "platform/platform.h"

namespace {

using namespace platform;

TEST(Controllers, ButtonsAndSticksGiveTheStatesOfTheScreen) {
    struct Case {
        const char* what;
        PadReading pad;
        bool menu;
        unsigned states;
    };
    const Case cases[] = {
        {"A fires in play", {padA}, false, inFire},
        {"A confirms in the menu", {padA}, true, inBomb},
        {"Start confirms in the menu", {padStart}, true, inBomb},
        {"B drops a bomb in play", {padB}, false, inBomb},
        {"B does nothing in the menu", {padB}, true, 0},
        {"the right shoulder drops a bomb", {padRightShoulder}, false, inBomb},
        {"the left shoulder is the rewind's, no state", {padLeftShoulder}, false, 0},
        {"Start and X pause", {padStart}, false, inPause},
        {"X pauses", {padX}, false, inPause},
        {"Y switches the steering", {padY}, false, inToggle},
        {"Back and Guide give no state (they are Escape)", {padBack | padGuide}, false, 0},
        {"the cross moves in the menu", {padDown | padLeft}, true, inDown | inLeft},
        {"the cross moves in play", {padUp | padRight}, false, inUp | inRight},
        {"the stick past the dead zone", {0, -20000, 20000}, false, inLeft | inDown},
        {"the stick within the dead zone", {0, 16384, -16384}, false, 0},
        {"the stick and the buttons together",
         {padA, 32767, -32768},
         false,
         inFire | inRight | inUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PadStates(c.pad, DeadZoneOfPercent(50), c.menu), c.states);
    }
    EXPECT_EQ(DeadZoneOfPercent(50), 16384);
    EXPECT_EQ(PadStates({0, 100, 0}, DeadZoneOfPercent(0), false), inRight);
    EXPECT_EQ(PadStates({0, 32767, 32767}, DeadZoneOfPercent(100), false), 0u);
}

// Two virtual gamepads and what the test does with them after each frame.
struct VirtualPad {
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};
VirtualPad pads[2];

struct Step {
    long frame;  // after this frame
    int pad;
    enum What { Down, Up, Stick, PullOut } what;
    int control;  // a SDL_GameControllerButton, or for Stick the x value
};

// The menu runs from frame 13 on. Each press lasts one frame (a tap the latch
// keeps for the next frame) unless the plan lets go later.
const Step kPlan[] = {
    {16, 0, Step::Down, SDL_CONTROLLER_BUTTON_B},  // B in the menu: nothing
    {17, 0, Step::Up, SDL_CONTROLLER_BUTTON_B},
    {20, 1, Step::Down, SDL_CONTROLLER_BUTTON_A},  // A on the second pad: play
    {21, 1, Step::Up, SDL_CONTROLLER_BUTTON_A},
    {30, 1, Step::Stick, -32767},  // the second pad's stick to the left
    {40, 1, Step::Stick, 0},
    {42, 0, Step::Down, SDL_CONTROLLER_BUTTON_A},  // the first pad fires
    {46, 0, Step::Up, SDL_CONTROLLER_BUTTON_A},
    {50, 0, Step::Down, SDL_CONTROLLER_BUTTON_START},  // pause
    {51, 0, Step::Up, SDL_CONTROLLER_BUTTON_START},
    {75, 0, Step::Down, SDL_CONTROLLER_BUTTON_START},  // and resume
    {76, 0, Step::Up, SDL_CONTROLLER_BUTTON_START},
    {90, 1, Step::PullOut, 0},                         // the second pad goes: paused
    {120, 0, Step::Down, SDL_CONTROLLER_BUTTON_BACK},  // back to the menu
    {121, 0, Step::Up, SDL_CONTROLLER_BUTTON_BACK},
    {125, 0, Step::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},  // KONEC
    {126, 0, Step::Up, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {128, 0, Step::Down, SDL_CONTROLLER_BUTTON_A},  // and quit
    {129, 0, Step::Up, SDL_CONTROLLER_BUTTON_A},
};
constexpr long kLastFrame = 200;  // the run ends long before, by the quit

// The game's state after each frame.
struct Seen {
    bool menuActive, paused;
    int shipX, menuChoice, weaponEnergy;
};
std::vector<Seen> seen;

SDL_Joystick* Attach(const char* name) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void PullOut(VirtualPad& pad) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == pad.id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
}

void AfterFrame(long frame) {
    seen.push_back({game.menuActive, game.paused, game.shipX, game.menuChoice, game.weaponEnergy});
    for (const Step& s : kPlan) {
        if (s.frame != frame) continue;
        SDL_Joystick* j = pads[s.pad].joystick;
        switch (s.what) {
            case Step::Down:
            case Step::Up:
                SDL_JoystickSetVirtualButton(j, s.control, s.what == Step::Down);
                break;
            case Step::Stick:
                SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX,
                                           static_cast<Sint16>(s.control));
                break;
            case Step::PullOut:
                PullOut(pads[s.pad]);
                break;
        }
    }
}

TEST(Controllers, APadAlonePlaysPausesGoesBackAndQuits) {
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("CI", "1", 1);  // a failure shows no box that waits
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    for (int i = 0; i < 2; ++i) {
        pads[i].joystick = Attach(i == 0 ? "first pad" : "second pad");
        ASSERT_NE(pads[i].joystick, nullptr) << SDL_GetError();
        pads[i].id = SDL_JoystickInstanceID(pads[i].joystick);
    }
    const std::string recording =
        ::testing::TempDir() + "controllers-" + std::to_string(::getpid()) + ".txt";
    Options options;
    options.window = true;
    options.noSound = true;
    options.dataDir = OBRANA_TEST_DATA;
    options.frames = kLastFrame;
    options.recordFile = recording;
    GameHandlers handlers = MainWindowHandlers();
    handlers.afterFrame = AfterFrame;
    seen.clear();
    SetFirstLevel(2);
    ASSERT_EQ(RunProgram(options, RegisterAssets, handlers), 0);
    for (VirtualPad& pad : pads)
        if (pad.joystick) PullOut(pad);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    ASSERT_GT(seen.size(), 128u);
    EXPECT_LT(seen.size(), static_cast<size_t>(kLastFrame) + 1) << "the menu's KONEC ends the run";
    EXPECT_TRUE(seen[19].menuActive) << "B does not confirm in the menu";
    EXPECT_FALSE(seen[22].menuActive) << "the second pad's A confirms";
    EXPECT_LT(seen[40].shipX, seen[30].shipX - 100) << "the second pad's stick steers";
    // Level 2: the weapons draw on their energy while they fire.
    EXPECT_GE(seen[42].weaponEnergy, seen[41].weaponEnergy);
    EXPECT_LT(seen[46].weaponEnergy, seen[42].weaponEnergy) << "the first pad's A fires";
    EXPECT_FALSE(seen[50].paused);
    EXPECT_TRUE(seen[52].paused) << "Start pauses";
    EXPECT_FALSE(seen[77].paused) << "Start resumes";
    EXPECT_FALSE(seen[90].paused);
    EXPECT_TRUE(seen[101].paused) << "the pad pulled out pauses the game";
    EXPECT_TRUE(seen[119].paused) << "and it stays paused";
    EXPECT_FALSE(seen[120].menuActive);
    EXPECT_TRUE(seen[122].menuActive) << "Back goes to the menu";
    EXPECT_EQ(seen[127].menuChoice, 14) << "the cross chooses KONEC";

    // The recording holds what the pads did as the game's own input, so
    // that a replay needs no pad.
    std::ifstream in(recording);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(" key escape\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" hold pause\n"), std::string::npos) << text;
    std::remove(recording.c_str());
}

}  // namespace
