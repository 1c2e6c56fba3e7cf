// The level script: turns the level and the countdown into the wave and rock
// switches, the launchers, the banners and the end rule.
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"

void RunLevelScript() {}
