// SPDX-License-Identifier: GPL-3.0-or-later
// The controllers' rules: their buttons and sticks as the game's input states.
#include "platform/core/pads.h"

#include <cstddef>

#include "platform/input.h"

namespace platform {
namespace {

struct ButtonState {
    unsigned buttons;
    unsigned state;
};

// On every screen.
constexpr ButtonState kDirections[] = {
    {padUp, inUp}, {padDown, inDown}, {padLeft, inLeft}, {padRight, inRight}};
// In play, paused, the intro and the end screen.
constexpr ButtonState kPlayButtons[] = {
    {padA, inFire},
    {padB | padRightShoulder, inBomb},
    {padX | padStart, inPause},
    {padY, inToggle},
};
// In the menu the bomb's state confirms: A and Start give it, and B, the
// usual "back" of a menu, gives nothing (there is nothing to go back to).
constexpr ButtonState kMenuButtons[] = {
    {padA | padStart, inBomb},
    {padX, inPause},
    {padY, inToggle},
};

template <std::size_t N>
unsigned StatesOf(unsigned buttons, const ButtonState (&table)[N]) {
    unsigned states = 0;
    for (const ButtonState& b : table)
        if (buttons & b.buttons) states |= b.state;
    return states;
}

}  // namespace

unsigned PadButtonStates(unsigned buttons, bool menu) {
    return StatesOf(buttons, kDirections) |
           (menu ? StatesOf(buttons, kMenuButtons) : StatesOf(buttons, kPlayButtons));
}

unsigned PadStates(const PadReading& pad, int deadZone, bool menu) {
    unsigned buttons = pad.buttons;
    if (pad.x < -deadZone) buttons |= padLeft;
    if (pad.x > deadZone) buttons |= padRight;
    if (pad.y < -deadZone) buttons |= padUp;
    if (pad.y > deadZone) buttons |= padDown;
    return PadButtonStates(buttons, menu);
}

int DeadZoneOfPercent(int percent) {
    return percent * 32768 / 100;
}

}  // namespace platform
