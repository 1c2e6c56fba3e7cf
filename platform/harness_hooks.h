// SPDX-License-Identifier: GPL-3.0-or-later
// What the harness (the state dump) and the unit tests read of the platform
// and set in it. The game proper never includes this header.
#pragma once

#include <string>

#include "platform/core/output_file.h"  // the state dump's file, written with every write checked
#include "platform/system.h"

// True when --trace asked for every platform call of each frame.
bool Tracing();

// The trace of platform calls made since the last call, as a JSON array body
// (without brackets), and the sounds started, likewise. Empty when nothing
// happened; calls are only collected with --trace.
std::string TakeTrace();
std::string TakeSounds();

// A real number as JSON writes it, the trace's and the dump's alike: the
// shortest text that reads back as the same double ("0.5", "1e-05"), "0" for
// one that is not finite. Returns the end of the text (not terminated).
constexpr int kJsonNumberSize = 32;
char* WriteJsonNumber(double value, char (&text)[kJsonNumberSize]);

// The frame timer's interval and the place of the play area on the screen.
int CurrentTimerInterval();
void CurrentPlayArea(int& left, int& top, int& width, int& height);

// For the unit tests: starts the platform headless with the built-in assets,
// the display started and a 640 x 480 play area, without an event loop; a
// second call starts it again from nothing.
bool StartPlatformForTests(bool (*registerAssets)(), const Options& options = Options());

// For the unit tests: the input states that the next UpdateInput reads.
void SetInputForTests(unsigned states);

// For the test player: a source that is asked for the input states of frame
// F (the F-th call of the frame procedure) instead of the devices or the
// replay script; null gives the input back to them. The recorder records
// what the source gives as it records a person's input; what the source
// does while it decides (it may play ahead on the game and put it back) is
// not recorded.
using InputSource = unsigned (*)(long frame);
void SetInputSource(InputSource source);
