// SPDX-License-Identifier: GPL-3.0-or-later
// Input states: the event loop samples them for each frame, UpdateInput
// takes them up for the game.
#include "platform/input.h"

#include "platform/core/platform.h"
#include "platform/harness_hooks.h"

void BindKey(InputState state, int virtualKey) {
    platform::core.run.keys.Bind(state, virtualKey);
}

void UpdateInput() {
    platform::core.frame.inputStates = platform::core.frame.sampledInput;
}

bool InputOn(InputState state) {
    return (platform::core.frame.inputStates & state) != 0;
}

void SetInputForTests(unsigned states) {
    platform::core.frame.sampledInput = states;
}
