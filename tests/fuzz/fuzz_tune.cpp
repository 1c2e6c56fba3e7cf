// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the tune check: any bytes get a verdict; a tune that passes has
// tracks and a length within what the game plays.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/formats/tune_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TuneFacts facts;
    std::string error;
    if (!platform::CheckTune(data, size, facts, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (facts.tracks < 1 || !(facts.seconds >= 0) || facts.seconds > platform::kLongestTuneSeconds)
        std::abort();
    return 0;
}
