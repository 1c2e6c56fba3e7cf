// A player for the end-to-end tests: the real program, headless, whose input
// comes from a bot that looks at the game each frame instead of from a
// script. It writes what it held as a replay script, so that the real
// program replays the same game with --input and the same --seed.
//
//   obrana_replay_bot SCRIPT [obrana options...]
//
// The bot confirms the menu in frame 20, then holds fire throughout, sits at
// the bottom of its range and steers under the attacker nearest the gate; on
// levels 7 to 12 it fetches the bomb pickup and drops a bomb when the lower
// half of the play area is crowded.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/aliens/aliens.h"
#include "game/assets/catalogue.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/state.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

FILE* script = nullptr;
long frame = 0;
unsigned held = 0;

bool InPlay(const TAlien& a) {
    return !a.dying && -10 < a.y && a.y < 400;
}

// The attacker due at the gate first among those the gun can still reach.
const TAlien* Target() {
    const TAlien* best = nullptr;
    int bestDue = 0;
    for (const TAlien* list : {rocks, wave1Aliens, wave2Aliens, wave3Aliens})
        for (int n = 0; n < 5; ++n) {
            const TAlien& a = list[n];
            if (!InPlay(a) || a.y >= game.shipY) continue;
            const int due = (400 - a.y) / (a.speed > 0 ? a.speed : 1);
            if (!best || due < bestDue) {
                best = &a;
                bestDue = due;
            }
        }
    return best;
}

int Crowd() {
    int count = 0;
    for (const TAlien* list : {rocks, wave1Aliens, wave2Aliens, wave3Aliens})
        for (int n = 0; n < 5; ++n)
            if (InPlay(list[n]) && list[n].y > 200) ++count;
    return count;
}

unsigned Decide() {
    if (frame == 20) return inBomb;  // play, in the menu
    if (frame < 21 || game.menuActive || game.attackTime >= 5000) return 0;
    unsigned states = inFire;
    int goalX = game.shipX, goalY = 400;
    const bool late = game.level >= 7 && game.level <= 12;
    if (late && game.bombs == 0 && game.bombPickupOn && game.bombPickupY > 0 &&
        game.bombPickupY < 400) {
        goalX = game.bombPickupX;
        goalY = game.bombPickupY;
    } else {
        if (const TAlien* target = Target()) goalX = target->x;
    }
    if (late && game.bombs > 0 && !game.bombFlying && Crowd() >= 3) states |= inBomb;
    if (goalX < game.shipX - 6) states |= inLeft;
    if (goalX > game.shipX + 6) states |= inRight;
    if (goalY < game.shipY - 6) states |= inUp;
    if (goalY > game.shipY + 6) states |= inDown;
    return states;
}

void WriteHold(unsigned states) {
    std::fprintf(script, "%ld hold", frame);
    for (const auto& n : kInputStateNames)
        if (states & n.state) std::fprintf(script, " %s", n.name);
    std::fputc('\n', script);
}

void BotFrame() {
    ++frame;
    const unsigned states = Decide();
    if (states != held) WriteHold(states);
    held = states;
    SetInputForTests(states);
    DXTimerTimer();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: obrana_replay_bot SCRIPT [obrana options...]\n");
        return 2;
    }
    script = std::fopen(argv[1], "w");
    if (!script) {
        std::fprintf(stderr, "obrana_replay_bot: %s: cannot write the script\n", argv[1]);
        return 1;
    }
    std::vector<char*> args = {argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    Options options;
    int status = ReadOptions(static_cast<int>(args.size()), args.data(), options);
    if (status < 0) status = LoadReplayScript(options);
    if (status >= 0) return status;
    std::string error;
    if (!options.dumpStateFile.empty() && !OpenStateDump(options.dumpStateFile, error)) {
        std::fprintf(stderr, "obrana_replay_bot: %s\n", error.c_str());
        return 1;
    }
    SetFirstLevel(options.startLevel);
    GameHandlers handlers = MainWindowHandlers();
    handlers.frame = BotFrame;
    if (!options.dumpStateFile.empty()) handlers.afterFrame = WriteStateDump;
    status = RunProgram(options, RegisterAssets, handlers);
    CloseStateDump();
    std::fclose(script);
    return status;
}
