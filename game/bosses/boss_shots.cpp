// The boss state shared by both fights, its set-up and the eight-shot volley.
#include "game/bosses/bosses.h"
#include "game/state/state.h"
#include "platform/platform.h"

OBRANA_DEFINE_GLOBALS(OBRANA_BOSS_UNIT)

void InitBoss() {}

void RunBossShots() {}
