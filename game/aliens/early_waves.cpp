// The three alien waves of levels 1 to 6.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunWave1() {}
void RunWave2() {}
void RunWave3() {}
void DrawWave1Alien(uint8_t) {}
void DrawWave2Alien(uint8_t) {}
void DrawWave3Alien(uint8_t) {}
