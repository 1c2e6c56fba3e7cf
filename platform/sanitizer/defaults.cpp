// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled into every program of the sanitizer build: the leak checker's
// suppressions (tests/lsan.supp, read when CMake configures) and the
// undefined-behaviour checker's options, so that a run outside ctest needs no
// LSAN_OPTIONS or UBSAN_OPTIONS of its own. Options given in the environment
// still apply on top.

extern "C" const char* __lsan_default_suppressions() {
    return
#include "lsan_suppressions.inc"
        "";
}

// The suppressed leaks are known: no table of them after every run.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
