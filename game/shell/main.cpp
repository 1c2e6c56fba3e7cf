// Program entry: options, the main window's handlers, and the event loop.
#include <cstdio>

#include "game/assets/catalogue.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/state.h"
#include "platform/platform.h"

namespace {

// The level that the run's first level start goes to (--level N).
int firstLevel = 0;

// The first level start with a load goes to level N instead of the level in
// play, once. A late level is reached only through level 6 in play, and its
// loads leave most alien slots alone (the late waves still draw the kind-2
// hit picture), so the level 1-6 pictures go in first.
void JumpToFirstLevel() {
    beforeLevelPictures = nullptr;
    game.level = static_cast<u8>(firstLevel);
    if (game.level >= 7) {
        LoadAlienSet4("vr", "ohen");
        LoadAlienSets("vos", "fig", "ta");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = ParseOptions(argc, argv, options);
    if (status >= 0) return status;
    if (!options.dumpStateFile.empty() && !OpenStateDump(options.dumpStateFile)) {
        std::fprintf(stderr, "obrana: %s: cannot write the state dump\n",
                     options.dumpStateFile.c_str());
        return 1;
    }
    firstLevel = options.startLevel;
    if (firstLevel != 0) beforeLevelPictures = JumpToFirstLevel;
    GameHandlers handlers{};
    handlers.formCreate = FormCreate;
    handlers.frame = DXTimerTimer;
    handlers.keyDown = FormKeyDown;
    handlers.mouseMove = move;
    handlers.mouseDown = down;
    handlers.mouseUp = up;
    handlers.musicNotify = notify;
    if (!options.dumpStateFile.empty()) handlers.afterFrame = WriteStateDump;
    status = RunProgram(options, RegisterAssets, handlers);
    CloseStateDump();
    return status;
}
