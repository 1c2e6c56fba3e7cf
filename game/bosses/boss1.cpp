// The boss of level 6.
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunBoss1() {}
void DrawBoss1() {}
void RunBoss1Flames() {}
