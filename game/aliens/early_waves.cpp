// SPDX-License-Identifier: GPL-3.0-or-later
// The three alien waves of levels 1 to 6. Their bodies never harm the gate:
// each alien drops one shot while it crosses its band above the gate, and the
// shot's burst costs the gate. An alien that touches the ship dies with it.
#include "game/aliens/alien_steps.h"
#include "game/aliens/aliens.h"
#include "game/assets/slots.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// Draws an alien of the kind whose four pictures start at `firstSlot`, and
// moves its animation on, only while it is on the screen (-10 ..475).
void DrawAnimated(TAlien& alien, int firstSlot) {
    if (alien.y > 475 || alien.y < -10) return;
    DrawSpriteRotated(ImageList, firstSlot + alien.step - 1, alien.x, alien.y, alien.width,
                      alien.height, alien.angle, 255, alien.centreX, alien.centreY);
    ++alien.step;
    if (alien.step > 4) alien.step = 1;
}

bool AllParked(const TAlien* aliens) {
    for (int n = 0; n < kWaveSize; ++n)
        if (aliens[n].y <= 475) return false;
    return true;
}

// The y of kind-2 aliens 1..5 for each formation pattern 1..4: a slant led
// by alien 1, a slant led by alien 5, an arrow led by the middle, a V led by
// the outer aliens. x keeps the columns of the level start.
// clang-format off
constexpr int32_t kWave2Rows[4][kWaveSize] = {
    {-100, -130, -160, -190, -210},
    {-210, -190, -160, -130, -100},
    {-130,  -90,  -50,  -90, -130},
    { -70, -110, -150, -110,  -70},
};
// clang-format on

// The x of kind-3 aliens 1..5 when the formation enters from the left
// (wave3Side 2 before it comes, 1 while it flies right) or from the right.
constexpr int32_t kWave3FromLeft[kWaveSize] = {-40, -140, -240, -340, -440};
constexpr int32_t kWave3FromRight[kWaveSize] = {500, 600, 700, 800, 900};

void ComeBackWave2() {
    if (!AllParked(wave2Aliens) || !game.wave2On) return;
    for (int n = 0; n < kWaveSize; ++n) {
        wave2Aliens[n].y = kWave2Rows[wave2Pattern - 1][n];
        wave2Aliens[n].life = wave2Aliens[n].fullLife;
    }
}

void PlaceWave3(const int32_t* xs, uint8_t side) {
    for (int n = 0; n < kWaveSize; ++n) {
        wave3Aliens[n].x = xs[n];
        wave3Aliens[n].y = 100;
        wave3Aliens[n].life = wave3Aliens[n].fullLife;
    }
    wave3Side = side;
}

// The sides alternate. Placing the formation on the left brings it to
// y = 100, so at most one of the two branches applies.
void ComeBackWave3() {
    if (!AllParked(wave3Aliens) || !game.wave3On) return;
    if (wave3Side == 2) PlaceWave3(kWave3FromLeft, 1);
    if (wave3Side == 1 && AllParked(wave3Aliens)) PlaceWave3(kWave3FromRight, 2);
}

void MoveWave2(TAlien& alien) {
    if (alien.y < 480) alien.y += alien.speed;
}

// Kind 3 flies in sideways at y = 100 to the column x = 200 (every entry
// point is a multiple of its speed away from it), then drops down it.
void MoveWave3(TAlien& alien) {
    if (alien.y < 480 && wave3Side == 1) {
        if (alien.x < 200) alien.x += alien.speed;
        if (alien.x >= 200) alien.y += alien.speed;
    }
    if (alien.y < 480 && wave3Side == 2) {
        if (alien.x > 200) alien.x -= alien.speed;
        if (alien.x <= 200) alien.y += alien.speed;
    }
}

// What sets kinds 2 and 3 apart; they otherwise run alike.
struct FormationKind {
    TAlien* aliens;
    void (*draw)(uint8_t index);
    int32_t bandLow, bandHigh;  // shot launch band, exclusive
    ImageSlot hitSlot;          // shown at once when a shot hits
    void (*move)(TAlien& alien);
    void (*comeBack)();
};

