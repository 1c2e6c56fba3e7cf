// obrana-player: plays the game headless by itself and writes the game it
// played as a replay script, with the final state it reached.
//
//   obrana-player --out FILE [--final FILE] [--until N] [--horizon N] [obrana options]
//
// It runs the real program's start-up and frame procedure; only the input
// states of each frame come from the player instead of the devices. With the
// same --seed (and --level), `obrana --headless --input FILE --frames F`
// plays the same game again. The game ends 30 frames after level N (--until,
// 12 by default) is won; after level 12, 30 frames after the end screen has
// led back to the menu. --frames gives up after so many frames.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/assets/catalogue.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/state.h"
#include "planner.h"
#include "platform/core/harness.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

std::string scriptPath, finalPath;
int untilLevel = 12;
std::vector<std::string> scriptLines;
unsigned lastStates = 0;
long frameNumber = 0;
long wonFrame = 0;  // the frame in which the last level to play was won
Options playOptions;

// After the last level is won, the game plays on this long: into the next
// level, or from the end screen's return into the menu.
constexpr long kAfterWin = 30;

// The game so far as a replay script; rewritten now and then during the game,
// so that a game given up on can still be looked at.
bool WriteScript() {
    FILE* out = std::fopen(scriptPath.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "obrana-player: cannot write %s\n", scriptPath.c_str());
        return false;
    }
    std::fprintf(out, "# A game played by obrana-player (tests/player).\n");
    std::fprintf(out, "# run: --frames %ld", frameNumber);
    if (playOptions.haveSeed) std::fprintf(out, " --seed %lld", playOptions.seed);
    if (playOptions.startLevel) std::fprintf(out, " --level %d", playOptions.startLevel);
    std::fprintf(out, "\n# won: frame %ld\n", wonFrame);
    for (const std::string& line : scriptLines) std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
    return true;
}

void PlayerFrame() {
    ++frameNumber;
    const unsigned states = DecideInput(frameNumber);
    if (states != lastStates) {
        scriptLines.push_back(platform::HoldLine(frameNumber, states));
        lastStates = states;
    }
    SetInputForTests(states);
    DXTimerTimer();
    if (!wonFrame && game.level > untilLevel && !game.menuActive) wonFrame = frameNumber;
    // The end screen returns to the menu in the 151st frame after the win.
    const long end = wonFrame + (untilLevel == 12 ? 151 : 0) + kAfterWin;
    if (wonFrame && frameNumber == end) CloseMainWindow();
    if (frameNumber % 1000 == 0) WriteScript();
    if (frameNumber % 500 == 0) {
        std::fprintf(stderr, "frame %ld: level %d, countdown %d, life %d, gate %d\n", frameNumber,
                     game.level, game.attackTime, game.shipLife, game.gateStrength);
    }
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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            scriptPath = argv[++i];
        } else if (arg == "--final" && hasValue) {
            finalPath = argv[++i];
        } else if (arg == "--until" && hasValue && TakeNumber(argv[i + 1], untilLevel)) {
            ++i;
        } else if (arg == "--horizon" && hasValue &&
                   TakeNumber(argv[i + 1], plannerSettings.horizon)) {
            ++i;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (scriptPath.empty()) {
        std::fprintf(stderr, "obrana-player: --out FILE is needed\n");
        return 2;
    }
    Options& options = playOptions;
    int status = ReadOptions(static_cast<int>(rest.size()), rest.data(), options);
    if (status < 0) status = LoadReplayScript(options);
    if (status >= 0) return status;
    options.headless = true;
    SetFirstLevel(options.startLevel);
    GameHandlers handlers = MainWindowHandlers();
    handlers.frame = PlayerFrame;
    status = RunProgram(options, RegisterAssets, handlers);
    if (status != 0) return status;

    if (!WriteScript()) return 1;
    if (!finalPath.empty()) {
        FILE* f = std::fopen(finalPath.c_str(), "w");
        if (!f) return 1;
        std::fprintf(f, "%s}\n", StateJson(frameNumber).c_str());
        std::fclose(f);
    }
    std::fprintf(stderr, "%s: %ld frames, %s\n", scriptPath.c_str(), frameNumber,
                 wonFrame ? "won" : "not won");
    return wonFrame ? 0 : 3;
}
