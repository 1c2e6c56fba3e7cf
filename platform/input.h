// SPDX-License-Identifier: GPL-3.0-or-later
// Input states polled from the keyboard and the first joystick or gamepad.
#pragma once

// The eight input states, as bits of the state set.
enum InputState : unsigned {
    inUp = 1u << 0,
    inDown = 1u << 1,
    inLeft = 1u << 2,
    inRight = 1u << 3,
    inFire = 1u << 4,
    inBomb = 1u << 5,
    inPause = 1u << 6,
    inToggle = 1u << 7,
};
constexpr int kInputStateCount = 8;

// Each state's name, as the replay script and the settings file write it, in
// bit order: kInputStateNames[i].state == 1u << i.
struct InputStateName {
    InputState state;
    const char* name;
};
inline constexpr InputStateName kInputStateNames[kInputStateCount] = {
    {inUp, "up"},     {inDown, "down"}, {inLeft, "left"},   {inRight, "right"},
    {inFire, "fire"}, {inBomb, "bomb"}, {inPause, "pause"}, {inToggle, "toggle"},
};

// Called by the asset catalogue at start-up. Binds a Windows virtual-key code
// to an input state; the platform maps it to the key at that position.
void BindKey(InputState state, int virtualKey);

// Called by DXTimerTimer once per frame. Recomputes the state set from the
// devices (or the replay script).
void UpdateInput();

// True while the state is on after the last UpdateInput.
bool InputOn(InputState state);

// Mouse buttons as the mouse handlers receive them.
enum class MouseButton { Left, Right, Middle };

// Key code of the Escape key as FormKeyDown receives it.
constexpr int kKeyEscape = 27;
