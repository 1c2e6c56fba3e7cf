// Inside the platform: the state that the services share for the whole run
// (back buffer, screen picture, sprite lists, trace) and the helpers between
// them. Only platform sources include this.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/harness_hooks.h"
#include "platform/raster.h"
#include "platform/system.h"

namespace platform {

// One sprite slot: the picture drawn now, the picture loaded and waiting for
// the next RestoreDisplay, and the colour-key flag.
struct SpriteSlot {
    std::string name;
    Surface565 current;
    Surface565 pending;
    bool hasPending = false;
    bool transparent = false;
};

struct Core {
    Options options;
    Backend* backend = nullptr;
    bool windowOpen = false;      // a real window exists (message boxes possible)
    bool displayStarted = false;  // drawing does nothing before start-up has run
    bool closeRequested = false;

    Surface565 backBuffer;  // the play area
    Surface565 screen;      // 640 x 480 as shown: frame picture plus play area
    Surface565 framePicture;
    int areaLeft = 0, areaTop = 0;
    int timerInterval = 1000;

    std::vector<SpriteSlot> lists[2];

    // Harness bookkeeping.
    long frame = 0;  // calls of the frame procedure so far
    std::string trace;
    std::string sounds;
    int reseedCount = 0;
};

extern Core core;

// Appends one call to the trace when --trace is on, as a JSON array whose
// content is formatted as printf does; text arguments come through
// JsonString. Callers that compute text arguments test Tracing() first.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shortest JSON number that reads back as the same double.
std::string JsonNumber(double value);
// Sets the message that LastError() returns.
void SetLastError(const std::string& message);
// JSON string literal of a UTF-8 text.
std::string JsonString(const std::string& text);

// The file of the data folder that a game name ("back\\vrata1.bmp") names.
std::string ResolveDataPath(const std::string& gameName);

// Decodes BMP bytes or a BMP file into RGB565. Returns false with a reason.
bool DecodeBmp(const unsigned char* bytes, size_t size, Surface565& out, std::string& error);
bool DecodeBmpFile(const std::string& path, Surface565& out, std::string& error);

// Writes a 640 x 480 RGB565 picture as PNG.
bool WritePng(const std::string& path, const Surface565& picture, std::string& error);

// Text rasteriser set-up and shut-down.
bool InitText(std::string& error);
void ShutdownText();

// Puts the frame picture back around the play area (after a new placement).
void RepaintScreen();
// Makes every picture loaded since the last call the one drawn (RestoreDisplay,
// and the start of the display).
void TakeUpLoadedPictures();

// Writes the --screenshot pictures due after frame `f` (0: start-up).
void WriteScreenshots(long f);

// Replay harness: the seed for the next reseed during the current frame, if
// the script or --seed gives one; records it when recording.
bool HarnessSeed(unsigned& seed);
void HarnessRecordSeed(unsigned seed);

}  // namespace platform
