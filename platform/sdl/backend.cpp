// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL back-end: a real window on the desktop.
//
// The game's 640 x 480 screen is shown full screen by default, scaled up with
// sharp pixels and letterboxed so that its shape is kept; Alt+Enter and F11
// switch to a window and back. The picture goes into the window's own
// surface through our whole-number scaler (scaler.cpp); a renderer is
// used only when SDL_RENDER_DRIVER asks for one or the window has no surface
// we can draw. Keys, joystick and gamepad live in input.cpp, sounds and
// music in audio.cpp.

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/devices.h"
#include "platform/core/window_state.h"
#include "platform/sdl/devices.h"
#include "platform/sdl/scaler.h"
#include "platform/sdl/settings.h"

namespace platform {

namespace sdl {

QuietErrors::QuietErrors() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

QuietErrors::~QuietErrors() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace sdl

namespace {

using sdl::SdlAudio;
using sdl::SdlInput;

constexpr const char* kTitle = "Obrana";

bool IsEnterKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

// The mouse buttons the game's handlers receive; false for the side buttons,
// which mean nothing to it.
bool GameButton(Uint8 sdlButton, MouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

// SDL falls back to a driver that draws nowhere when no desktop can be
// reached. A window nobody sees is no display: such a driver is taken only
// when it was asked for by name (SDL_VIDEODRIVER).
bool OnScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
        return true;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && SDL_strcasestr(asked, driver) != nullptr;
}

// True unless the window is on an X server that no window manager runs on
// (a kiosk, a bare X session, Xvfb). There nobody acts on SDL's request for
// full screen, so the window has to cover the display by itself.
bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

class SdlBackend final : public Backend {
   public:
    SdlBackend()
        : counterStart_(SDL_GetPerformanceCounter()),
          counterFrequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    ~SdlBackend() override { Close(); }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Open(const Options& options, const std::vector<KeyBinding>& keys,
              std::string& error) override;
    void Close() override;
    void Present(const uint16_t* screen565) override;
    void PollEvents(std::vector<DeviceEvent>& out) override;
    KeyLabel LabelOfKey(KeyId key) override {
        return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key));
    }
    int SamplePads(PadReading (&pads)[kMostPads]) override {
        return focus_ ? input_.Sample(pads) : 0;
    }
    void WaitUntil(double ms) override;
    double MonotonicMs() override {
        const Uint64 elapsed = SDL_GetPerformanceCounter() - counterStart_;
        return static_cast<double>(elapsed) * 1000.0 / counterFrequency_;
    }
    bool RunsFlatOut() const override { return false; }

    bool PointerAt(int& x, int& y) override;
    void ShowCrossHair(bool shown) override;
    void SetIcon(const unsigned char* bmp, size_t size) override;
    void ShowError(const std::string& message) override;

    void SetSoundMix(int slot, float level, int copies) override {
        audio_.SetSoundMix(slot, level, copies);
    }
    bool LoadSound(int slot, const unsigned char* wav, size_t size, std::string& error) override {
        return audio_.LoadSound(slot, wav, size, error);
    }
    void PlaySound(int slot) override { audio_.PlaySound(slot); }
    bool OpenMusic(const std::string& path, std::string& error) override {
        return audio_.OpenMusic(path, error);
    }
    void PlayMusic() override { audio_.PlayMusic(); }
    void StopMusic() override { audio_.StopMusic(); }
    void PauseAudio(bool paused) override { audio_.Pause(paused); }

   private:
    bool OpenDisplay(const Options& options);
    void CloseDisplay();
    bool MakeRenderer();
    bool MakeTexture();
    void ApplyIcon();
    void SetFullScreen(bool on);
    void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
    void ShowPicture();
    void ToScreen(int windowX, int windowY, int& x, int& y) const;
    // A mouse event's position on the screen (a renderer has mapped it already).
    void MouseAt(int eventX, int eventY, DeviceEvent& e) const {
        if (scaler_.Attached()) {
            scaler_.ToScreen(eventX, eventY, e.x, e.y);
        } else {
            e.x = eventX;
            e.y = eventY;
        }
    }
    void HandleWindowEvent(const SDL_WindowEvent& event, std::vector<DeviceEvent>& out,
                           bool& quitSent);

    const Uint64 counterStart_;
    const double counterFrequency_;

