// Explosions: six pictures over fifteen frames, and the test that an
// explosion at the ship hits it.
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

void DrawExplosion(uint8_t, int32_t, int32_t) {}
