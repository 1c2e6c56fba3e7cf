// SPDX-License-Identifier: GPL-3.0-or-later
// The five falling rocks of every level.
#include "game/aliens/alien_steps.h"
#include "game/aliens/aliens.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

// A rock tumbles about a point near its lower right while the hit tests use
// a box centred on its anchor. A hit that does not kill swaps the picture
// for one frame; a hit that leaves 2 or less kills, and the gun pushes the
// rock up 5. Touching the ship destroys it.
//
// The gate catches a rock below y = 400 with a fresh random bound on every
// frame: below 400 + Random(50) it explodes and the gate pays 5, so most
// rocks burst at the top of the band and one at 449 is never caught. The
// test ignores `dying`, and an exploding rock still falls, so every frame
// of its explosion spent below the bound costs another 5. Parked rocks draw
// the bound too (they lie below every bound). Only rocksOn brings a parked
// rock back, at the top and in a new column.
void RunRocks() {
    for (TAlien& rock : rocks) {
        const bool shown = !rock.dying && -10 < rock.y && rock.y < 480;
        if (shown && !rock.hitFlash)
            DrawSpriteRotated(ImageList, slotRock, rock.x, rock.y, rock.width, rock.height,
                              game.spinAngle, 255, rock.centreX, rock.centreY);
        if (shown && rock.hitFlash) {
            DrawSpriteRotated(ImageList, slotRockHit, rock.x, rock.y, rock.width, rock.height,
                              game.spinAngle, 255, rock.centreX, rock.centreY);
            rock.hitFlash = 0;
        }
        if (ShipTouchTest(rock.x, rock.y, rock.width, rock.height)) {
            game.shipHit = true;
            rock.dying = 1;
        }
        if (game.bombBlast > 20 && rock.y > 10) rock.dying = 1;
        RunAlienExplosion(rock);
        TakeHitsWithFlash(rock, 2, 2, 5);
        if (rock.y < 480) rock.y += rock.speed;
        if (rock.y > 400) {
            const int bound = 400 + Random(50);
            if (rock.y < bound) {
                rock.dying = 1;
                game.gateStrength -= 5;
                if (game.gateHitFlash < 100) game.gateHitFlash = 250;
            }
        }
        if (rock.y > 475 && game.rocksOn) {
            rock.y = -50;
            rock.x = Random(400);
            rock.life = rock.fullLife;
        }
    }
}
