// Program entry: options, the main window's handlers, and the event loop.
#include <cstdio>

#include "game/assets/catalogue.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/state.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    Options options;
    int status = ParseOptions(argc, argv, options);
    if (status >= 0) return status;
    if (!options.dumpStateFile.empty() && !OpenStateDump(options.dumpStateFile)) {
        std::fprintf(stderr, "obrana: %s: cannot write the state dump\n",
                     options.dumpStateFile.c_str());
        return 1;
    }
    SetFirstLevel(options.startLevel);
    GameHandlers handlers = MainWindowHandlers();
    if (!options.dumpStateFile.empty()) handlers.afterFrame = WriteStateDump;
    status = RunProgram(options, RegisterAssets, handlers);
    CloseStateDump();
    return status;
}
