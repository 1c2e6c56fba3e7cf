// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the SDL back-end: the 640 x 480 screen drawn straight into the
// window's own picture (SDL's window surface, which the X server is sent
// through shared memory), scaled up by the largest whole number that fits
// (or fitted to the window by the platform's rule, the fraction filtered),
// centred, black around it. No 3D drawing is involved, which on a desktop
// without a graphics card (or under Xvfb) is the cheapest way to a window:
// a software OpenGL path spends twenty times more on the same picture.
//
// Only the bands of rows that changed since the last picture are converted
// and sent; during play the gate and the frame around it stay as they were.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/picture_fit.h"

namespace platform::sdl {

class WindowScaler {
   public:
    // Takes the window's picture. False when the window has none or none of
    // a pixel format drawn here (16 or 32 bits a pixel); the caller then
    // shows the screen through a renderer.
    bool Attach(SDL_Window* window);
    void Detach();
    bool Attached() const { return window_ != nullptr; }

    // The next Show draws the whole window again (a new size, an expose).
    void Invalidate() { whole_ = true; }
    // How the screen is widened, in full screen or in a window; drawn anew
    // at the next Show.
    void SetMode(ScaleMode mode, bool fullScreen) {
        mode_ = mode;
        fullScreen_ = fullScreen;
        surface_ = nullptr;
    }
    // Draws the 640 x 480 RGB565 screen and sends what changed.
    void Show(const uint16_t* screen);

    // A window position as a screen position (outside 0..639, 0..479 over
    // the black border).
    void ToScreen(int windowX, int windowY, int& screenX, int& screenY) const;

   private:
    bool Fetch();
    void DrawRows(const uint16_t* screen, int firstRow, int endRow, int firstColumn, int endColumn);
    void DrawFitted(const uint16_t* screen, int firstRow, int endRow, SDL_Rect& sent);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    ScaleMode mode_ = ScaleMode::Automatic;
    bool fullScreen_ = false;
    PictureFit fit_;  // the picture's place and size in the window
    std::vector<FitTap> columnTaps_, rowTaps_;
    std::vector<Uint32> widened_;  // screen rows filtered to the shown width
    int scale_ = 1;
    int left_ = 0;  // where the screen's top-left pixel lands in the window
    int top_ = 0;
    bool whole_ = true;
    std::vector<Uint32> colours_;  // window pixel of each RGB565 value
    std::vector<uint16_t> shown_;  // the screen as last sent
    std::vector<SDL_Rect> rects_;
};

}  // namespace platform::sdl
