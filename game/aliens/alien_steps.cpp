// SPDX-License-Identifier: GPL-3.0-or-later
// The alien's shot and its death explosion.
#include "game/aliens/alien_steps.h"

#include "game/assets/catalogue.h"
#include "game/assets/slots.h"
#include "game/player/player.h"
#include "game/state/state.h"
#include "platform/platform.h"

// The launch does not look at `dying`: an alien exploding in its band still
// lets its shot go. The shot falls straight down at twice the alien's speed,
// spinning. Anywhere within 35 of the ship, even while it bursts, it hits the
// ship and is sent out of play (y = 600). Between 400 and 450 it stops and
// bursts at the gate for fifteen frames; the gate pays 5 once, on the frame
// that shows the burst's fourth picture, so a ship that reaches the burst by
// then shields the gate. An alien has one shot: it fires again only after
// the shot has burst, left play or hit the ship.
void RunAlienShot(TAlien& alien, int32_t low, int32_t high) {
    if (low < alien.y && alien.y < high && alien.shotReady) {
        PlaySound(voskary);
        alien.shotX = alien.x;
        alien.shotY = alien.y;
        alien.shotReady = 0;
        alien.shotFlying = 1;
    }
    if (!alien.shotFlying) return;
    if (!alien.shotBurst) {
        alien.shotY += 2 * alien.speed;
        DrawSpriteRotated(ImageList, slotAlienShot, alien.shotX, alien.shotY, 12, 12,
                          2 * game.spinAngle, 255);
    }
    if (game.shipX - 35 < alien.shotX && alien.shotX < game.shipX + 35 &&
        game.shipY - 35 < alien.shotY && alien.shotY < game.shipY + 35) {
        game.shipHit = true;
        alien.shotY = 600;
    }
    if (400 < alien.shotY && alien.shotY < 450) {
        alien.shotBurst = 1;
        DrawExplosion(alien.shotExplosionFrame, alien.shotX, alien.shotY);
        ++alien.shotExplosionFrame;
        if (alien.shotExplosionFrame == 5) {
            game.gateHitFlash = 200;
            game.gateStrength -= 5;
        }
    }
    if (alien.shotExplosionFrame > 15 || alien.shotY > 500) {
        alien.shotBurst = 0;
        alien.shotExplosionFrame = 1;
        alien.shotFlying = 0;
        alien.shotReady = 1;
    }
}

// The alien is not drawn while it explodes, but the caller's movement still
// applies, so the explosion drifts with it. It is parked in the frame that
// shows the fifteenth picture.
void RunAlienExplosion(TAlien& alien) {
    if (!alien.dying) return;
    DrawExplosion(alien.explosionFrame, alien.x, alien.y);
    ++alien.explosionFrame;
    if (alien.explosionFrame > 15) {
        alien.explosionFrame = 1;
        alien.dying = 0;
        alien.y = 500;
    }
}

void TakeHitsWithFlash(TAlien& t, int32_t shotKill, int32_t gunKill, int32_t gunPush) {
    if (ShotHitTest(t.x, t.y, t.width, t.height) && !t.dying) {
        t.life -= hitDamage;
        if (t.life <= shotKill)
            t.dying = 1;
        else
            t.hitFlash = 1;
    }
    if (GunHitTest(t.x, t.y, t.width, t.height) && !t.dying) {
        t.y -= gunPush;
        t.life -= hitDamage;
        if (t.life <= gunKill)
            t.dying = 1;
        else
            t.hitFlash = 1;
    }
}
