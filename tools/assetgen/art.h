// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game, painted from code. Each function returns the
// finished picture at its natural size (premultiplied, alpha 0 where the
// sprite is see-through).
#pragma once

#include <string>

#include "tools/assetgen/raster.h"

namespace ag::art {

// Backgrounds (opaque).
Image gate(int variant);  // 0 normal, 1 struck (scorched, glowing red), 2 repaired
Image framePicture();     // the fortress walls around the play area, 640 x 482
Image logo();             // title picture, 640 x 480
Image menuBackground();   // the fortress at night, 640 x 480

// The player's ship and its fire.
Image ship(int bank);  // 0 level, -1 banking left, +1 banking right; 70 x 60
Image muzzleFlash();   // 11 x 31
Image cannonShot();    // 12 x 42
Image missile();       // 15 x 24
Image shipFlame();     // 100 x 200, the flame thrower of the late levels
Image bomb();          // 26 x 35

// Effects.
Image explosion(int frame);  // 1..6, 125 x 105
Image hitFlash();            // 74 x 74
Image particle();            // 17 x 47, the ember that the star field lets fall
Image alienShot();           // 12 x 12
Image rock(bool hit);        // 91 x 100

// Aliens: frames 1..4 of the loop, 5 is the hit picture.
Image wasp(int frame);    // kind 1, 84 x 69
Image figure(int frame);  // kind 2
Image drone(int frame);   // kind 3
Image lateWasp();         // late kind 1
Image lateCrab();         // late kind 2
Image lateSpinner();      // late kind 3 (spins in play)

// Bosses: stage 1..4 of damage.
Image mothership(int stage);   // level 6
Image dreadnought(int stage);  // level 12
Image bossOrb(int boss);       // projectile of boss 1 or 2
Image bossFlame();             // level-6 flame jet
Image bossBeam();              // level-12 beam, in the fire colours

// Lettering and gauges.
Image banner(const std::string& word, int w, int h, bool danger);
Image menuEntry(const std::string& word);
Image gauge(int kind);   // 0 life, 1 weapons, 2 gate, 3 boss
Image repairPickup();    // 51 x 46
Image icon();            // 32 x 32 with alpha
Image iconAt(int size);  // the same icon at size x size, for the desktop

}  // namespace ag::art
