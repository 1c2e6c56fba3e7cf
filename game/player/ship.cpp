// The player's ship: clamped position, bank pictures, muzzle flashes, the
// late-level flame and the hit flash with its loss of life.
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

void DrawShip() {}
