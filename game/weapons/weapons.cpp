// The launchers: the twin cannon and the left and right missiles, each with
// a pool of 15 shot records reused in rotation.
//
// The frame procedure only sets the triggers; the level script calls the
// fire procedures on the levels that have each weapon, so a pool moves and is
// drawn only in frames in which its fire procedure runs. Each fire procedure
// counts its phase on every call, so a launch can only fall on every third
// call; a request in another call is dropped, and a request whose record is
// still in flight uses up that record's turn without a launch.
#include "game/weapons/weapons.h"

#include <initializer_list>

#include "game/assets/catalogue.h"
#include "game/state/state.h"
#include "platform/platform.h"

uint8_t cannonTrigger;
uint8_t leftMissileTrigger;
uint8_t rightMissileTrigger;

TShot cannonShots[kShotCount];
TShot leftMissiles[kShotCount];
TShot rightMissiles[kShotCount];

uint8_t cannonNext;
uint8_t leftMissileNext;
uint8_t rightMissileNext;

uint8_t cannonPhase;
uint8_t leftMissilePhase;
uint8_t rightMissilePhase;

// Called once at program start, never at a level start: the pools and their
// counters carry over from level to level.
void InitWeapons() {
    cannonTrigger = 0;
    leftMissileTrigger = 0;
    rightMissileTrigger = 0;
    cannonNext = 1;
    leftMissileNext = 1;
    rightMissileNext = 1;
    cannonPhase = 0;
    leftMissilePhase = 0;
    rightMissilePhase = 0;
    // Every record starts free and parked at x = -100, like a retired shot.
    // The hit tests look at every record by position alone, so a record left
    // at (0, 0) until its pool first moves would hit any target over that
    // corner (on level 1 the pools never move at all).
    for (TShot* pool : {cannonShots, leftMissiles, rightMissiles}) {
        for (int i = 0; i < kShotCount; ++i) {
            pool[i].free = 1;
            pool[i].sideSpeed = 1;
            pool[i].x = -100;
        }
    }
}

// The cannon's launch sound is heard on levels 1 to 4 only; the level script
// calls the cannon from level 2 on.
void FireCannon() {
    if (cannonTrigger == 1 && cannonPhase > 1) {
        TShot& shot = cannonShots[cannonNext - 1];
        if (shot.free == 1) {
            if (game.level >= 1 && game.level <= 4) PlaySound(cerv);
            shot.x = game.shipX;
            shot.y = game.shipY;
            shot.free = 0;
        }
        ++cannonNext;
    }
    ++cannonPhase;
    // A new shot makes its first step and is drawn in the frame of its launch.
    MoveCannonShots();
    cannonTrigger = 0;
    if (cannonNext > kShotCount) cannonNext = 1;
    if (cannonPhase > 2) cannonPhase = 0;
}

// The left missiles launch without a sound.
void FireLeftMissiles() {
    if (leftMissileTrigger == 1 && leftMissilePhase > 1) {
        TShot& shot = leftMissiles[leftMissileNext - 1];
        if (shot.free == 1) {
            shot.x = game.shipX - 15;
            shot.y = game.shipY + 10;
            shot.free = 0;
            shot.sideSpeed = 0;
        }
        ++leftMissileNext;
    }
    ++leftMissilePhase;
    MoveLeftMissiles();
    leftMissileTrigger = 0;
    if (leftMissileNext > kShotCount) leftMissileNext = 1;
    if (leftMissilePhase > 2) leftMissilePhase = 0;
}

// Every right-missile launch plays its sound.
void FireRightMissiles() {
    if (rightMissileTrigger == 1 && rightMissilePhase > 1) {
        TShot& shot = rightMissiles[rightMissileNext - 1];
        if (shot.free == 1) {
            PlaySound(vos);
            shot.x = game.shipX + 15;
            shot.y = game.shipY + 10;
            shot.free = 0;
            shot.sideSpeed = 0;
        }
        ++rightMissileNext;
    }
    ++rightMissilePhase;
    MoveRightMissiles();
    rightMissileTrigger = 0;
    if (rightMissileNext > kShotCount) rightMissileNext = 1;
    if (rightMissilePhase > 2) rightMissilePhase = 0;
}

// A shot whose y is below 30, whether it climbed there or a hit test moved
// it to y = -100, is freed and parked at x = -100 (this also runs on records
// that are already free). A shot in flight climbs 18 a frame as two bolts, 10
// to either side of it and 20 above it.
void MoveCannonShots() {
    for (TShot& shot : cannonShots) {
        if (shot.y < 30) {
            shot.free = 1;
            shot.x = -100;
        }
        if (shot.free == 0) {
            shot.y -= 18;
            DrawSpriteRotated(ImageList2, 0, shot.x - 10, shot.y - 20, 4, 20, 0, 255);
            DrawSpriteRotated(ImageList2, 0, shot.x + 10, shot.y - 20, 4, 20, 0, 255);
        }
    }
}

// A missile swerves left for six frames by 5, 10 ... 30 pixels (105 in all),
// drawn turned by -70, then climbs straight up at 18 a frame. The missile
// ready under the ship is drawn at shipX - 18, three pixels further out than
// the launch point at shipX - 15: a quirk of the original, kept.
void MoveLeftMissiles() {
    if (game.shipLife > 10 && game.level > 2)
        DrawSpriteRotated(ImageList2, 1, game.shipX - 18, game.shipY + 10, 15, 24, 0, 255);
    for (TShot& shot : leftMissiles) {
        if (shot.y < 30) {
            shot.free = 1;
            shot.x = -100;
        }
        if (shot.free == 0) {
            if (shot.sideSpeed < 30) {
                shot.sideSpeed += 5;
                shot.x -= shot.sideSpeed;
                shot.angle = -70;
            } else {
                shot.angle = 0;
                shot.y -= 18;
            }
            DrawSpriteRotated(ImageList2, 1, shot.x, shot.y, 15, 24, shot.angle, 255);
        }
    }
}

// The right missile is the left one mirrored, its ready missile at
// shipX + 15.
void MoveRightMissiles() {
    if (game.shipLife > 10 && game.level > 2)
        DrawSpriteRotated(ImageList2, 1, game.shipX + 15, game.shipY + 10, 15, 24, 0, 255);
    for (TShot& shot : rightMissiles) {
        if (shot.y < 30) {
            shot.free = 1;
            shot.x = -100;
        }
        if (shot.free == 0) {
            if (shot.sideSpeed < 30) {
                shot.sideSpeed += 5;
                shot.x += shot.sideSpeed;
                shot.angle = 70;
            } else {
                shot.angle = 0;
                shot.y -= 18;
            }
            DrawSpriteRotated(ImageList2, 1, shot.x, shot.y, 15, 24, shot.angle, 255);
        }
    }
}
