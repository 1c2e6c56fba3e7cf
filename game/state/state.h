// The game state: the one set of variables that the whole game shares, alive
// for the whole run. Created zeroed at program start; InitGame gives the
// start values; StartLevel resets the per-level ones (marked "level start").
// The weapon, alien and boss pools live in their own units.
#pragma once

#include <cstdint>

using u8 = uint8_t;
using i32 = int32_t;

// One of the thirty falling star-field particles.
struct TStar {
    i32 x;      // centre x
    i32 y;      // centre y
    u8 width;   // drawn width
    u8 height;  // drawn height
    u8 speed;   // pixels per frame downwards
};

constexpr int kStarCount = 30;

struct GameState {
    // Ship and input.
    bool shipBankLeft;      // drawn banking left; cleared at the top of every game frame
    bool shipBankRight;     // drawn banking right
    bool shipLevel;         // drawn level
    bool firing;            // fire held this frame; DrawShip clears it after the muzzle flashes
    bool shipHit;           // the hit flash runs; survives a level start
    bool weaponOverheat;    // level start: false. Energy ran out; fire refused until above 380
    bool advanceOnTimeout;  // level start: false. The level is won when the countdown hits 0
    i32 shipX;              // ship centre, clamped to 5..460 by DrawShip
    i32 shipY;              // clamped to 10..400
    i32 mouseX;             // last pointer position over the display surface
    i32 mouseY;
    i32 hitFlashSize;  // 0, 15 ... 90 while the hit flash is drawn
    i32 shipLife;      // level start: 255
    i32 weaponEnergy;  // level start: 255; can stand at up to 404
    i32 gateHitFlash;  // level start: 0; struck-gate picture while above 0

    // Intro, countdown and banners.
    i32 introAlpha;
    i32 introAlphaStep;
    i32 gateStrength;     // level start: 255; below 5 the level is lost
    i32 attackTime;       // level start (with a load): 5000; the attack countdown
    i32 pauseFade;        // pause banner alpha and pause-key lock
    i32 bannerAlpha;      // level start: 1 (hidden)
    i32 bannerAlphaStep;  // level start: 5

    // Pickups.
    i32 bombPickupX;    // level start: 200
    i32 bombPickupY;    // never reset at level start
    i32 repairPickupX;  // level start: Random(400) + 50
    i32 repairPickupY;  // level start: -100

    // Counters and small values.
    u8 spinAngle;        // common rotation angle, +2 per completed game frame
    u8 level;            // 1..12; 13 is the end screen
    u8 energyRegen;      // level start: 2
    u8 menuChoice;       // 13 play, 14 quit: the slot of the selected entry
    u8 deathCounter;     // level start: 100 (alive); 1..48 exploding; 49 lost
    u8 bannerImage;      // ImageList2 slot of the centre banner
    u8 fireCycle;        // level start: 0
    u8 bombs;            // level start: 0
    u8 bombBlast;        // phase of the player's bomb blast
    u8 shotSoundDelay;   // frames since the last shot sound, up to 3
    u8 gateRepairFlash;  // level start: 10 (no flash)
    u8 modeToggleDelay;  // keyboard/mouse toggle lock

    // Star field.
    TStar starField[kStarCount];

    // Waves and screen flow.
    bool wave1On;  // level start: false (all four switches)
    bool wave2On;
    bool wave3On;
    bool rocksOn;
    bool introActive;  // level start (with a load): false
    bool menuActive;
    bool menuSetupPending;
    bool paused;  // level start: false
    bool levelLost;
    bool levelLoadPending;  // level start: false after loading
    bool flameShown;
    bool bombRequested;
    bool bombFlying;
    bool bombPickupOn;  // level start: true
    bool repairPickupOn;
    bool mouseMode;
    bool mouseFire;
};

extern GameState game;

// Sets the program-start values, in their order. Called once, by FormCreate.
void InitGame();
