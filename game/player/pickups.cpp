// The two falling pickups: gate repair, and bombs on levels 7 to 12.
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunRepairPickup() {}

void RunBombPickup() {}
