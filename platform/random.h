// The game's one random generator.
#pragma once

// Called throughout the game. A uniform integer 0 to n - 1 (0 when n <= 0).
int Random(int n);

// Called by InitAliens at every level start. Reseeds the generator from the
// clock, or from the replay script or --seed.
void Randomize();