// Every shot hit and gun hit counts; either kills at 5 or below. The
// formation check runs after each alien, so a formation that comes back in
// the middle of the frame has its later aliens updated at their new places.
void RunFormationWave(const FormationKind& kind) {
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien& a = kind.aliens[n];
        if (!a.dying) kind.draw(static_cast<uint8_t>(n + 1));
        if (ShipTouchTest(a.x, a.y, a.width, a.height)) {
            game.shipHit = true;
            a.dying = 1;
        }
        if (game.bombBlast > 20 && a.y > 10) a.dying = 1;
        RunAlienShot(a, kind.bandLow, kind.bandHigh);
        RunAlienExplosion(a);
        if (ShotHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            DrawSpriteRotated(ImageList, kind.hitSlot, a.x, a.y, a.width, a.height, a.angle, 255,
                              a.centreX, a.centreY);
            a.life -= hitDamage;
            if (a.life <= 5) a.dying = 1;
        }
        if (GunHitTest(a.x, a.y, a.width, a.height) && !a.dying) {
            a.life -= hitDamage;
            if (a.life <= 5) a.dying = 1;
        }
        kind.move(a);
        kind.comeBack();
    }
}

}  // namespace

// Kind 1 comes down alien by alien. A hit that does not kill shows the hit
// picture on the next frame and turns the alien by 5 (10 on, 5 back); the
// turn decays by 5 a frame and the alien hovers until it is straight again.
// A shot hit kills at 2 or below, a gun hit at 5 or below, and the gun pushes
// the alien up 2. A parked alien re-enters alone, up to 499 above the top.
void RunWave1() {
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien& a = wave1Aliens[n];
        if (!a.dying) DrawWave1Alien(static_cast<uint8_t>(n + 1));
        if (a.hitFlash && !a.dying) {
            a.hitFlash = 0;
            DrawSpriteRotated(ImageList, slotWave1Hit, a.x, a.y, a.width, a.height, a.angle, 255,
                              a.centreX, a.centreY);
            a.angle = static_cast<uint8_t>(a.angle + 10);
        }
        if (a.angle > 0) a.angle = static_cast<uint8_t>(a.angle - 5);
        if (ShipTouchTest(a.x, a.y, a.width, a.height)) {
            game.shipHit = true;
            a.dying = 1;
        }
        if (game.bombBlast > 20 && a.y > 10) a.dying = 1;
        RunAlienShot(a, 300, 400);
        RunAlienExplosion(a);
        TakeHitsWithFlash(a, 2, 5, 2);
        if (a.angle == 0 && a.y < 480) a.y += a.speed;
        if (a.y > 475 && game.wave1On) {
            a.y = -Random(500);
            a.life = a.fullLife;
            a.angle = 0;
        }
    }
}

// Kind 2 comes straight down as a formation in one of four shapes: the
// shape current in the frame in which the last of the five is gone. The
// shape moves on every frame, whether the formation may come back or not.
void RunWave2() {
    RunFormationWave(
        {wave2Aliens, DrawWave2Alien, 320, 400, slotWave2Hit, MoveWave2, ComeBackWave2});
    ++wave2Pattern;
    if (wave2Pattern > 4) wave2Pattern = 1;
}

// Kind 3 flies in as a formation from the right, then from the left, in turn.
void RunWave3() {
    RunFormationWave(
        {wave3Aliens, DrawWave3Alien, 350, 450, slotWave3Hit, MoveWave3, ComeBackWave3});
}

void DrawWave1Alien(uint8_t index) {
    DrawAnimated(wave1Aliens[index - 1], slotWave1);
}

void DrawWave2Alien(uint8_t index) {
    DrawAnimated(wave2Aliens[index - 1], slotWave2);
}

void DrawWave3Alien(uint8_t index) {
    DrawAnimated(wave3Aliens[index - 1], slotWave3);
}
