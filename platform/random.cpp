// SPDX-License-Identifier: GPL-3.0-or-later
// The random generator: a 32-bit linear congruential sequence, high bits
// scaled to the range, so that a seed fully decides every draw of a level.
#include "platform/random.h"

#include <chrono>
#include <cstdint>

#include "platform/core/harness.h"
#include "platform/core/platform.h"
#include "platform/core/trace.h"

namespace {
uint32_t randSeed = 0;
}  // namespace

int Random(int n) {
    randSeed = randSeed * 134775813u + 1u;
    int result =
        n <= 0
            ? 0
            : static_cast<int>((static_cast<uint64_t>(randSeed) * static_cast<uint64_t>(n)) >> 32);
    platform::Trace("\"random\",%d,%d", n, result);
    return result;
}

void Randomize() {
    unsigned seed;
    if (!platform::HarnessSeed(seed)) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        seed = static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    platform::HarnessRecordSeed(seed);
    platform::Trace("\"reseed\",%u", seed);
    randSeed = seed;
}

RandomState GetRandomState() {
    return {randSeed, platform::core.run.reseedCount};
}

void SetRandomState(const RandomState& state) {
    randSeed = state.sequence;
    platform::core.run.reseedCount = state.reseeds;
}
