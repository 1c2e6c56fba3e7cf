// Hit tests of the player's gun, shots and flame, and of the ship itself.
#include "game/aliens/aliens.h"
#include "game/state/state.h"

bool GunHitTest(int32_t, int32_t, int32_t, int32_t) { return false; }

bool ShotHitTest(int32_t, int32_t, int32_t, int32_t) { return false; }

bool ShipTouchTest(int32_t, int32_t, int32_t, int32_t) { return false; }
