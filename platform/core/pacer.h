// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: when a frame is due, on the desktop and on the page
// alike. The loop looks at the clock (the desktop whenever it wakes, the page
// at every display refresh); a frame runs once the game's timer interval has
// passed since the previous one was due, one at most per look. The time lost
// to a stall (a slow machine, a hidden page) is dropped: after it there is
// one frame, never a burst that catches up.
#pragma once

namespace platform {

class FramePacer {
   public:
    // A look at the clock, `elapsed` ms after the one before. True when a
    // frame is due.
    bool Refresh(double elapsed, double interval) {
        if (interval <= 0) interval = 1;
        owed_ += elapsed;
        const bool due = owed_ >= interval;
        if (due) owed_ -= interval;
        if (owed_ >= interval) owed_ = 0;
        return due;
    }
    // How long after the last look the next frame falls due.
    double Remaining(double interval) const { return interval > owed_ ? interval - owed_ : 0; }
    void Reset() { owed_ = 0; }

   private:
    double owed_ = 0;  // time towards the next frame
};

}  // namespace platform
