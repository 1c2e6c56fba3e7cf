// Inside the platform: the state that the services share for the whole run
// (options, back-end, glyph source, back buffer, screen picture, sprite
// lists, keys, music requests, cross-hair, the input states of the frame)
// and the message of the last failed call.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cross_hair.h"
#include "platform/core/devices.h"
#include "platform/core/latch.h"
#include "platform/core/music_requests.h"
#include "platform/core/pacer.h"
#include "platform/core/raster.h"
#include "platform/formats/pictures.h"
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
};

struct Core {
    Options options;
    Backend* backend = nullptr;
    GlyphSource* glyphs = nullptr;
    bool windowOpen = false;      // a real window exists (message boxes possible)
    bool displayStarted = false;  // drawing does nothing before start-up has run
    bool closeRequested = false;

    Surface565 backBuffer;  // the play area
    Surface565 screen;      // 640 x 480 as shown: frame picture plus play area
    Surface565 framePicture;
    int areaLeft = 0, areaTop = 0;
    int timerInterval = 1000;
    FramePacer pacer;
    double lastLook = 0;  // the loop's last look at the clock

    KeyLatch keys;
    MusicRequests music;
    CrossHair crossHair;
    int crossHairShown = -1;  // as the back-end was last told: 1 shown, 0 hidden

    std::vector<SpriteSlot> lists[2];

    long frame = 0;       // calls of the frame procedure so far
    int reseedCount = 0;  // level starts so far, for --seed
};

extern Core core;

// Input states for the frame being run, set by the event loop just before it
// calls the frame procedure (from the devices or the replay script);
// UpdateInput takes them up.
extern unsigned sampledInput;

// Sets the message that LastError() returns.
void SetLastError(const std::string& message);

}  // namespace platform
