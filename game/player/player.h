// SPDX-License-Identifier: GPL-3.0-or-later
// The player's ship, explosions, the gate background, the star field, the
// banners and the two falling pickups.
#pragma once

#include <cstdint>

// Ship (ship.cpp).
void DrawShip();

// Explosions (explosion.cpp): frame `kind` (1 upwards) centred at (x, y).
void DrawExplosion(uint8_t kind, int32_t x, int32_t y);

// Gate, star field, banners and pickups (ambient.cpp, pickups.cpp).
void DrawGate();
void DrawStarField();
void DrawBanner();
void RunRepairPickup();
void RunBombPickup();
