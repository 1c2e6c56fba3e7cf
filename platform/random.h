// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random generator.
#pragma once

// Called throughout the game. A uniform integer 0 to n - 1 (0 when n <= 0).
int Random(int n);

// Called by InitAliens at every level start. Reseeds the generator from the
// clock, or from the replay script or --seed.
void Randomize();

// For saved games: where the generator's sequence stands and how many level
// starts have reseeded it so far (--seed counts its seeds from them).
struct RandomState {
    unsigned sequence = 0;
    int reseeds = 0;
};
RandomState GetRandomState();
void SetRandomState(const RandomState& state);
