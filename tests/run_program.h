// Runs the real program headless with a replay script and reads its state
// dump back, one parsed JSON object per frame (frame 0 first).
#pragma once

#include <string>
#include <vector>

#include "json.h"

struct ProgramRun {
    int status = -1;
    std::string errors;        // what the program wrote to standard error
    std::vector<Json> frames;  // frames[F] is the dump after the F-th frame call
};

// `script` is the text of the --input file; `extra` are further options.
ProgramRun RunProgram(const std::string& script, long frames, const std::string& extra = "");

// The replay script of a game that the test player (--steer) plays for `frames` frames
// with the options `extra` (such as --level and --seed): play is confirmed in
// frame 20, the level starts in frame 21.
std::string BotScript(long frames, const std::string& extra);

// The path of a new file in the test's scratch folder.
std::string ScratchPath(const std::string& name);
