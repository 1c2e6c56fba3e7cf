// SPDX-License-Identifier: GPL-3.0-or-later
// The three alien waves of levels 7 to 12. Their bodies attack the gate: an
// alien in the band just above it explodes there, costing the gate on every
// frame it spends in the band, so a late alien leaves play only by dying.
// Touching the ship kills none of them. One picture per kind, no animation.
#include "game/aliens/alien_steps.h"
#include "game/aliens/aliens.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// Inside 400 < y < 450 the alien is set dying and the gate pays 5, in every
// frame, dying already or not.
void GateBandTest(TAlien& alien) {
    if (400 < alien.y && alien.y < 450) {
        alien.dying = 1;
        game.gateHitFlash = 250;
        game.gateStrength -= 5;
    }
}

void DrawLateAlien(const TAlien& alien, int slot, int angle, int alpha) {
    if (alien.y > 475 || alien.y < -10) return;
    DrawSpriteRotated(ImageList, slot, alien.x, alien.y, alien.width, alien.height, angle, alpha,
                      alien.centreX, alien.centreY);
}

bool AllParked(const TAlien* aliens) {
    for (int n = 0; n < kWaveSize; ++n)
        if (aliens[n].y <= 475) return false;
    return true;
}

// Kinds 2 and 3 come down the middle in a file, 50 apart, fanning out
// alternately right and left.
constexpr int32_t kFileY[kWaveSize] = {-100, -150, -200, -250, -300};
constexpr int32_t kWave2Steps[kWaveSize] = {10, -10, 10, -10, 10};
constexpr int32_t kWave3Steps[kWaveSize] = {5, -5, 5, -5, 5};

// Kind 2 zigzags 10 a frame between x = 5 and x = 450.
void MoveLateWave2(TAlien& alien) {
    alien.y += alien.speed;
    alien.x += alien.step;
    if (alien.x < 5) alien.step = 10;
    if (alien.x > 450) alien.step = -10;
}

// Kind 3 drops a fixed 5 a frame, crosses to the right fast (25 a frame,
// dropping 5 more at the left edge) and returns slowly (15 a frame, rising 2
// at the right edge).
void MoveLateWave3(TAlien& alien) {
    alien.y += 5;
    alien.x += alien.step;
    if (alien.x < 5) {
        alien.step = 25;
        alien.y += 5;
    }
    if (alien.x > 450) {
        alien.step = -15;
        alien.y -= 2;
    }
}

// What sets kinds 2 and 3 apart; they otherwise run alike.
struct LateKind {
    TAlien* aliens;
    void (*draw)(uint8_t index);
    void (*move)(TAlien& alien);
    const int32_t* steps;     // sideways motion of aliens 1..5 when the file enters
    const bool* switchOn;     // game.wave2On or game.wave3On
    int32_t fullLife, speed;  // given below the bottom, before any of them is seen
};

// A touch costs the alien whatever hitDamage holds, the damage of the last
// hit reported anywhere. Shot and gun hits kill at 5 or below; a shot hit
// shows kind 2's hit picture at once for both kinds.
void RunLateFormationWave(const LateKind& kind) {
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien& a = kind.aliens[n];
        if (!a.dying) kind.draw(static_cast<uint8_t>(n + 1));
        if (ShipTouchTest(a.x, a.y, a.width, a.height)) {
            game.shipHit = true;
            a.life -= hitDamage;
        }
        if (game.bombBlast > 20 && a.y > 10) a.dying = 1;
        RunAlienShot(a, 320, 400);
        RunAlienExplosion(a);
        if (ShotHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            DrawSpriteRotated(ImageList, slotWave2Hit, a.x, a.y, a.width, a.height, a.angle, 255,
                              a.centreX, a.centreY);
            a.life -= hitDamage;
            if (a.life <= 5) a.dying = 1;
        }
        GateBandTest(a);
        if (GunHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            a.life -= hitDamage;
            if (a.life <= 5) a.dying = 1;
        }
        if (a.y < 480) kind.move(a);
        if (a.y > 480) {
            a.fullLife = kind.fullLife;
            a.speed = kind.speed;
        }
        if (AllParked(kind.aliens) && *kind.switchOn) {
            for (int k = 0; k < kWaveSize; ++k) {
                TAlien& b = kind.aliens[k];
                b.x = 200;
                b.y = kFileY[k];
                b.step = kind.steps[k];
                b.life = b.fullLife;
            }
        }
    }
}

}  // namespace

// Kind 1 keeps its column from the level start and comes straight down,
// fading as shots and touches wear it down (the gun does not fade it); at
// alpha 0 or below it is invisible yet still in play. It dies below 2.
void RunLateWave1() {
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien& a = wave1Aliens[n];
        if (!a.dying) DrawLateWave1Alien(static_cast<uint8_t>(n + 1));
        if (game.bombBlast > 20 && a.y > 10) a.dying = 1;
        RunAlienShot(a, 300, 400);
        RunAlienExplosion(a);
        if (ShipTouchTest(a.x, a.y, a.width, a.height)) {
            a.life -= hitDamage;
            a.alpha -= hitDamage;
            game.shipHit = true;
        }
        if (ShotHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            a.life -= hitDamage;
            a.alpha -= hitDamage;
            if (a.life < 2) a.dying = 1;
        }
        if (GunHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            a.life -= hitDamage;
            if (a.life < 2) a.dying = 1;
        }
        GateBandTest(a);
        if (a.y < 480) a.y += a.speed;
        if (a.y > 475 && game.wave1On) {
            a.y = -(300 + Random(300));
            a.fullLife = 150;
            a.life = a.fullLife;
            a.angle = 0;
            a.speed = 3;
            a.alpha = 255;
        }
    }
}

void RunLateWave2() {
    RunLateFormationWave(
        {wave2Aliens, DrawLateWave2Alien, MoveLateWave2, kWave2Steps, &game.wave2On, 25, 6});
}

void RunLateWave3() {
    RunLateFormationWave(
        {wave3Aliens, DrawLateWave3Alien, MoveLateWave3, kWave3Steps, &game.wave3On, 100, 3});
}

void DrawLateWave1Alien(uint8_t index) {
    const TAlien& a = wave1Aliens[index - 1];
    DrawLateAlien(a, slotLateWave1, a.angle, a.alpha);
}

void DrawLateWave2Alien(uint8_t index) {
    const TAlien& a = wave2Aliens[index - 1];
    DrawLateAlien(a, slotLateWave2, a.angle, 255);
}

// Kind 3 spins at four times the common angle.
void DrawLateWave3Alien(uint8_t index) {
    DrawLateAlien(wave3Aliens[index - 1], slotLateWave3, 4 * game.spinAngle, 255);
}