    bool open_ = false;
    bool videoOpen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    sdl::WindowScaler scaler_;  // the window's own surface, when no renderer is used
    // The screen picture of the last FlipFrame, shown once at the end of the
    // frame however often the frame flipped.
    const uint16_t* screen_ = nullptr;
    bool pictureDue_ = false;
    SDL_Cursor* crossCursor_ = nullptr;
    std::vector<unsigned char> icon_;
    bool fullScreen_ = true;
    bool coversDisplay_ = false;  // full screen made by hand, with no window manager
    ScaleMode scaleMode_ = ScaleMode::Automatic;
    // The window's place and size when it is neither full screen nor
    // maximised, as it comes back from full screen and as it is kept.
    int windowX_ = 0, windowY_ = 0;
    int windowWidth_ = kScreenWidth;
    int windowHeight_ = kScreenHeight;
    bool maximised_ = false;
    std::string stateFile_;  // where the window's state is kept, or ""
    // A new window is taken to be the active one until the desktop says
    // otherwise, as the game's frame timer runs only while it is.
    bool focus_ = true;

    SdlInput input_;
    SdlAudio audio_;
};

bool SdlBackend::Open(const Options& options, const std::vector<KeyBinding>& keys,
                      std::string& error) {
    if (open_) return true;
    if (!OpenDisplay(options)) {
        // The core says why (SDL's last error is often another call's).
        error.clear();
        CloseDisplay();
        return false;
    }
    input_.Open(options);
    if (options.settingsMissing && !options.settingsFile.empty()) {
        // The first start: a settings file to edit, every line at its default.
        std::string names[kInputStateCount], why;
        SdlInput::KeyNames(keys, names);
        if (!WriteSettingsTemplate(options.settingsFile, names, why))
            std::fprintf(stderr, "obrana: %s: %s; the game runs on without it\n",
                         options.settingsFile.c_str(), why.c_str());
    }
    audio_.Open(options);
    open_ = true;
    return true;
}

bool SdlBackend::OpenDisplay(const Options& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's surface goes to the X server as it is, never through a
    // hidden OpenGL texture (which Mesa draws in software without a card).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    {
        sdl::QuietErrors quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    videoOpen_ = true;
    if (!OnScreen()) return false;

    // The window as the player left it, unless the command line or the
    // settings say otherwise; --no-config keeps nothing.
    stateFile_ = options.settingsFile.empty() ? "" : WindowStateFile();
    WindowState saved;
    const bool haveSaved = !stateFile_.empty() && ReadWindowState(stateFile_, saved);
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // As large as fits the desktop in whole steps, so that pixels stay even.
    const int fits = std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
    int scale = options.scale;
    if (scale > fits) {
        std::fprintf(stderr,
                     "obrana: a window %d times 640 x 480 does not fit the display (%d x %d); "
                     "it is %d times as large\n",
                     scale, usable.w, usable.h, fits);
        scale = fits;
    }
    const bool placed = haveSaved && scale <= 0;
    if (placed) {
        windowWidth_ = std::clamp(saved.width, kScreenWidth, std::max(usable.w, kScreenWidth));
        windowHeight_ = std::clamp(saved.height, kScreenHeight, std::max(usable.h, kScreenHeight));
    } else {
        scale = scale <= 0 ? fits : scale;
        windowWidth_ = kScreenWidth * scale;
        windowHeight_ = kScreenHeight * scale;
    }
    // The saved place only where the window's top is on a display.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    for (int d = 0; placed && d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        const SDL_Point top{saved.x + std::min(windowWidth_, 64) / 2, saved.y};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&top, &bounds)) {
            x = saved.x;
            y = saved.y;
            break;
        }
    }
    maximised_ = haveSaved && saved.maximised;

    // Made hidden, so that it appears at once in its final place and size.
    window_ = SDL_CreateWindow(
        kTitle, x, y, windowWidth_, windowHeight_,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (maximised_ ? SDL_WINDOW_MAXIMIZED : 0));
    if (!window_) return false;
    SDL_GetWindowPosition(window_, &windowX_, &windowY_);
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    fullScreen_ = false;
    const bool full = options.windowChosen ? !options.window : !haveSaved || saved.fullScreen;
    if (full) SetFullScreen(true);

    // A renderer only when the player names one; otherwise the window's own
    // surface, and a renderer when that cannot be had.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool rendererAsked = driver && *driver;
    scaleMode_ = options.scaleMode;
    if (rendererAsked || !scaler_.Attach(window_)) {
        if (!MakeRenderer()) return false;
    }
    scaler_.SetMode(scaleMode_, fullScreen_);

    crossCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    ShowCrossHair(false);  // until the core says otherwise
    ApplyIcon();
    // The game reads keys, not text: no input method may pop up.
    SDL_StopTextInput();
    SDL_ShowWindow(window_);
    ShowPicture();
    return true;
}

