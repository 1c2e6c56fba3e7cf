// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the game's music requests, the same on every
// back-end. PlayMusic starts a request; it ends when StopMusic cuts it short
// or the tune plays to its end, and every request that ends is told to the
// game's notify once, at the next look at the devices (never from inside the
// StopMusic that ended it). A StopMusic with no request running ends nothing.
#pragma once

namespace platform {

class MusicRequests {
   public:
    // A new tune: no request runs, none is owed.
    void Opened() { *this = MusicRequests(); }
    void Play() { running_ = true; }
    // True when a running request was cut short (the device then stops the tune).
    bool Stop() {
        if (!running_) return false;
        running_ = false;
        ++endsOwed_;
        return true;
    }
    // The device says the tune played to its end: true when that ended the
    // running request (told to the game at once, in the order of the events).
    bool TuneEnded() {
        if (!running_) return false;
        running_ = false;
        return true;
    }
    // Whether a request runs (the tune plays unless the run is silent), and
    // that state put back, with none owed, for a game put back.
    bool Running() const { return running_; }
    void Restore(bool running) {
        running_ = running;
        endsOwed_ = 0;
    }
    // The requests that StopMusic ended so far, taken.
    int TakeEnds() {
        const int ends = endsOwed_;
        endsOwed_ = 0;
        return ends;
    }

   private:
    bool running_ = false;
    int endsOwed_ = 0;
};

}  // namespace platform
