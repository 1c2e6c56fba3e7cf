// SPDX-License-Identifier: GPL-3.0-or-later
// How long the frames that load pictures or draw texts for the first time
// take, headless with rendering: the intro, the menu set-up, the first level
// start from the menu, the first frames of play, a level start into the late
// levels and back, and a level start from the menu again after Escape. Each
// kind of frame is timed by itself, with the slowest of it, in one process
// started as the game starts (start-up first, then frame after frame), on one
// core. Start-up is wall time (it reads files); the frames are the thread's
// processor time, so that a frame preempted by the rest of the machine does
// not look slow.
//
//   obrana_bench_start [PLAY_FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "game/assets/catalogue.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of the thread's processor time since `start` (of ThreadSeconds).
double CpuMsSince(double start) {
    return 1000 * (bench::ThreadSeconds() - start);
}

struct Kind {
    std::string what;
    std::vector<double> ms;
};

std::vector<Kind> kinds;

// One frame call, timed under the kind of frame it is.
void Frame(const std::string& what) {
    const double start = bench::ThreadSeconds();
    DXTimerTimer();
    const double took = CpuMsSince(start);
    for (Kind& k : kinds)
        if (k.what == what) {
            k.ms.push_back(took);
            return;
        }
    kinds.push_back({what, {took}});
}

// Frames of play after a level start; the first ones draw the texts of the
// level for the first time.
void Play(long frames) {
    SetInputForTests(inFire | inLeft);
    Frame("first play frame after a level start");
    for (long f = 1; f < frames; ++f) Frame("play frames");
    SetInputForTests(0);
}

// The menu, confirmed: play starts.
void ConfirmMenu() {
    Frame("menu frames");
    SetInputForTests(inBomb);
    Frame("menu frames");
    SetInputForTests(0);
}

void LevelStartWithLoad(int level) {
    game.level = level;
    game.levelLoadPending = true;
    game.attackTime = 5000;
}

}  // namespace

int main(int argc, char** argv) {
    const long playFrames = argc > 1 ? std::atol(argv[1]) : 200;
    bench::PinToOneCore("obrana_bench_start");
    Options options;
    options.dataDir = OBRANA_BENCH_DATA;
    const auto startUp = Clock::now();
    if (!StartPlatformForTests(RegisterAssets, options)) {
        std::fprintf(stderr, "obrana_bench_start: %s\n", LastError().c_str());
        return 1;
    }
    FormCreate();
    RestoreDisplay();  // the display starts: the logo is taken up
    const double startUpMs = MsSince(startUp);

    while (game.introActive) Frame("intro frames");
    Frame("menu set-up frame");
    ConfirmMenu();
    Frame("level start from the menu (level 1)");
    Play(playFrames);
    LevelStartWithLoad(7);
    Frame("level start into levels 7 to 12");
    Play(playFrames);
    LevelStartWithLoad(6);
    Frame("level start back to levels 1 to 6");
    Play(playFrames);
    FormKeyDown(kKeyEscape);
    Frame("menu frames");
    ConfirmMenu();
    Frame("level start from the menu again");
    Play(playFrames);

    std::printf("obrana_bench_start: start-up (before the first frame) %.3f ms\n", startUpMs);
    for (Kind& k : kinds) {
        std::vector<double> sorted = k.ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("obrana_bench_start: %-40s %4zu frames, median %.3f ms, slowest %.3f ms\n",
                    k.what.c_str(), sorted.size(), sorted[sorted.size() / 2], sorted.back());
        if (k.ms.size() > 1 && k.ms.size() <= 16) {
            std::printf("obrana_bench_start:   in order:");
            for (double ms : k.ms) std::printf(" %.3f", ms);
            std::printf("\n");
        }
    }
    return 0;
}