bool SdlBackend::MakeRenderer() {
    // Frames are shown at the vertical blank; the graphics card draws when it
    // can, the processor when it must.
    static constexpr Uint32 kRendererChoices[] = {
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_ACCELERATED,
        SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_SOFTWARE,
    };
    for (Uint32 choice : kRendererChoices) {
        renderer_ = SDL_CreateRenderer(window_, -1, choice);
        if (renderer_) break;
    }
    if (!renderer_) return false;
    if (SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0) return false;
    // Whole steps, as the window's own surface is scaled.
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    return MakeTexture();
}

bool SdlBackend::MakeTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // Black until the first picture arrives.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < kScreenHeight; ++y) {
            std::fill_n(static_cast<unsigned char*>(pixels) + y * pitch, kScreenWidth * 2, 0);
        }
        SDL_UnlockTexture(texture_);
    }
    return true;
}

void SdlBackend::CloseDisplay() {
    scaler_.Detach();
    screen_ = nullptr;
    pictureDue_ = false;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (crossCursor_) SDL_FreeCursor(crossCursor_);
    crossCursor_ = nullptr;
    if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
    // The last one out frees what SDL keeps for itself.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::Close() {
    if (!open_) return;
    open_ = false;
    if (window_ && !stateFile_.empty()) {
        std::string error;
        const WindowState state{fullScreen_, maximised_,   windowX_,
                                windowY_,    windowWidth_, windowHeight_};
        if (!WriteWindowState(stateFile_, state, error))
            std::fprintf(stderr, "obrana: %s: %s\n", stateFile_.c_str(), error.c_str());
    }
    audio_.Close();
    input_.Close();
    CloseDisplay();
    focus_ = true;
}

void SdlBackend::ShowPicture() {
    pictureDue_ = false;
    if (scaler_.Attached()) {
        static const uint16_t kBlack[kScreenWidth * kScreenHeight] = {};
        scaler_.Show(screen_ ? screen_ : kBlack);
        return;
    }
    if (!renderer_ || !texture_) return;
    if (screen_) SDL_UpdateTexture(texture_, nullptr, screen_, kScreenWidth * 2);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::Present(const uint16_t* screen565) {
    if (!screen565) return;
    screen_ = screen565;
    pictureDue_ = true;
}

void SdlBackend::ToScreen(int windowX, int windowY, int& x, int& y) const {
    if (scaler_.Attached()) {
        scaler_.ToScreen(windowX, windowY, x, y);
        return;
    }
    float fx = 0, fy = 0;
    SDL_RenderWindowToLogical(renderer_, windowX, windowY, &fx, &fy);
    x = static_cast<int>(std::floor(fx));
    y = static_cast<int>(std::floor(fy));
}

void SdlBackend::SetFullScreen(bool on) {
    if (!window_) return;
    if (on) {
        if (WindowManagerRuns(window_)) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        } else {
            // Nobody to ask: a window without borders as large as the display.
            SDL_Rect bounds;
            const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
            if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            coversDisplay_ = true;
        }
        fullScreen_ = true;
    } else {
        if (coversDisplay_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            coversDisplay_ = false;
        } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            return;
        }
        fullScreen_ = false;
        // Back where and as large as it was before.
        SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
        SDL_SetWindowPosition(window_, windowX_, windowY_);
    }
    scaler_.SetMode(scaleMode_, fullScreen_);
    scaler_.Invalidate();
    ShowPicture();
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event, std::vector<DeviceEvent>& out,
                                   bool& quitSent) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!quitSent) out.push_back(DeviceEvent{DeviceEvent::Quit});
            quitSent = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus_ = true;
            out.push_back(DeviceEvent{DeviceEvent::FocusGained});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focus_ = false;
            out.push_back(DeviceEvent{DeviceEvent::FocusLost});
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (!fullScreen_ && !maximised_) {
                windowX_ = event.data1;
                windowY_ = event.data2;
            }
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            maximised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            maximised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!fullScreen_ && !maximised_) {
                windowWidth_ = event.data1;
                windowHeight_ = event.data2;
            }
            scaler_.Invalidate();
            ShowPicture();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The frame timer stands still without focus: show the last
            // picture again when the window needs it.
            scaler_.Invalidate();
            ShowPicture();
            break;
        default:
            break;
    }
}

