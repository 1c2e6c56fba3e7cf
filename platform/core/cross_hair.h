// SPDX-License-Identifier: GPL-3.0-or-later
// Where the mouse pointer shows as the cross-hair: over the display surface
// (the play area) while the game asks for it. Over the frame picture around
// the play area, and whenever the game asks for none, the pointer is hidden.
#pragma once

namespace platform {

class CrossHair {
   public:
    // The game's SetCursor: the cross-hair or none.
    void Want(bool cross) { wanted_ = cross; }
    bool Wanted() const { return wanted_; }
    // The display surface on the 640 x 480 screen.
    void SetArea(int left, int top, int width, int height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }
    // The pointer over the window, in screen coordinates, or off it.
    void PointerAt(int x, int y) {
        onWindow_ = true;
        x_ = x;
        y_ = y;
    }
    void PointerGone() { onWindow_ = false; }

    bool Shown() const {
        return wanted_ && onWindow_ && x_ >= left_ && y_ >= top_ && x_ < left_ + width_ &&
               y_ < top_ + height_;
    }

   private:
    bool wanted_ = false;
    bool onWindow_ = false;
    int x_ = 0, y_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace platform
