// SPDX-License-Identifier: GPL-3.0-or-later
// The frame timer: the interval the event loop waits between frame calls.
#include "platform/timer.h"

#include "platform/core/platform.h"
#include "platform/core/trace.h"
#include "platform/harness_hooks.h"

void SetTimerInterval(int milliseconds) {
    platform::Trace("\"timer\",%d", milliseconds);
    platform::core.run.timerInterval = milliseconds;
}

int CurrentTimerInterval() {
    return platform::core.run.timerInterval;
}
