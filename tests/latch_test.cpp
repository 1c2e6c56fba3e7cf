// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of every back-end: the key table's places, the latch of a press
// let go between two samples, and Enter held back after Alt+Enter.
#include "platform/core/latch.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyLatch;
namespace key = platform::key;

TEST(KeyLatch, TheGamesKeysSitAtTheirPlaces) {
    struct Case {
        int vk;
        int count;
        platform::KeyId first, second;
    };
    const Case cases[] = {
        {'K', 1, key::A + 10, 0},
        {'0', 1, key::Digit0, 0},
        {'7', 1, key::Digit1 + 6, 0},
        {0x68, 1, key::Keypad1 + 7, 0},  // keypad 8
        {0x60, 1, key::Keypad0, 0},
        {0x70, 1, key::F1, 0},
        {0x7B, 1, key::F12, 0},
        {0x7C, 1, key::F13, 0},
        {0x0D, 2, key::Enter, key::KeypadEnter},
        {0x12, 2, key::LeftAlt, key::RightAlt},
        {0x26, 1, key::Up, 0},
        {0x20, 1, key::Space, 0},
        {0x07, 0, 0, 0},  // no key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        platform::KeyId keys[2] = {0, 0};
        ASSERT_EQ(platform::KeysOfVirtualKey(c.vk, keys), c.count);
        if (c.count > 0) {
            EXPECT_EQ(keys[0], c.first);
        }
        if (c.count > 1) {
            EXPECT_EQ(keys[1], c.second);
        }
    }
}

TEST(KeyLatch, ATapBetweenTwoSamplesCountsOnceAndHeldKeysCountWhileHeld) {
    KeyLatch keys;
    keys.Bind(inFire, 0x20);
    keys.Bind(inPause, 'P');
    keys.Down(key::Space, false);
    keys.Up(key::Space);
    EXPECT_EQ(keys.Sample(), inFire);  // the tap reaches the next frame
    EXPECT_EQ(keys.Sample(), 0u);      // and that frame only
    keys.Down(key::A + 15, false);     // P, held
    EXPECT_EQ(keys.Sample(), inPause);
    EXPECT_EQ(keys.Sample(), inPause);
    keys.ReleaseAll();
    EXPECT_EQ(keys.Sample(), 0u);
    // Presses in the background are forgotten.
    keys.Down(key::Space, false);
    keys.Up(key::Space);
    keys.ForgetPresses();
    EXPECT_EQ(keys.Sample(), 0u);
}

TEST(KeyLatch, EnterIsHeldBackFromAltEnterUntilLetGo) {
    struct Case {
        const char* what;
        bool altKeyHeld;  // the Alt key went down before Enter
        bool altFlag;     // the device says Alt is held with Enter
    };
    for (const Case c : {Case{"Alt key", true, false}, Case{"Alt flag", false, true}}) {
        SCOPED_TRACE(c.what);
        KeyLatch keys;
        keys.Bind(inBomb, 0x0D);
        if (c.altKeyHeld) keys.Down(key::LeftAlt, false);
        keys.Down(key::Enter, c.altFlag);
        EXPECT_EQ(keys.Sample(), 0u);
        keys.Up(key::LeftAlt);
        EXPECT_EQ(keys.Sample(), 0u);  // Enter still held from the switch
        keys.Up(key::Enter);
        EXPECT_EQ(keys.Sample(), 0u);
        keys.Down(key::KeypadEnter, false);
        EXPECT_EQ(keys.Sample(), inBomb);  // the next Enter counts again
    }
}

// The settings file's keys are labels: on a German or Czech keyboard the
// key labelled Z sits where a US keyboard has Y. The game's own keys stay
// places.
TEST(KeyLatch, TheSettingsKeysReplaceTheGamesForTheirStatesByTheirLabels) {
    KeyLatch keys;
    keys.Bind(inFire, 0x20);
    keys.Bind(inUp, 0x26);
    keys.Bind(inLeft, 'H');
    std::array<std::vector<int>, kInputStateCount> settings;
    settings[4] = {'z', platform::kLabelOfPlace | key::Keypad0};  // fire on Z and keypad 0
    keys.Rebind(settings);
    keys.Down(key::Space, false, ' ');
    keys.Down(key::Up, false, platform::kLabelOfPlace | key::Up);
    EXPECT_EQ(keys.Sample(), inUp) << "Space fires no more";
    keys.Down(key::A + 25, false, 'y');  // the US Z place, labelled Y
    EXPECT_EQ(keys.Sample(), inUp);
    keys.Down(key::A + 24, false, 'z');  // the US Y place, labelled Z
    EXPECT_EQ(keys.Sample(), inUp | inFire);
    keys.Up(key::A + 24);
    keys.Up(key::Up);
    EXPECT_EQ(keys.Sample(), 0u);
    keys.Down(key::Keypad0, false, platform::kLabelOfPlace | key::Keypad0);
    keys.Up(key::Keypad0);
    EXPECT_EQ(keys.Sample(), inFire) << "a label tapped between two samples";
    keys.Down(key::A + 7, false, 0x10D);  // the H place, labelled č
    EXPECT_EQ(keys.Sample(), inLeft) << "the game's keys by their places";
}

