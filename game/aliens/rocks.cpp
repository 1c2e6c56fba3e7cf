// The falling rocks.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunRocks() {}
