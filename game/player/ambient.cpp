// The gate background with its flash pictures and the countdown, the star
// field and the centre banner.
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

void DrawGate() {}

void DrawStarField() {}

void DrawBanner() {}
