// The frame timer: the interval the event loop waits between frame calls.
#include "platform/timer.h"

#include "platform/harness_hooks.h"
#include "platform/shared.h"
#include "platform/trace.h"

void SetTimerInterval(int milliseconds) {
    platform::Trace("\"timer\",%d", milliseconds);
    platform::core.timerInterval = milliseconds;
}

int CurrentTimerInterval() {
    return platform::core.timerInterval;
}
