// The player's bomb of levels 7 to 12.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunBomb() {}
