// Inside the platform: the command line's words alone, before any file is
// looked at (the option fuzzer drives this).
#pragma once

#include "platform/system.h"

// Parses argv into options. Answers --help and --version itself. Returns -1
// to go on, otherwise the exit status to end with (2 for a refusal).
int ParseArguments(int argc, char** argv, Options& options);
