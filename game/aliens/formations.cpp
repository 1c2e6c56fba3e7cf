// Alien records and their formations, laid out at every level start.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void InitAliens() {
    // The only place the generator is seeded: once per level start.
    Randomize();
}
