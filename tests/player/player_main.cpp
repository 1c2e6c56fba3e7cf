// SPDX-License-Identifier: GPL-3.0-or-later
// obrana-player: the real program, headless, whose input states come from a
// player that looks at the game each frame instead of from the devices. The
// program's recorder writes the game it plays as it writes a person's, with
// its first level and its seeds, so that `obrana --input FILE` alone plays
// the same game again.
//
//   obrana-player [--plan | --steer] [--until N] [--horizon N] [--final FILE]
//                 --record FILE [obrana options]
//
// --plan (the default) foresees by playing candidate plans ahead; --steer
// steers under the attacker due first (quick; the end-to-end tests play whole
// levels with it). With a goal (--until N; --plan aims at 12 by default,
// --until 0 sets none) the game ends 30 frames after level N is won; after
// level 12, 30 frames after the end screen has led back to the menu, and the
// exit status is 3 when --frames gave up before that. The recording ends with comment lines that
// give the number of frames to replay and the frame in which the goal was reached.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/assets/catalogue.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/state.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"
#include "player.h"

namespace {

int untilLevel = 0;  // 0: no goal
long lastFrame = 0;
long wonFrame = 0;  // the frame in which the goal level was won
bool dumping = false;

// After the goal level is won, the game plays on this long: into the next
// level, or from the end screen's return into the menu.
constexpr long kAfterWin = 30;

void AfterFrame(long frame) {
    if (dumping) WriteStateDump(frame);
    lastFrame = frame;
    if (frame == 0 || !untilLevel) return;
    if (!wonFrame && game.level > untilLevel && !game.menuActive) wonFrame = frame;
    // The end screen returns to the menu in the 151st frame after the win.
    const long end = wonFrame + (untilLevel == 12 ? 151 : 0) + kAfterWin;
    if (wonFrame && frame == end) CloseMainWindow();
    if (frame % 500 == 0)
        std::fprintf(stderr, "frame %ld: level %d, countdown %d, life %d, gate %d\n", frame,
                     game.level, game.attackTime, game.shipLife, game.gateStrength);
}

bool TakeNumber(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The player's own options; the rest are the program's.
    std::vector<char*> rest{argv[0]};
    std::string finalPath;
    InputSource source = PlanInput;
    bool goalGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--plan") {
            source = PlanInput;
        } else if (arg == "--steer") {
            source = SteerInput;
        } else if (arg == "--final" && hasValue) {
            finalPath = argv[++i];
        } else if (arg == "--until" && hasValue && TakeNumber(argv[i + 1], untilLevel)) {
            goalGiven = true;
            ++i;
        } else if (arg == "--horizon" && hasValue &&
                   TakeNumber(argv[i + 1], plannerSettings.horizon)) {
            ++i;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!goalGiven && source == PlanInput) untilLevel = 12;
    Options options;
    int status = ReadOptions(static_cast<int>(rest.size()), rest.data(), options);
    if (status < 0) status = LoadReplayScript(options);
    if (status >= 0) return status;
    if (options.recordFile.empty()) {
        std::fprintf(stderr, "obrana-player: --record FILE is needed\n");
        return 2;
    }
    options.headless = true;
    std::string error;
    if (!options.dumpStateFile.empty() &&
        !OpenStateDump(options.dumpStateFile, options.dumpFrom, error)) {
        std::fprintf(stderr, "obrana-player: %s\n", error.c_str());
        return 1;
    }
    dumping = !options.dumpStateFile.empty();
    SetFirstLevel(options.startLevel);
    SetInputSource(source);
    GameHandlers handlers = MainWindowHandlers();
    handlers.afterFrame = AfterFrame;
    status = RunProgram(options, RegisterAssets, handlers);
    if (!CloseStateDump() && status == 0) status = 1;
    if (status != 0) return status;

    FILE* script = std::fopen(options.recordFile.c_str(), "a");
    if (!script) {
        std::fprintf(stderr, "obrana-player: cannot add to %s\n", options.recordFile.c_str());
        return 1;
    }
    std::fprintf(script, "# run: --frames %ld\n", lastFrame);
    if (untilLevel) std::fprintf(script, "# won: frame %ld\n", wonFrame);
    std::fclose(script);
    if (!finalPath.empty()) {
        FILE* f = std::fopen(finalPath.c_str(), "w");
        if (!f) return 1;
        std::fprintf(f, "%s\n", StateObject(lastFrame).c_str());
        std::fclose(f);
    }
    if (!untilLevel) return 0;
    std::fprintf(stderr, "%s: %ld frames, %s\n", options.recordFile.c_str(), lastFrame,
                 wonFrame ? "won" : "not won");
    return wonFrame ? 0 : 3;
}
