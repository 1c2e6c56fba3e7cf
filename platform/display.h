// SPDX-License-Identifier: GPL-3.0-or-later
// Display services: the 16-bit back buffer (the play area), the frame picture
// around it, text and presentation.
#pragma once

#include <cstdint>

// Colours are 0xRRGGBB; the back buffer keeps them as RGB565.
using Colour = uint32_t;

// Called by FormCreate, RunMenu and StartLevel. Places the play area on the
// 640 x 480 screen; a new size recreates the back buffer, black.
void SetPlayArea(int left, int top, int width, int height);

// Called by DXTimerTimer. True once the display has started (after start-up).
bool CanDraw();

// Called at the end of every drawn frame. Copies the back buffer to the screen
// at the play area and shows it.
void FlipFrame();

// Called by RunIntro. Fills the back buffer with one colour.
void FillScreen(Colour colour);

// Called by the status display. Draws text with its top-left corner at (x, y),
// transparent background, size in points at 96 dots per inch. The text is
// UTF-8.
void DrawText(int x, int y, const char* text, int size, Colour colour);

// Called by the status display. Draws the text as DrawText does, in `first`
// at (x, y) and then in `second` at (x + dx, y + dy), the second over the
// first (a shadowed text), in one pass.
void DrawTextTwice(int x, int y, const char* text, int size, Colour first, int dx, int dy,
                   Colour second);

// Called by the asset catalogue at start-up with the characters of the game's
// texts and each size they are drawn in: their glyphs are rendered now, so
// that the first frame that draws them renders none.
void PrepareText(const char* characters, int size);

// Called by RunMenu and StartLevel. Takes up every picture loaded since the
// last call (see LoadSpritePicture).
void RestoreDisplay();

// Called by the asset catalogue at start-up: the window icon (BMP bytes).
void SetWindowIcon(const unsigned char* bmp, unsigned long size);

// Mouse pointer over the display surface.
enum class Cursor { None, Cross };

// Called by RunMenu and the mode toggle. Hides the pointer or shows the
// cross-hair over the display surface.
void SetCursor(Cursor cursor);
