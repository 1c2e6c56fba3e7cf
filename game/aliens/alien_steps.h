// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that every alien of every wave runs each frame, its one shot and
// its death explosion, and the hit step that the early kind-1 aliens and the
// rocks share.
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

// A shot hit, then a gun hit, on an object that is not dying: each takes
// hitDamage off its life and kills it at `shotKill` or `gunKill` or below,
// else sets the hit picture due next frame; a gun hit first pushes it up by
// `gunPush`.
void TakeHitsWithFlash(TAlien& target, int32_t shotKill, int32_t gunKill, int32_t gunPush);
