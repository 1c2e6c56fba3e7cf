// The boss of level 12.
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunBoss2() {}
void DrawBoss2() {}
void RunBoss2Flame() {}
