// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the devices a back-end (a window on the desktop or a
// page's canvas, or headless) provides to the core, and what it reports back.
// The core owns the back buffer, the screen picture, the sprite lists, the
// timer, the keys and their latch, the music requests and the replay
// harness; a back-end only shows pictures, makes sounds and reads devices.
// The back-ends include this header (and the core's helpers: the
// rasteriser, the effects' voice book, the data folder, the output files,
// the player's folders, the gamepad mappings file) and the file formats, never the core's record or
// the services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/gamepad_mappings.h"
#include "platform/core/keys.h"
#include "platform/core/pads.h"
#include "platform/core/raster.h"
#include "platform/system.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// An event the back-end delivers to the core, in screen coordinates
// (0..639, 0..479 on the 640 x 480 logical screen).
struct DeviceEvent {
    enum Kind {
        Quit,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,       // a key went down (never a repeat): `key`, `alt` with Alt held
        KeyUp,         // and up again
        KeysReleased,  // the keyboard went elsewhere: every key is up
        PadPressed,    // `buttons` (PadButton bits) went down on a controller
        PadRemoved,    // a controller was pulled out
        TuneEnded,     // the tune played to its end
        FocusGained,
        FocusLost,
    };
    Kind kind;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    KeyId key = 0;
    KeyLabel label = 0;  // KeyDown: the key's label on the player's layout; 0: not known
    bool alt = false;
    unsigned buttons = 0;
};

// What a back-end that is driven by its host asks of one pass of the loop:
// the page hidden (no frame), a frame when one is due, or frames back to
// back.
enum class Refresh { Hidden, Paced, FlatOut };

class Backend {
   public:
    virtual ~Backend() = default;
    // Opens window and devices, with the keys the game reads (by id). Returns
    // false when the display cannot be had, with a detail for the core's
    // message or none (the core says why and ends with status 1).
    virtual bool Open(const Options& options, const std::vector<KeyBinding>& keys,
                      std::string& error) = 0;
    virtual void Close() = 0;
    // Shows the 640 x 480 RGB565 screen picture.
    virtual void Present(const uint16_t* screen565) = 0;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<DeviceEvent>& out) = 0;
    // Every controller plugged in (gamepad or joystick), as it is now, while
    // the window has the keyboard; returns how many it filled in.
    virtual int SamplePads(PadReading (&pads)[kMostPads]) = 0;
    // Sleeps until the given time of MonotonicMs(), or until an event arrives.
    virtual void WaitUntil(double ms) = 0;
    virtual double MonotonicMs() = 0;
    // True when ticks may run back to back (headless).
    virtual bool RunsFlatOut() const = 0;

    // Where the pointer is on the screen; false when it is off the window.
    virtual bool PointerAt(int& x, int& y) = 0;
    // The label of a key on the player's layout (keys.h), once Open.
    virtual KeyLabel LabelOfKey(KeyId key) { return UsLabelOfKey(key); }
    // The pointer as the cross-hair, or hidden.
    virtual void ShowCrossHair(bool shown) = 0;
    // The window icon, BMP bytes (32-bit with alpha or 24-bit); called before Open.
    virtual void SetIcon(const unsigned char* bmp, size_t size) = 0;
    virtual void ShowError(const std::string& message) = 0;

    // Sounds: slot data registered before Open or after, each slot's place in
    // the mix before its data (a back-end without a mix of its own ignores it).
    virtual void SetSoundMix(int, float, int) {}
    virtual bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error) = 0;
    virtual void PlaySound(int slot) = 0;

    // Music: the path of a file that can be read. OpenMusic returns false
    // with a reason when it is no tune; missing MIDI support is not an error
    // (silent music, one line on standard error). PlayMusic plays on from
    // where StopMusic left the tune; the end of the tune comes back as
    // TuneEnded through PollEvents (never from another thread into the core).
    virtual bool OpenMusic(const std::string& path, std::string& error) = 0;
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;
    // Holds the sounds and the music where they are while the game stands
    // still in the background, and lets them go on (a back-end without a
    // mix of its own ignores it).
    virtual void PauseAudio(bool paused) { (void)paused; }

    // A file the player keeps from run to run (the quick save) was written
    // whole at `path`. A back-end whose files do not outlast it (the
    // browser's) keeps it where they do, and puts it back at the next start.
    virtual void FileKept(const std::string& path) { (void)path; }

    // A back-end whose host calls it back at every display refresh (the
    // browser's) runs the event loop itself: it calls `pass` at each refresh
    // (saying what the refresh asks for; `ran` tells whether a frame ran)
    // until pass returns false; then, as its last act, `end`, which closes
    // and deletes it. It returns true (or never returns). The others return
    // false and leave the loop to RunProgram.
    virtual bool DriveFrames(bool (*pass)(Refresh refresh, bool& ran), void (*end)()) {
        (void)pass;
        (void)end;
        return false;
    }
};

Backend* CreateHeadlessBackend();
// The window's back-end of the build: SDL's on the desktop, the page's in
// the browser.
Backend* CreateWindowBackend();
// The window wing's settings: the text of the settings file (obrana.ini on
// the desktop), read into the options before the command line goes over
// them. A line that cannot be used keeps its setting's default and adds a
// message naming `name` (what messages call the file) and the line to
// `warnings`, in the file's order. False when the text is no settings file
// at all (binary, JSON, or no line a section or a setting), with a reason
// that goes after the file's name ("is not a settings file: ...").
// The page has none (its options come from its address) and takes nothing.
bool ReadSettingsText(const std::string& name, std::string_view text, Options& options,
                      std::vector<std::string>& warnings, std::string& error);

// One glyph of the game's texts: its advance, and the box of its coverage
// (bytes 0 to 255, `pitch` apart) placed at (left, top) from the pen, whose
// top is the text's top.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int pitch = 0;
    const uint8_t* coverage = nullptr;
};

// The face of the game's texts, glyph by glyph: SDL_ttf on the desktop, the
// glyph table made at build time in the browser.
class GlyphSource {
   public:
    virtual ~GlyphSource() = default;
    // Finds the face. False with a message when there is none.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() = 0;
    // The face at a point size, or null when it cannot be had.
    virtual const void* Face(int size) = 0;
    virtual Glyph GlyphOf(const void* face, uint32_t ch) = 0;
    virtual int Kerning(const void* face, uint32_t left, uint32_t right) = 0;
};
GlyphSource* CreateGlyphSource();

// The file formats of the build's devices (SDL and libpng on the desktop,
// portable readers in the browser). DecodeBmp turns BMP bytes into RGB565,
// each channel cut to its top bits; the game's pictures come through
// formats/pictures.h, which checks the header first. CheckWavBytes is true
// when the bytes are a WAV sound the devices can read; every back-end checks
// the built-in sounds with it, whether or not an audio device is open.
// WritePng writes a 640 x 480 RGB565 picture. Each returns false with a
// reason.
bool DecodeBmp(const unsigned char* bytes, size_t size, Surface565& out, std::string& error);
bool CheckWavBytes(const unsigned char* wav, size_t size, std::string& error);
bool WritePng(const std::string& path, const Surface565& picture, std::string& error);

}  // namespace platform
