// Input states: the event loop samples them for each frame, UpdateInput
// takes them up for the game.
#include "platform/input.h"

#include "platform/core/shared.h"
#include "platform/harness_hooks.h"

namespace {
unsigned inputStates = 0;
}  // namespace

void BindKey(InputState state, int virtualKey) {
    platform::core.keys.Bind(state, virtualKey);
}

void UpdateInput() {
    inputStates = platform::sampledInput;
}

bool InputOn(InputState state) {
    return (inputStates & state) != 0;
}

void SetInputForTests(unsigned states) {
    platform::sampledInput = states;
}
