// The scripted player's mind: each frame's input states, chosen from the game
// state as it stands. It foresees by playing ahead: a copy of the running game
// (a forked process) plays each candidate plan for a second or two through the
// game's own frame procedure, and the plan that fares best is kept. Only the
// input states reach the game, so the game played is one that the keys alone
// could play.
#pragma once

// The input states for the next frame. `frame` is the number of the frame
// procedure's call that they are for.
unsigned DecideInput(long frame);

// How the plans are weighed and how far ahead they are played.
struct PlannerSettings {
    int horizon = 32;     // frames played ahead per candidate
    int replanEvery = 4;  // frames between two choices while something is afoot
    int workers = 14;     // candidate games played at the same time
};
extern PlannerSettings plannerSettings;
