// The two steps that every alien of every wave runs each frame: its one shot
// and its death explosion. The early and the late waves share them.
#pragma once

#include <cstdint>

#include "game/aliens/aliens.h"

// Launches the alien's shot while the alien is strictly inside its band
// low < y < high and the shot is ready, then moves an airborne shot, bursts
// it at the gate and readies it again.
void RunAlienShot(TAlien& alien, int32_t low, int32_t high);

// While the alien is dying: the next of its fifteen explosion frames at its
// place; after the fifteenth it is parked.
void RunAlienExplosion(TAlien& alien);
