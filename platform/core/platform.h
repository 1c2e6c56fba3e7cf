// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the one record of the platform's state, which the
// core and the services share, grouped by lifetime.
#pragma once

#include <string>
#include <vector>

#include "platform/core/backdrop.h"
#include "platform/core/cross_hair.h"
#include "platform/core/devices.h"
#include "platform/core/latch.h"
#include "platform/core/music_requests.h"
#include "platform/core/overlay.h"
#include "platform/core/pacer.h"
#include "platform/core/practice.h"
#include "platform/core/raster.h"
#include "platform/formats/pictures.h"
#include "platform/harness_hooks.h"
#include "platform/system.h"

namespace platform {

// One sprite slot: the picture drawn now (null: none), the picture loaded and
// waiting for the next RestoreDisplay, and the colour-key flag. A picture
// loaded from a file is shared with the cache of decoded files.
struct SpriteSlot {
    std::string name;
    Picture current;
    Picture pending;
    bool hasPending = false;
    bool transparent = false;
    // For saved games: the data files of the current and the pending picture
    // ("" for the start-up picture, which `initial` keeps).
    std::string file, pendingFile;
    Picture initial;
};

// The platform's whole state, grouped by how long each part lives. Reset()
// gives a platform as at the program's start (the unit tests start from it
// as often as they like).
struct Platform {
    // The whole run: the options, the devices, the screen, the timer, the
    // keys bound and held, the music requests.
    struct Run {
        Options options;
        std::string dataDir;  // found at the first look for a data file
        Backend* backend = nullptr;
        GlyphSource* glyphs = nullptr;
        bool windowOpen = false;      // a real window exists (message boxes possible)
        bool displayStarted = false;  // drawing does nothing before start-up has run
        bool closeRequested = false;
        bool focused = true;            // the frame timer runs only while the window is active
        GameHandlers drivenHandlers{};  // the handlers of a loop the back-end drives
        // The mouse buttons that went down over the display surface and are
        // still held, one bit each: each one's release goes to the game,
        // wherever it happens.
        unsigned capturedButtons = 0;

        Surface565 backBuffer;  // the play area
        Backdrop backdrop;      // the picture laid over all of it, and what is drawn over that
        Surface565 screen;      // 640 x 480 as shown: frame picture plus play area
        Surface565 framePicture;
        int areaLeft = 0, areaTop = 0;
        int timerInterval = 1000;
        FramePacer pacer;
        double lastLook = 0;  // the loop's last look at the clock

        KeyLatch keys;
        unsigned padPresses = 0;  // the controllers' buttons that went down since the last sample
        bool padLost = false;     // a controller went during play: the game pauses
        MusicRequests music;
        std::string musicFileName;
        CrossHair crossHair;
        Overlay overlay;          // what the platform shows over the picture
        int crossHairShown = -1;  // as the back-end was last told: 1 shown, 0 hidden

        std::vector<SpriteSlot> lists[2];
        // Files that the game draws at one size only, as RequirePictureSize named them.
        struct RequiredSize {
            std::string name;
            int width, height;
        };
        std::vector<RequiredSize> requiredSizes;

        // Where a scripted player gives the frame's input in place of the
        // devices (SetInputSource), or null.
        InputSource inputSource = nullptr;

        long frame = 0;       // the game's frames so far: the last one played
        long framesRun = 0;   // calls of the frame procedure so far (a rewind takes none back)
        int reseedCount = 0;  // level starts so far, for --seed
        std::string lastError;
        bool writeFailed = false;  // a write of the run's output files failed
        std::string writeFailure;  // the first such failure's message
    };
    // The script being read (--input): where it stands, the states it holds,
    // the seed it gives for this frame.
    struct Replay {
        size_t nextEvent = 0;
        bool seedThisFrame = false;
        unsigned seed = 0;
        unsigned heldStates = 0;
    };
    // The script being written (--record): the states written last.
    struct Recording {
        unsigned states = 0;
    };
    // This frame: the input states sampled for it (UpdateInput takes them
    // up), and the calls and sounds traced.
    struct Frame {
        unsigned sampledInput = 0;
        unsigned inputStates = 0;
        std::string trace;
        std::string sounds;
        long tracedFrame = 0;  // the frame whose calls are traced; start-up is frame 0
        // The frame covered the whole play area (filled it, an opaque picture
        // over it, a new size): its picture does not depend on the last one.
        bool pictureRedrawn = false;
    };

    Run run;
    Practice practice;  // the game kept to go back, the quick save asked for
    Replay replay;
    Recording record;
    Frame frame;

    // Closes what the run opened and starts again from nothing.
    void Reset();
};

extern Platform core;

// Sets the message that LastError() returns.
void SetLastError(const std::string& message);

}  // namespace platform
