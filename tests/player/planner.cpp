// SPDX-License-Identifier: GPL-3.0-or-later
// The test player's foreseeing way (--plan). A plan is a place to fly to,
// with the fire held and perhaps a bomb dropped at once; each candidate plan
// is played ahead on the game itself for a second or two through the game's
// own frame procedure, the game is put back from its saved image after each,
// and the plan whose game fares best is followed until the next choice.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "aim.h"
#include "game/aliens/aliens.h"
#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game/state/save_game.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"
#include "player.h"

PlannerSettings plannerSettings;

namespace {

// Where a plan takes the ship, found again in every frame: a fixed place,
// under the attacker due at the gate first, or beside the boss.
enum class Aim { Place, Attacker, AttackerOrShot, Boss };

struct Plan {
    Aim aim;
    int x, y;   // the place; for Boss, x is the distance beside the boss
    bool bomb;  // ask for a bomb in the plan's first frame
    bool operator==(const Plan&) const = default;
};

// The keys that take the ship towards the plan's place. Fire is always held:
// the gun costs nothing, and an empty weapon recovers fastest (5 a frame).
unsigned Steer(const Plan& plan, bool first) {
    int x = plan.x;
    if (plan.aim == Aim::Attacker) x = ColumnDueFirst(false);
    if (plan.aim == Aim::AttackerOrShot) x = ColumnDueFirst(true);
    if (plan.aim == Aim::Boss) x = bossX + plan.x;
    unsigned states = KeysToward(x, plan.y);
    if (plan.bomb && first) states |= inBomb;
    return states;
}

// The strength left in the attackers on the screen.
long AttackerLife() {
    long sum = 0;
    ForEachAttacker([&sum](const TAlien& a) {
        if (InPlay(a)) sum += a.life;
    });
    return sum;
}

// What will still strike the gate after the plan's end: each alien shot that
// falls or bursts short of its strike; on levels 1 to 6 each attacker that
// has come down far enough to fire (at half); on levels 7 to 12, where an
// alien costs the gate 5 in every frame it spends just above it, each alien
// by how far down it has come (a dozen strikes at the gate), and each rock.
double GateStrikesToCome() {
    double strikes = 0;
    const bool late = game.level >= 7;
    ForEachAttacker([&strikes](const TAlien& a) {
        if (a.shotFlying && a.shotY < 450 && a.shotExplosionFrame < 5) strikes += 1;
    });
    for (const TAlien& a : rocks)
        if (InPlay(a) && a.y > 200) strikes += 0.5;
    for (const TAlien* wave : {wave1Aliens, wave2Aliens, wave3Aliens})
        for (int i = 0; i < kWaveSize; ++i) {
            const TAlien& a = wave[i];
            if (!InPlay(a) || a.y < 0) continue;
            if (late)
                strikes += 12.0 * std::min(a.y, 400) / 400;
            else if (a.y > 200)
                strikes += 0.5;
        }
    return strikes;
}

// Life as it will stand once a running hit flash has taken its 30.
int LifeAhead() {
    return game.shipLife - (game.shipHit ? 30 : 0);
}

bool BossFight() {
    return (game.level == 6 || game.level == 12) && game.attackTime < 100;
}

// Anything on the screen that could hurt or help: attackers and their shots,
// the boss, the pickups, a bomb of the player's in flight.
bool SomethingAfoot() {
    if (BossFight() || game.bombFlying || game.repairPickupOn || game.bombPickupOn) return true;
    bool afoot = false;
    ForEachAttacker([&afoot](const TAlien& a) { afoot = afoot || InPlay(a) || a.shotFlying; });
    return afoot;
}

// The player's shots in flight that are on their way into a target: below
// it and inside its column. Each is a hit to come beyond the plan's end.
int ShotsOnTarget() {
    int count = 0;
    auto aimedAt = [](const TShot& shot, int x, int y, int width) {
        return !shot.free && shot.y > y && x - width / 2 < shot.x && shot.x < x + width / 2;
    };
    for (const Launcher* launcher : {&cannon, &leftMissile, &rightMissile}) {
        for (const TShot& shot : launcher->shots) {
            if (BossFight() && aimedAt(shot, bossX, bossY, bossWidth)) ++count;
            ForEachAttacker([&](const TAlien& a) {
                if (InPlay(a) && aimedAt(shot, a.x, a.y, a.width)) ++count;
            });
        }
    }
    return count;
}

struct Outcome {
    double score = 0;
    int hits = 0;  // hits taken (each new hit flash)
};

// Plays the plan ahead on the game and weighs the result: a lost level
// outweighs everything, a won one likewise; then life, the gate, the boss's
// strength and the attackers' strength. The caller puts the game back.
Outcome PlayAhead(const Plan& plan, int frames) {
    const int level = game.level, life = LifeAhead(), gate = game.gateStrength;
    const int boss = bossHealth;
    const bool fight = BossFight();
    const bool flameUsed = bossFlameUsed;
    const long attackers = AttackerLife();
    const int bombs = game.bombs;
    Outcome out;
    bool lost = false, won = false;
    for (int i = 0; i < frames; ++i) {
        const bool wasHit = game.shipHit;
        const int timeBefore = game.attackTime;
        SetInputForTests(Steer(plan, i == 0));
        DXTimerTimer();
        if (!wasHit && game.shipHit) ++out.hits;
        if (game.deathCounter < 100 || game.level < level ||
            (game.level == level && game.attackTime == 5000 && timeBefore != 5000)) {
            lost = true;
            break;
        }
        if (game.level > level) {
            won = true;
            break;
        }
    }
    // Life comes back by 1 a frame, the gate only through the repair pickup:
    // with life to spare the ship may stop a shot that would strike the gate,
    // and both get dearer as they run low.
    const double lifeWeight = life > 200 ? 1 : life > 120 ? 3 : 8;
    const double gateWeight = gate > 120 ? 6 : 12;
    out.score = (won ? 1e7 : 0) - (lost ? 1e7 : 0);
    if (!won && !lost) {
        out.score += lifeWeight * (LifeAhead() - life) + gateWeight * (game.gateStrength - gate);
        if (fight) {
            out.score += 15.0 * (boss - bossHealth);
            // A boss bomb still falling will strike the gate unless caught.
            if (bossBombFalling && !bossBombExploding && bossBombY < 400)
                out.score -= gateWeight * 30;
            // Once its flame has run, every reaction lifts the boss further, and
            // a boss held high drops no bombs.
            if (bossFlameUsed && !flameUsed) out.score += 150;
        }
        out.score += 2.0 * static_cast<double>(attackers - AttackerLife());
        out.score -= gateWeight * 5 * GateStrikesToCome();
        // A bomb in stock is worth a formation: kept for many attackers at once.
        out.score += 250.0 * (game.bombs - bombs);
        out.score += 4.0 * ShotsOnTarget();
        out.score -= 2 * out.hits;
    }
    return out;
}

// Plays every plan ahead from the game as it stands, putting the game back
// from its image after each. What the platform collected meanwhile (sounds,
// traced calls) belongs to no frame of the game and is dropped.
std::vector<Outcome> Weigh(const std::vector<Plan>& plans) {
    std::vector<Outcome> outcomes(plans.size());
    const std::vector<unsigned char> now = SaveGame();
    const int horizon = BossFight() ? plannerSettings.horizon + 12 : plannerSettings.horizon;
    std::string error;
    for (size_t i = 0; i < plans.size(); ++i) {
        outcomes[i] = PlayAhead(plans[i], horizon);
        if (!LoadGame(now.data(), now.size(), error)) {
            std::fprintf(stderr, "obrana-player: %s\n", error.c_str());
            std::exit(1);
        }
    }
    TakeSounds();
    TakeTrace();
    return outcomes;
}

int ClampX(int x) {
    return std::clamp(x, 5, 460);
}

// The plans worth trying: the attacker due first, low down or higher up,
// with or without standing in the way of the aliens' shots; places near and
// far to both sides; beside the boss; the pickups; a bomb when one is ready.
std::vector<Plan> Candidates(const Plan& current) {
    std::vector<Plan> plans;
    // Places closer than 8 pixels to one already tried add nothing.
    auto add = [&plans](Aim aim, int x, int y, bool bomb) {
        const Plan p{aim, aim == Aim::Boss ? x : ClampX(x), std::clamp(y, 10, 400), bomb};
        for (const Plan& q : plans)
            if (q.aim == p.aim && std::abs(q.x - p.x) < 8 && q.y == p.y && q.bomb == p.bomb) return;
        plans.push_back(p);
    };
    add(current.aim, current.x, current.y, false);
    const int low = 400;
    for (int y : {low, 330, 260}) {
        add(Aim::Attacker, 0, y, false);
        add(Aim::AttackerOrShot, 0, y, false);
    }
    for (int dx : {0, -24, 24, -60, 60, -120, 120, -200, 200})
        add(Aim::Place, game.shipX + dx, game.shipY, false);
    add(Aim::Place, game.shipX, low, false);
    add(Aim::Place, game.shipX, 300, false);
    if (BossFight()) {
        for (int dx : {-160, -130, -100, -60, -30, 30, 60, 100, 130, 160})
            add(Aim::Boss, dx, low, false);
        add(Aim::Boss, -60, 320, false);
        add(Aim::Boss, 60, 320, false);
    }
    if (game.repairPickupOn) add(Aim::Place, game.repairPickupX, low, false);
    if (game.bombPickupOn) add(Aim::Place, game.bombPickupX, low, false);
    if (game.bombs > 0 && !game.bombFlying && game.attackTime < 5000) {
        add(Aim::Place, game.shipX, low, true);
        if (BossFight()) {
            add(Aim::Boss, -60, low, true);
            add(Aim::Boss, 60, low, true);
        }
    }
    return plans;
}

Plan current{Aim::Attacker, 0, 400, false};
Outcome expected;
int sinceChoice = 1 << 20;
int menuFrames = 0;

}  // namespace

unsigned PlanInput(long) {
    if (game.introActive) return 0;
    // The menu: select play, then confirm, once it has been shown a while.
    if (game.menuActive) {
        ++menuFrames;
        if (menuFrames == 4) return inUp;
        if (menuFrames == 7) return inBomb;
        return 0;
    }
    menuFrames = 0;
    if (game.level == 13) return 0;  // the end screen: nothing left to do
    // With nothing afoot a choice now and then will do.
    const int every = SomethingAfoot() ? plannerSettings.replanEvery : 12;
    if (sinceChoice >= every || expected.hits > 0) {
        const std::vector<Plan> plans = Candidates(current);
        const std::vector<Outcome> outcomes = Weigh(plans);
        size_t best = 0;
        for (size_t i = 1; i < plans.size(); ++i)
            if (outcomes[i].score > outcomes[best].score) best = i;
        current = plans[best];
        expected = outcomes[best];
        sinceChoice = 0;
    }
    const unsigned states = Steer(current, sinceChoice == 0);
    ++sinceChoice;
    return states;
}
