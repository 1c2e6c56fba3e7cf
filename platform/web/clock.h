// Inside the browser back-end: when a frame is due. The browser calls back at
// every display refresh; a frame runs once the game's timer interval has
// passed since the previous one was due, one at most per refresh. The time
// that a slow or hidden page loses is dropped: after a stall there is one
// frame, never a burst that catches up.
#pragma once

namespace platform::web {

class FrameClock {
   public:
    // A refresh, `elapsed` ms after the one before. True when a frame is due.
    bool Refresh(double elapsed, double interval) {
        if (interval <= 0) interval = 1;
        owed_ += elapsed;
        const bool due = owed_ >= interval;
        if (due) owed_ -= interval;
        if (owed_ >= interval) owed_ = 0;
        return due;
    }

   private:
    double owed_ = 0;  // time towards the next frame
};

}  // namespace platform::web
