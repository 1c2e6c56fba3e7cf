// The three alien waves of levels 7 to 12.
#include "game/aliens/aliens.h"
#include "game/state/state.h"
#include "platform/platform.h"

void RunLateWave1() {}
void RunLateWave2() {}
void RunLateWave3() {}
void DrawLateWave1Alien(uint8_t) {}
void DrawLateWave2Alien(uint8_t) {}
void DrawLateWave3Alien(uint8_t) {}
