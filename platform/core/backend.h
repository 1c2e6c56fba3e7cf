// Inside the platform: what a back-end (a real SDL window, or headless)
// provides to the shared core. The core owns the back buffer, the screen
// picture, the sprite lists, the timer schedule and the replay harness; a
// back-end only shows pictures, makes sounds and reads devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/system.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// An event the back-end delivers to the core, in screen coordinates
// (0..639, 0..479 on the 640 x 480 logical screen).
struct DeviceEvent {
    enum Kind { Quit, Escape, MouseMove, MouseDown, MouseUp, MusicEnded, FocusGained, FocusLost };
    Kind kind;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
};

class Backend {
   public:
    virtual ~Backend() = default;
    // Opens window and devices. Returns false with a message when the display
    // cannot be had (the core prints it and ends with status 1).
    virtual bool Open(const Options& options, std::string& error) = 0;
    virtual void Close() = 0;
    // Shows the 640 x 480 RGB565 screen picture.
    virtual void Present(const uint16_t* screen565) = 0;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<DeviceEvent>& out) = 0;
    // Current device states (keys, joystick, gamepad) as InputState bits.
    virtual unsigned SampleInput() = 0;
    // StopMusic and the end of the tune both deliver MusicEnded through
    // PollEvents (never from another thread into the core).
    // Sleeps until the given time of MonotonicMs(), or until an event arrives.
    virtual void WaitUntil(double ms) = 0;
    virtual double MonotonicMs() = 0;
    // True when ticks may run back to back (headless).
    virtual bool RunsFlatOut() const = 0;

    // The cross-hair (or none) that the game asks for, and the place of the
    // display surface on the screen: the cross-hair shows only over it.
    virtual void SetCursor(bool crossHair) = 0;
    virtual void SetPlayArea(int left, int top, int width, int height) = 0;
    // The window icon, BMP bytes (32-bit with alpha or 24-bit); called before Open.
    virtual void SetIcon(const unsigned char* bmp, size_t size) = 0;
    virtual void ShowError(const std::string& message) = 0;

    // Sounds: slot data registered before Open or after.
    virtual bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error) = 0;
    virtual void PlaySound(int slot) = 0;

    // Music: the path of a file that can be read. OpenMusic returns false
    // with a reason when it is no tune; missing MIDI support is not an error
    // (silent music, one line on standard error).
    virtual bool OpenMusic(const std::string& path, std::string& error) = 0;
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;

    // Key bindings: virtual-key code to input state.
    virtual void BindKey(unsigned state, int virtualKey) = 0;

    // A back-end whose host calls it back at every display refresh (the
    // browser's) runs the event loop itself: it calls `pass` at each refresh,
    // saying whether a frame is due, until pass returns false; then, as its
    // last act, `end`, which closes and deletes it. It returns true (or never
    // returns). The others return false and leave the loop to RunProgram.
    virtual bool DriveFrames(bool (*pass)(bool frameDue), void (*end)()) {
        (void)pass;
        (void)end;
        return false;
    }
};

Backend* CreateHeadlessBackend();
Backend* CreateSdlBackend();
Backend* CreateWebBackend();

}  // namespace platform