void SdlBackend::PollEvents(std::vector<DeviceEvent>& out) {
    if (!open_) return;
    // The end of a frame: its picture goes out now, once.
    if (pictureDue_) ShowPicture();
    bool quitSent = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (audio_.TranslateEvent(event, out)) continue;
        switch (event.type) {
            case SDL_QUIT:
                if (!quitSent) out.push_back(DeviceEvent{DeviceEvent::Quit});
                quitSent = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window, out, quitSent);
                break;
            case SDL_KEYDOWN: {
                if (event.key.repeat) break;
                const SDL_Keycode key = event.key.keysym.sym;
                const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDLK_F11 || (IsEnterKey(key) && alt)) ToggleFullScreen();
                DeviceEvent e{DeviceEvent::KeyDown};
                e.key = event.key.keysym.scancode;
                e.label = key;
                e.alt = alt;
                out.push_back(e);
                break;
            }
            case SDL_KEYUP: {
                DeviceEvent e{DeviceEvent::KeyUp};
                e.key = event.key.keysym.scancode;
                out.push_back(e);
                break;
            }
            case SDL_MOUSEMOTION: {
                DeviceEvent e{DeviceEvent::MouseMove};
                MouseAt(event.motion.x, event.motion.y, e);
                out.push_back(e);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                MouseButton button;
                if (!GameButton(event.button.button, button)) break;
                DeviceEvent e{event.type == SDL_MOUSEBUTTONDOWN ? DeviceEvent::MouseDown
                                                                : DeviceEvent::MouseUp};
                MouseAt(event.button.x, event.button.y, e);
                e.button = button;
                out.push_back(e);
                break;
            }
            case SDL_RENDER_DEVICE_RESET:
                // The graphics device was lost with the texture on it.
                if (renderer_) MakeTexture();
                ShowPicture();
                break;
            default:
                input_.HandleEvent(event, out);
                break;
        }
    }
    audio_.TakePending();
}

void SdlBackend::WaitUntil(double ms) {
    const double remaining = ms - MonotonicMs();
    if (remaining <= 0) return;
    const int wait = static_cast<int>(std::ceil(remaining));
    if (videoOpen_) {
        // Sleeps, but wakes for the first event (which stays queued).
        SDL_WaitEventTimeout(nullptr, wait);
    } else {
        SDL_Delay(static_cast<Uint32>(wait));
    }
}

// Where the pointer is, looked at after every poll of the events, so that
// the core changes the pointer as it crosses the play area's edge.
bool SdlBackend::PointerAt(int& x, int& y) {
    if (!videoOpen_ || !window_ || SDL_GetMouseFocus() != window_) return false;
    int windowX = 0, windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    ToScreen(windowX, windowY, x, y);
    return true;
}

void SdlBackend::ShowCrossHair(bool shown) {
    if (!videoOpen_ || !window_) return;
    if (shown && crossCursor_) {
        SDL_SetCursor(crossCursor_);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

void SdlBackend::ApplyIcon() {
    if (!window_ || icon_.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(icon_.data(), static_cast<int>(icon_.size()));
    SDL_Surface* surface = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!surface) return;  // the window keeps the desktop's default icon
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlBackend::SetIcon(const unsigned char* bmp, size_t size) {
    if (bmp && size > 0) {
        icon_.assign(bmp, bmp + size);
    } else {
        icon_.clear();
    }
    ApplyIcon();
}

void SdlBackend::ShowError(const std::string& message) {
    if (!window_) return;
    // A full-screen window could hide the box: step out of full screen first.
    if (fullScreen_) ToggleFullScreen();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, message.c_str(), window_);
}

}  // namespace

Backend* CreateWindowBackend() {
    return new SdlBackend();
}

}  // namespace platform
