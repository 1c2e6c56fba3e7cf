// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: practice. The game runs back frame by frame (rewind),
// is saved to the quick save and loaded from it, and its recording stays the
// game as it was finally played: a rewind cuts it back, a load puts the
// saved game's recording in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/system.h"

namespace platform {

// The game's frames kept for going back: one more than a rewind goes back
// at most, since the frame landed on is run again to show it.
constexpr size_t kFramesKept = 1201;

// One frame of the game as it stood just before the frame procedure ran,
// with what the frame took: running it again from here gives the same frame,
// picture and all.
struct KeptFrame {
    std::vector<unsigned char> image;  // SaveGame's image
    long frame = 0;                    // the game's frame number
    unsigned input = 0;                // the input states sampled for it
    bool reseeded = false;             // its level start took `seed`
    unsigned seed = 0;
    bool musicRunning = false;
    bool crossHair = false;  // the cross-hair wanted
    size_t recorded = 0;     // the game's recording's length after the frame
    bool redrawn = false;    // its picture covered the whole play area
};

// A replay watched in a window: paused or playing at a speed, the game kept
// every kKeyframeEvery frames so that a seek lands at once.
constexpr long kKeyframeEvery = 100;
// A seek's length: ten seconds of a level (20 frames a second).
constexpr long kSeekFrames = 200;
// The viewer's speeds, in quarters: 1/4, 1/2, 1, 2, 4, 8 and 16 times.
constexpr int kSpeedQuarters[] = {1, 2, 4, 8, 16, 32, 64};
constexpr int kNormalSpeed = 2;

struct Keyframe {
    std::vector<unsigned char> image;  // the game after the frame
    long frame = 0;
    unsigned recordedStates = 0;
    bool musicRunning = false;
    bool crossHair = false;
    size_t recorded = 0;
    // The frame after it drew the whole play area: a seek that runs on from
    // here draws the pictures the replay had.
    bool nextRedrawn = false;
};

struct Viewer {
    bool on = false;       // --input in a window
    bool canSeek = false;  // the script has no practice words
    bool paused = false;
    int stepsAsked = 0;  // right-arrow presses while paused, not yet run
    bool takeOverAsked = false;
    long seekAsked = 0;  // frames forward (below 0: back)
    int speed = kNormalSpeed;
    bool quiet = false;  // a frame run on the way: not shown, not heard
    long lastFrame = 0;  // the replay's last frame, for the progress line
    // The progress line shows while paused, at a speed other than normal, and
    // for a while after each of the viewer's keys (MonotonicMs).
    double progressUntil = 0;
    std::vector<Keyframe> keyframes;  // frames 0, kKeyframeEvery, ..., allocated at the start
    size_t taken = 0;                 // the keyframes taken so far
};

struct Practice {
    std::vector<KeptFrame> kept;  // a ring, allocated once at the start
    size_t newest = 0;            // the ring's last frame
    size_t count = 0;             // frames in the ring
    bool rewindHeld = false;      // Backspace (or the pad's shoulder) held
    bool rewinding = false;       // running back: banner shown, silent
    bool rerun = false;           // a kept frame run again: no sound, nothing recorded
    size_t rerunAt = 0;           // the ring's frame run again
    bool saveAsked = false, loadAsked = false;  // F5, F9 since the last frame
    // The seed the frame in progress took at its level start.
    bool frameReseeded = false;
    unsigned frameSeed = 0;
    // The game's recording from its start, in the script's form: the file
    // of --record holds it after its comment line.
    std::string timeline;
    Viewer viewer;
};

// The game's recording kept (and the ring made) from the start of the run.
void StartPractice(const GameHandlers& h);
// Around the frame procedure of game frame `frame`: the game kept as it stands
// before it, and what the frame recorded after it.
void KeepFrame(const GameHandlers& h, long frame, unsigned input);
void KeptFrameDone();
// The game `back` of its frames back (fewer when fewer are kept), its
// recording cut back with it; the frame landed on is run again, silent, so
// that its picture shows. False when no frame is kept to go back to.
bool RewindBy(const GameHandlers& h, long back);

// The viewer: keys of a replay watched in a window, and what a tick of its
// loop does before the frame (true: the tick is over, no frame runs).
void StartViewer(long lastFrame, bool canSeek);
void ViewerKey(KeyId key);
bool ViewerTick(const GameHandlers& h);
// The frames a due tick runs: more than one at a speed above normal (all
// but the last quiet), and the interval between ticks.
int ViewerFramesPerTick();
double ViewerInterval(double interval);
// After a frame (0: start-up): the game kept when a keyframe is due, the
// progress line.
void ViewerFrameDone(const GameHandlers& h);
// The game put back at the last keyframe before `frame` (the frames after
// it are then run again to reach it), the replay's cursor with it.
void LandBefore(const GameHandlers& h, long frame);
// The player takes over from the replay: from the next frame the devices
// play, and the recording goes on with them.
void TakeOver();

// The quick save: $XDG_STATE_HOME/obrana/quicksave.
std::string QuickSavePath();
// The game as it stands (between frames) written to the quick save, or the
// quick save put back; false with one message naming the file when it
// cannot be, and nothing changed. `said` is the message either way.
bool QuickSave(std::string& said);
bool QuickLoad(const GameHandlers& h, std::string& said);

// The bytes of a quick save file checked and taken apart: the game's frame,
// the recorded input states, its recording, the play area's picture, the
// game's image. False with why it is refused.
struct QuickSaveParts {
    long frame = 0;
    unsigned recordedStates = 0;
    bool musicRunning = false;
    bool crossHair = false;
    std::string timeline;
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    std::vector<unsigned char> image;
};
bool ReadQuickSave(const unsigned char* bytes, size_t size, QuickSaveParts& out, std::string& why);
// The check sum that ends a quick save file: of all the bytes before it.
uint64_t QuickSaveCheckSum(const unsigned char* bytes, size_t size);
// The bytes of a quick save file of those parts, as ReadQuickSave takes them.
void WriteQuickSave(const QuickSaveParts& parts, std::vector<unsigned char>& out);

}  // namespace platform
