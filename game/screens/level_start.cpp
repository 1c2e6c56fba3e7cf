// Level start: the per-level values at every start and, when a load is due,
// the play area, the level's frame rate and its pictures.
#include "game/screens/screens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void StartLevel() {}

void LoadAlienSets(const char*, const char*, const char*) {}

void LoadAlienSet4(const char*, const char*) {}

void LoadLateAliens() {}
