// SPDX-License-Identifier: GPL-3.0-or-later
// The test player's two ways of choosing the input states of frame F (the
// F-th call of the frame procedure), from the game state as it stands. Only
// the input states reach the game, so the game played is one that the keys
// alone could play.
#pragma once

// Steers under the attacker due at the gate first (steer.cpp).
unsigned SteerInput(long frame);

// Plays candidate plans ahead on the game itself, puts the game back after
// each, and follows the plan that fares best (planner.cpp).
unsigned PlanInput(long frame);

// How the plans are weighed and how far ahead they are played.
struct PlannerSettings {
    int horizon = 32;     // frames played ahead per candidate
    int replanEvery = 4;  // frames between two choices while something is afoot
};
extern PlannerSettings plannerSettings;
