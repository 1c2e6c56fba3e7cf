// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks measure with: the processor time of the calling thread
// (time it was preempted by the rest of a busy machine is not counted), on
// the one core the bench is kept to, and the median of rounds.
#pragma once

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Keeps the process on the core it runs on now, so that its caches and the
// core's clock are the same for every round. Prints which.
inline void PinToOneCore(const char* program) {
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    if (cpu >= 0) CPU_SET(cpu, &set);
    if (cpu < 0 || sched_setaffinity(0, sizeof set, &set) != 0)
        std::printf("%s: not pinned to one core, the times may scatter\n", program);
    else
        std::printf("%s: pinned to core %d; times are the thread's processor time\n", program, cpu);
}

// Seconds of processor time this thread has had.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
