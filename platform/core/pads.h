// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: what game controllers do, the same on every back-end.
// A back-end reports each controller's buttons and stick as they are; the
// rules that turn them into the game's input states are here, once:
//
//   the cross (or a joystick's hat) and the left stick   move, on every screen
//   A (a joystick's first button)      fires; in the menu confirms
//   B (its second)                     drops a bomb; nothing in the menu
//   X (its third), Start               pause and resume; Start also confirms
//                                      in the menu
//   Y (its fourth)                     switches keyboard and mouse steering
//   the right shoulder button          drops a bomb
//   the left shoulder button           runs the game back while held, as
//                                      Backspace does
//   Back, Guide                        back to the menu, as Escape
//
// Every controller plugged in steers; one pulled out during play pauses the
// game.
#pragma once

namespace platform {

// A controller's buttons, one bit each, by their places on the usual
// layout (SDL's game controller and the browser's standard gamepad).
enum PadButton : unsigned {
    padA = 1u << 0,
    padB = 1u << 1,
    padX = 1u << 2,
    padY = 1u << 3,
    padBack = 1u << 4,
    padGuide = 1u << 5,
    padStart = 1u << 6,
    padLeftShoulder = 1u << 7,
    padRightShoulder = 1u << 8,
    padUp = 1u << 9,
    padDown = 1u << 10,
    padLeft = 1u << 11,
    padRight = 1u << 12,
};

// The buttons that take the game back to the menu (Escape's action).
constexpr unsigned kPadBackButtons = padBack | padGuide;

// One controller now: the buttons held and its left stick, -32768 to 32767
// each way (x to the right, y downwards).
struct PadReading {
    unsigned buttons = 0;
    int x = 0, y = 0;
};

// The most controllers read at once.
constexpr int kMostPads = 8;

// The input states the buttons give, in the menu or elsewhere.
unsigned PadButtonStates(unsigned buttons, bool menu);

// The input states of one controller: its buttons and its stick pushed
// further than `deadZone` (0 to 32767) from the centre.
unsigned PadStates(const PadReading& pad, int deadZone, bool menu);

// How far from the centre a stick counts, 0 to 32767, for a percentage of
// its travel.
int DeadZoneOfPercent(int percent);

}  // namespace platform
