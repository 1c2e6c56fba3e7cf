// SPDX-License-Identifier: GPL-3.0-or-later
// How many busy late-level frames a second the game runs headless, with
// rendering and texts: three full waves, five rocks, every shot pool full, a
// bomb with its blast disc, explosions and the status texts. The same busy
// game, saved once, is put back before every frame, so every frame does the
// same work.
// Then the worst frame of the game: the same leftovers during the level-12
// boss fight, with all eight boss shots, its beam, a reaction's explosions
// and its bomb bursting at the gate.
// The two take turns in 15 rounds, on one core; each figure is the median of
// the rounds' processor time of the thread a frame, and the slowest frame in
// processor time (a frame preempted by the rest of the machine is not
// slower for it).
//
//   obrana_bench [FRAMES]   (of each kind; default 20000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "game/aliens/aliens.h"
#include "game/assets/catalogue.h"
#include "game/bosses/bosses.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/state/save_game.h"
#include "game/state/state.h"
#include "game/weapons/weapons.h"
#include "platform/core/platform.h"
#include "platform/core/practice.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

// Level 10 in full swing, after its level start has loaded the pictures.
void MakeBusy() {
    for (int n = 0; n < kWaveSize; ++n) {
        TAlien* kinds[] = {&wave1Aliens[n], &wave2Aliens[n], &wave3Aliens[n]};
        for (int k = 0; k < 3; ++k) {
            TAlien& a = *kinds[k];
            a.x = 40 + 90 * n + 10 * k;
            a.y = 40 + 60 * k + 20 * n;
            a.step = n % 2 ? -10 : 10;
            a.life = a.fullLife = 150;
            a.alpha = 200;
            a.dying = n == 4;  // one exploding alien per kind
            a.explosionFrame = static_cast<uint8_t>(3 + 4 * k);
            a.shotFlying = 1;
            a.shotReady = 0;
            a.shotX = a.x;
            a.shotY = n == 3 ? 420 : a.y + 80;  // one shot per kind bursting at the gate
            a.shotBurst = n == 3;
            a.shotExplosionFrame = static_cast<uint8_t>(n == 3 ? 7 : 1);
        }
        TAlien& r = rocks[n];
        r.x = 60 + 80 * n;
        r.y = 20 + 70 * n;
        r.dying = n == 2;
        r.explosionFrame = 8;
    }
    for (Launcher* l : {&cannon, &leftMissile, &rightMissile})
        for (int i = 0; i < kShotCount; ++i) {
            l->shots[i].free = 0;
            l->shots[i].x = 20 + 30 * i;
            l->shots[i].y = 460 - 25 * i;
            l->shots[i].sideSpeed = 30;
        }
    game.attackTime = 1500;
    game.bombs = 4;
    game.bombFlying = true;
    game.bombBlast = 19;  // the disc is drawn; the blast does not yet destroy
    bombSlots[3].x = 200;
    bombSlots[3].y = 250;
    bombSlots[3].step = -10;
    game.fireCycle = 4;  // the flame shows this frame
    game.gateHitFlash = 200;
    game.bannerImage = 5;
    game.bannerAlpha = 100;
    game.bannerAlphaStep = 5;
}

// The level-12 boss in the middle of its fight over those leftovers: all
// eight shots out, a style-2 reaction drawing its four explosions, its bomb
// bursting at the gate, and the ship in the beam's band while it shows.
void MakeBossFight() {
    MakeBusy();
    game.attackTime = 0;
    bossX = 250;
    bossY = 150;
    bossArrived = 1;
    bossHealth = 200;
    bossReacting = 1;
    bossHitStyle = 2;
    bossHitFrame = 3;
    bossFlamePhase = 1;
    bossBombReady = 0;
    bossBombFalling = 1;
    bossBombExploding = 1;
    bossBombX = 180;
    bossBombY = 420;
    bossBombFrame = 7;
    for (int i = 0; i < kBossShotCount; ++i) bossShots[i] = {120 + 30 * i, 60 + 40 * i, 1, 0};
    game.shipX = 300;
    game.shipY = 390;
}

// One kind of frame: the saved game it starts from, and what was measured.
struct Kind {
    const char* what = "";
    std::vector<unsigned char> saved;
    std::vector<double> rounds;  // seconds a frame, one figure a round
    double slowest = 0;
    long frames = 0;
};

// Runs `frames` frames of the kind, each from the same saved game; adds the
// round's processor time a frame.
void Round(Kind& k, long frames) {
    std::string error;
    SetInputForTests(inFire);
    double seconds = 0;
    for (long f = 0; f < frames; ++f) {
        if (!LoadGame(k.saved.data(), k.saved.size(), error)) {
            std::fprintf(stderr, "obrana_bench: %s\n", error.c_str());
            std::exit(1);
        }
        const double before = bench::ThreadSeconds();
        DXTimerTimer();
        const double took = bench::ThreadSeconds() - before;
        k.slowest = std::max(k.slowest, took);
        seconds += took;
    }
    k.rounds.push_back(seconds / frames);
    k.frames += frames;
}

