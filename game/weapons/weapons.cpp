// The launchers: the twin cannon and the left and right missiles, each with
// a pool of 15 shot records reused in rotation.
#include "game/weapons/weapons.h"

#include "game/state/state.h"
#include "platform/platform.h"

uint8_t cannonTrigger;
uint8_t leftMissileTrigger;
uint8_t rightMissileTrigger;

void InitWeapons() {}

void FireCannon() {}

void FireLeftMissiles() {}

void FireRightMissiles() {}

void MoveCannonShots() {}

void MoveLeftMissiles() {}

void MoveRightMissiles() {}
