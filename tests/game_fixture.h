// SPDX-License-Identifier: GPL-3.0-or-later
// Game procedures run directly: the platform is started headless for each
// suite, with the built-in pictures and the call trace on, and each test
// starts from the state after InitGame with the intro and menu over.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/assets/catalogue.h"
#include "game/state/state.h"
#include "json.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

// The platform calls since the last look, as parsed JSON arrays.
inline Json TakeCalls() {
    return Json::parse("[" + TakeTrace() + "]");
}

class GameTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        Options options;
        options.trace = true;
        options.dataDir = OBRANA_TEST_DATA;  // so that level starts and the menu can load
        ASSERT_TRUE(StartPlatformForTests(RegisterAssets, options)) << LastError();
    }
    void SetUp() override {
        game = GameState();
        InitGame();
        game.introActive = false;
        SetInputForTests(0);
        TakeTrace();
    }
};
