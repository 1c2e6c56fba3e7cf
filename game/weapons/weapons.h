// The player's three launchers and their pools of 15 shots each.
#pragma once

#include <cstdint>

// One shot of a pool. A free record is parked at x = -100, out of every
// target's box; a shot in flight moves on every call of its pool's move
// procedure.
struct TShot {
    uint8_t free;  // 1: available; 0: in flight
    int32_t x;     // reference point of the shot
    int32_t y;
    int32_t sideSpeed;  // missiles: sideways speed of the swerve, 5 more each frame
    int32_t angle;      // missiles: drawing angle, -70 or +70 while swerving, then 0
};

// The records are numbered 1 to 15 in the game's terms: record n is element
// n - 1 here.
constexpr int kShotCount = 15;

// Fire requests of this frame, set by the frame procedure when it accepts
// fire and cleared by every call of the launcher's fire procedure.
extern uint8_t cannonTrigger;
extern uint8_t leftMissileTrigger;
extern uint8_t rightMissileTrigger;

// The pools, shared with the hit tests, which move a shot that hit to
// y = -100; its pool frees it at its next move.
extern TShot cannonShots[kShotCount];
extern TShot leftMissiles[kShotCount];
extern TShot rightMissiles[kShotCount];

// Number 1..15 of the record that the launcher's next launch uses.
extern uint8_t cannonNext;
extern uint8_t leftMissileNext;
extern uint8_t rightMissileNext;

// Frame phase 0..2 of the launcher; a launch can happen only in phase 2.
extern uint8_t cannonPhase;
extern uint8_t leftMissilePhase;
extern uint8_t rightMissilePhase;

void InitWeapons();
void FireCannon();
void FireLeftMissiles();
void FireRightMissiles();
void MoveCannonShots();
void MoveLeftMissiles();
void MoveRightMissiles();
