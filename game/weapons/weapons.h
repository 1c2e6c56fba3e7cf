// The player's three launchers and their pools of 15 shots each.
#pragma once

#include <cstdint>

// Fire requests of this frame, set by the frame procedure when it accepts
// fire and cleared by every call of the launcher's fire procedure.
extern uint8_t cannonTrigger;
extern uint8_t leftMissileTrigger;
extern uint8_t rightMissileTrigger;

void InitWeapons();
void FireCannon();
void FireLeftMissiles();
void FireRightMissiles();
void MoveCannonShots();
void MoveLeftMissiles();
void MoveRightMissiles();
