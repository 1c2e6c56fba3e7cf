// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: options, the main window's handlers, and the event loop.
#include <cstdio>

#include "game/assets/catalogue.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/save_game.h"
#include "game/state/state.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    Options options;
    int status = ReadOptions(argc, argv, options);
    if (status < 0) status = LoadReplayScript(options);
    if (status >= 0) return status;
    std::string error;
    if (!options.dumpStateFile.empty() &&
        !OpenStateDump(options.dumpStateFile, options.dumpFrom, error)) {
        std::fprintf(stderr, "obrana: %s; give --dump-state a file in a folder you can write to\n",
                     error.c_str());
        return 1;
    }
    SetFirstLevel(options.startLevel);
    GameHandlers handlers = MainWindowHandlers();
    if (!options.dumpStateFile.empty()) handlers.afterFrame = WriteStateDump;
    // Rewinding and the quick save keep the whole game as SaveGame's image.
    handlers.saveGame = SaveGameInto;
    handlers.loadGame = LoadGame;
    handlers.currentLevel = [] { return static_cast<int>(game.level); };
    status = RunProgram(options, RegisterAssets, handlers);
    // A dump that cannot be completed makes a run that ended well fail.
    if (!CloseStateDump() && status == 0) status = 1;
    return status;
}