// Enter confirms in the menu whatever the bomb is bound to; elsewhere it
// gives only what it is bound to.
TEST(KeyLatch, EnterConfirmsInTheMenuWhateverTheBindings) {
    KeyLatch keys;
    keys.Bind(inBomb, 0x0D);
    keys.Bind(inFire, 0x20);
    std::array<std::vector<int>, kInputStateCount> settings;
    settings[5] = {'b'};                                   // bomb on B
    settings[4] = {platform::kLabelOfPlace | key::Enter};  // fire on Return
    keys.Rebind(settings);
    keys.Down(key::Enter, false, platform::kLabelOfPlace | key::Enter);
    EXPECT_EQ(keys.Sample(false), inFire);
    EXPECT_EQ(keys.Sample(true), inFire | inBomb);
    keys.Up(key::Enter);
    keys.Down(key::KeypadEnter, false, platform::kLabelOfPlace | key::KeypadEnter);
    keys.Up(key::KeypadEnter);
    EXPECT_EQ(keys.Sample(true), inBomb) << "a tap of the keypad's Enter";
    EXPECT_EQ(keys.Sample(true), 0u);
    keys.Down(key::A + 1, false, 'b');
    EXPECT_EQ(keys.Sample(true), inBomb) << "the bomb's own key confirms too";
    keys.Up(key::A + 1);
    keys.Down(key::LeftAlt, false);
    keys.Down(key::Enter, true, platform::kLabelOfPlace | key::Enter);
    EXPECT_EQ(keys.Sample(true), 0u) << "Alt+Enter switches full screen only";
}

// A key that gives two states is told, line by line in the file's order:
// against the game's own keys of the states the file leaves alone, by their
// labels on the player's layout (here a German one, where the key labelled Z
// sits at the US Y), and against the keys of an earlier line.
TEST(KeyLatch, AKeyOfTwoStatesIsToldWithItsLine) {
    KeyLatch keys;
    keys.Bind(inBomb, 0x0D);
    keys.Bind(inPause, 'P');
    keys.Bind(inFire, 0x20);
    keys.Bind(inToggle, 'Y');  // a place: the German Z
    Options o;
    auto bind = [&](int state, long line, std::vector<int> labels, std::vector<std::string> names) {
        o.boundKeys[state] = std::move(labels);
        o.boundKeysLine[state] = line;
        o.boundKeyNames[state] = std::move(names);
    };
    bind(0, 7, {'w', 'z'}, {"W", "Z"});                      // up, line 7
    bind(4, 3, {platform::kLabelOfPlace | 40}, {"Return"});  // fire = Return, line 3
    bind(1, 9, {'w'}, {"w"});                                // down, line 9
    bind(2, 4, {' '}, {"Space"});                            // left on fire's old key
    keys.Rebind(o.boundKeys);
    const auto german = [](platform::KeyId key, void*) -> platform::KeyLabel {
        if (key == key::A + 24) return 'z';
        if (key == key::A + 25) return 'y';
        if (key == key::Enter) return platform::kLabelOfPlace | 40;
        return platform::UsLabelOfKey(key);
    };
    const std::vector<std::string> said =
        platform::KeysOfTwoStates(keys, o, "s.ini", german, nullptr);
    const std::vector<std::string> expected = {
        "s.ini:3: fire is bound to Return, which is also the key of bomb (the game's own key); "
        "the key gives both",
        "s.ini:7: up is bound to Z, which is also the key of toggle (the game's own key); the "
        "key gives both",
        "s.ini:9: down is bound to w, which is also the key of up (line 7); the key gives both",
    };
    EXPECT_EQ(said, expected);
}

}  // namespace