// Practice over the busy game: the memory of the minute of frames kept for
// going back, what keeping a frame costs (the frame's SaveGame image), and
// what a step back costs (its image put back and the frame run again).
void MeasurePractice(long frames) {
    GameHandlers h{};
    h.frame = DXTimerTimer;
    h.saveGame = SaveGameInto;
    h.loadGame = LoadGame;
    // Frames are kept as in a window, where Backspace can go back.
    platform::core.run.options.headless = false;
    platform::StartPractice(h);
    platform::core.run.options.headless = true;
    const std::vector<unsigned char> busy = SaveGame();
    size_t memory = 0;
    for (const platform::KeptFrame& k : platform::core.practice.kept)
        memory += k.image.capacity() + sizeof k;
    std::printf(
        "obrana_bench: a minute of frames kept for rewinding (%zu frames, images of %zu "
        "bytes): %.1f MB\n",
        platform::kFramesKept, busy.size(), memory / 1048576.0);
    double keeping = 0, back = 0;
    std::string error;
    for (long f = 1; f <= frames; ++f) {
        LoadGame(busy.data(), busy.size(), error);
        double before = bench::ThreadSeconds();
        platform::KeepFrame(h, f, inFire);
        keeping += (bench::ThreadSeconds() - before);
        platform::core.run.frame = f;
        DXTimerTimer();
        platform::KeptFrameDone();
        if (f % 2 == 0) {
            // One step back: the kept frame f - 1 put back and run again.
            before = bench::ThreadSeconds();
            platform::RewindBy(h, 1);
            back += (bench::ThreadSeconds() - before);
        }
    }
    std::printf("obrana_bench: keeping a frame for rewinding: %.4f ms; a step back: %.3f ms\n",
                1000 * keeping / frames, 1000 * back / (frames / 2));
    // The viewer's seek at its longest: a keyframe put back and the frames
    // up to the one before the frame sought run unseen (the last is shown).
    double seek = 0, slowest = 0;
    const int seeks = 20;
    for (int n = 0; n < seeks; ++n) {
        const double before = bench::ThreadSeconds();
        LoadGame(busy.data(), busy.size(), error);
        for (long f = 1; f < platform::kKeyframeEvery; ++f) DXTimerTimer();
        const double took = (bench::ThreadSeconds() - before);
        seek += took;
        if (took > slowest) slowest = took;
    }
    std::printf(
        "obrana_bench: a seek of the viewer (a keyframe and %ld busy frames): %.1f ms, "
        "slowest %.1f ms\n",
        platform::kKeyframeEvery - 1, 1000 * seek / seeks, 1000 * slowest);
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
    bench::PinToOneCore("obrana_bench");
    Options options;
    options.dataDir = OBRANA_BENCH_DATA;
    if (!StartPlatformForTests(RegisterAssets, options)) {
        std::fprintf(stderr, "obrana_bench: %s\n", LastError().c_str());
        return 1;
    }
    InitGame();
    InitWeapons();
    game.introActive = false;
    game.level = 10;
    game.attackTime = 5000;
    SetFirstLevel(10);
    DXTimerTimer();  // the level start: pictures, formations, the script
    MakeBusy();
    Kind kinds[2];
    kinds[0].what = "busy late-level frames";
    kinds[0].saved = SaveGame();
    kinds[1].what = "level-12 boss frames";

    game.level = 12;
    game.attackTime = 5000;
    DXTimerTimer();  // level 12's start: the boss's size from its picture
    MakeBossFight();
    kinds[1].saved = SaveGame();

    // The kinds take turns round by round, so that what else the machine
    // does weighs on both alike; the saved games carry their level's pictures.
    constexpr int kRounds = 15;
    const long perRound = std::max(1L, frames / kRounds);
    for (Kind& k : kinds) Round(k, std::max(1L, perRound / 10));  // warm up
    for (Kind& k : kinds) k.rounds.clear(), k.slowest = 0, k.frames = 0;
    for (int r = 0; r < kRounds; ++r)
        for (Kind& k : kinds) Round(k, perRound);
    for (const Kind& k : kinds) {
        const double each = bench::Median(k.rounds);
        std::printf(
            "obrana_bench: %ld %s in %d rounds: %.0f frames a second, %.1f us each (median of "
            "the rounds), slowest %.1f us\n",
            k.frames, k.what, kRounds, 1 / each, 1e6 * each, 1e6 * k.slowest);
    }
    MeasurePractice(frames / 4);
    return 0;
}
