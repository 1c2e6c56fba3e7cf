// SPDX-License-Identifier: GPL-3.0-or-later
// The browser back-end: the game on a page's canvas.
//
// The 640 x 480 screen goes to a canvas of that size, which the page shows
// as the desktop's window does (obrana_fit: whole steps, or the fit widened
// by whole pixels and filtered by the fraction); of each new picture only the
// band of rows that changed is converted and drawn. The browser calls the loop back at
// every display refresh; a frame runs when the game's timer interval has
// passed, one at most per refresh, and the time lost to a slow or hidden page
// is dropped rather than caught up (the core's pacer). Nothing runs while the
// page is hidden, and the page's loss of focus is the window's: the core's
// frame timer stands still until it comes back. Keys, gamepads and the touch
// controls live in input.cpp, sounds and music in audio.cpp; the page itself
// (page.js, page_ui.js, touch.js) lays the canvas out, starts the audio and
// shows the controls.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/devices.h"
#include "platform/core/picture_fit.h"
#include "platform/web/devices.h"

// The page's side, in page.js.
EM_JS(void, web_present, (const uint8_t* rgba, int top, int rows),
      { Module.obranaPage.present(rgba, top, rows); });
EM_JS(int, web_logical_x, (double clientX, double clientY),
      { return Module.obranaPage.logical(clientX, clientY)[0]; });
EM_JS(int, web_logical_y, (double clientX, double clientY),
      { return Module.obranaPage.logical(clientX, clientY)[1]; });
EM_JS(void, web_show_cursor, (int crossHair), { Module.obranaPage.cursor(crossHair); });
EM_JS(void, web_toggle_full_screen, (), { Module.obranaPage.toggleFullScreen(); });
// The page keeps the file in its IndexedDB (page.js).
EM_JS(void, web_keep_file, (const char* path), { Module.obranaPage.keepFile(UTF8ToString(path)); });
EM_JS(void, web_show_error, (const char* message),
      { Module.obranaPage.error(UTF8ToString(message)); });
EM_JS(void, web_ended, (), { Module.obranaPage.ended(); });
EM_JS(void, web_frame_time, (double ms, int frames), { Module.obranaPage.frameTime(ms, frames); });
EM_JS(int, web_flat_out, (), { return Module.obranaPage.flatOut ? 1 : 0; });
EM_JS(void, web_save_replay, (), { Module.obranaPage.saveReplay(); });
// Full screen left when the page is in it (true), as Escape does in browsers.
EM_JS(int, web_leave_full_screen, (), {
    if (!document.fullscreenElement) return 0;
    document.exitFullscreen();
    return 1;
});
// The game's states (bit, name) and the keys bound to them (bit,
// KeyboardEvent.code), told to the page's controls (web/page_ui.js,
// web/touch.js).
EM_JS(void, web_state, (unsigned bit, const char* name), {
    if (Module.obranaStates) Module.obranaStates.state(bit, UTF8ToString(name));
});
EM_JS(void, web_key_bound, (unsigned bit, const char* code), {
    if (Module.obranaStates) Module.obranaStates.key(bit, UTF8ToString(code));
});

// Called by the page before it reads the recording or the state dump.
extern "C" EMSCRIPTEN_KEEPALIVE void obrana_flush_files() {
    std::fflush(nullptr);
}

namespace platform {
namespace {

using web::WebAudio;
using web::WebInput;

// When frames run back to back (the page's flat-out mode for replays), the
// share of each refresh they may take.
constexpr double kFlatOutBudgetMs = 8;

class WebBackend final : public Backend {
   public:
    bool Open(const Options& options, const std::vector<KeyBinding>& keys,
              std::string& error) override;
    // The page's events stop reaching a back-end that is gone.
    void Close() override {
        emscripten_html5_remove_all_event_listeners();
        live_ = nullptr;
    }
    // Escape pressed and let go.
    static void Escape() {
        if (!live_) return;
        for (const auto kind : {DeviceEvent::KeyDown, DeviceEvent::KeyUp}) {
            DeviceEvent e{kind};
            e.key = key::Escape;
            live_->events_.push_back(e);
        }
    }
    void Present(const uint16_t* screen565) override {
        shown_ = screen565;
        dirty_ = true;
    }
    void PollEvents(std::vector<DeviceEvent>& out) override {
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
        // The gamepads and the touch controls are read at every refresh: a
        // button that went down since the last one counts in the next frame,
        // as a key tapped does, and a gamepad gone is told.
        PadReading pads[kMostPads];
        unsigned connected = 0;
        const int count = input_.Sample(pads, connected);
        unsigned held = 0;
        for (int i = 0; i < count; ++i) held |= pads[i].buttons;
        if (const unsigned pressed = held & ~padBefore_; pressed != 0) {
            DeviceEvent e{DeviceEvent::PadPressed};
            e.buttons = pressed;
            out.push_back(e);
        }
        if (connectedBefore_ & ~connected) out.push_back(DeviceEvent{DeviceEvent::PadRemoved});
        padBefore_ = held;
        connectedBefore_ = connected;
        audio_.Poll(out);
    }
    int SamplePads(PadReading (&pads)[kMostPads]) override {
        unsigned connected = 0;
        return input_.Sample(pads, connected);
    }
    void WaitUntil(double) override {}
    double MonotonicMs() override { return emscripten_get_now(); }
    bool RunsFlatOut() const override { return false; }

    bool PointerAt(int& x, int& y) override {
        x = pointerX_;
        y = pointerY_;
        return pointerOn_;
    }
    void ShowCrossHair(bool shown) override { web_show_cursor(shown ? 1 : 0); }
    // The page shows the game's icon of its own (obrana.png).
    void SetIcon(const unsigned char*, size_t) override {}
    void ShowError(const std::string& message) override {
        // The program ends after this: no more frames.
        emscripten_cancel_main_loop();
        web_show_error(message.c_str());
    }

    void FileKept(const std::string& path) override { web_keep_file(path.c_str()); }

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

    bool DriveFrames(bool (*pass)(Refresh refresh, bool& ran), void (*end)()) override {
        pass_ = pass;
        end_ = end;
        emscripten_set_main_loop_arg(&WebBackend::OnRefresh, this, 0, 1);
        return true;
    }

   private:
    static void OnRefresh(void* self) { static_cast<WebBackend*>(self)->OnRefresh(); }
    void OnRefresh();
    void ShowPicture();
    void Pointer(const EmscriptenMouseEvent& e, int& x, int& y);

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
    static void TellStates(const Options& options, const std::vector<KeyBinding>& keys);

    static WebBackend* live_;  // the back-end the page's own calls reach

    bool (*pass_)(Refresh, bool&) = nullptr;
    void (*end_)() = nullptr;
    bool hidden_ = false;
    const uint16_t* shown_ = nullptr;
    bool dirty_ = false;
    std::vector<uint32_t> rgba_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
    // The picture the canvas shows, to find the rows a new one changes.
    std::vector<uint16_t> onCanvas_ = std::vector<uint16_t>(kScreenWidth * kScreenHeight);
    bool canvasBlank_ = true;  // nothing shown yet: the first picture goes whole
    std::vector<DeviceEvent> events_;
    unsigned padBefore_ = 0;        // the gamepads' buttons held at the last poll
    unsigned connectedBefore_ = 0;  // the browser's places that held a gamepad then
    bool pointerOn_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    WebInput input_;
    WebAudio audio_;
};

WebBackend* WebBackend::live_ = nullptr;

bool WebBackend::Open(const Options& options, const std::vector<KeyBinding>& keys, std::string&) {
    events_.reserve(256);
    input_.Open(keys);
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, this, 1, &WebBackend::OnKey);
    emscripten_set_keyup_callback(window, this, 1, &WebBackend::OnKey);
    emscripten_set_mousedown_callback("#screen", this, 1, &WebBackend::OnMouse);
    emscripten_set_mousedown_callback("#sharp", this, 1, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_mouseleave_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_visibilitychange_callback(this, 1, &WebBackend::OnVisibility);
    emscripten_set_blur_callback(window, this, 1, &WebBackend::OnFocus);
    emscripten_set_focus_callback(window, this, 1, &WebBackend::OnFocus);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
    audio_.Open(options);
    TellStates(options, keys);
    live_ = this;
    return true;
}

// A state's keys are the settings' where they name any (by place, as
// labels), else the game's own.
void WebBackend::TellStates(const Options& options, const std::vector<KeyBinding>& keys) {
    for (const InputStateName& s : kInputStateNames) web_state(s.state, s.name);
    auto tell = [](unsigned bit, KeyId key) {
        const std::string code = WebInput::CodeOf(key);
        if (!code.empty()) web_key_bound(bit, code.c_str());
    };
    for (int state = 0; state < kInputStateCount; ++state)
        for (int label : options.boundKeys[state]) tell(1u << state, label - kLabelOfPlace);
    for (const KeyBinding& b : keys) {
        int state = 0;
        while (state < kInputStateCount && b.state != 1u << state) ++state;
        if (state == kInputStateCount || options.boundKeys[state].empty()) tell(b.state, b.key);
    }
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    WebBackend& b = *static_cast<WebBackend*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool enter =
        std::strcmp(e->code, "Enter") == 0 || std::strcmp(e->code, "NumpadEnter") == 0;
    const bool escape = std::strcmp(e->code, "Escape") == 0;
    // In full screen Escape leaves it, as everywhere in the browser, and is
    // not the game's: a level is not left with full screen.
    if (escape && down && web_leave_full_screen()) return EM_TRUE;
    if (down && !e->repeat) {
        if (std::strcmp(e->code, "F11") == 0) {
            web_toggle_full_screen();
            return EM_TRUE;
        } else if (enter && e->altKey) {
            web_toggle_full_screen();
        } else if (std::strcmp(e->code, "F2") == 0) {
            web_save_replay();
            return EM_TRUE;
        }
    }
    const KeyId key = b.input_.KeyOf(e->code);
    if (key != 0 && !(down && e->repeat)) {
        DeviceEvent d{down ? DeviceEvent::KeyDown : DeviceEvent::KeyUp};
        d.key = key;
        // The page names keys by their places only: a key's label is its place.
        d.label = kLabelOfPlace + key;
        d.alt = e->altKey;
        b.events_.push_back(d);
    }
    return b.input_.Read(key) || PlatformReadsKey(key) || escape ||
           std::strcmp(e->code, "F11") == 0;
}

void WebBackend::Pointer(const EmscriptenMouseEvent& e, int& x, int& y) {
    x = web_logical_x(e.clientX, e.clientY);
    y = web_logical_y(e.clientX, e.clientY);
}

// The mouse buttons the game's handlers receive; false for the side buttons.
bool GameButton(unsigned short button, MouseButton& out) {
    static constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                               MouseButton::Right};
    if (button > 2) return false;
    out = kButtons[button];
    return true;
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    WebBackend& b = *static_cast<WebBackend*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        b.pointerOn_ = false;
        return EM_FALSE;
    }
    DeviceEvent d{DeviceEvent::MouseMove};
    b.Pointer(*e, d.x, d.y);
    b.pointerOn_ = true;
    b.pointerX_ = d.x;
    b.pointerY_ = d.y;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        b.events_.push_back(d);
        return EM_FALSE;
    }
    if (!GameButton(e->button, d.button)) return EM_FALSE;
    d.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? DeviceEvent::MouseDown : DeviceEvent::MouseUp;
    b.events_.push_back(d);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    WebBackend& b = *static_cast<WebBackend*>(self);
    b.hidden_ = e->hidden;
    b.events_.push_back(DeviceEvent{e->hidden ? DeviceEvent::FocusLost : DeviceEvent::FocusGained});
    return EM_FALSE;
}

EM_BOOL WebBackend::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    // The page in the background is the window without focus (the core lets
    // the keys go, since those let go elsewhere never come back up here).
    static_cast<WebBackend*>(self)->events_.push_back(DeviceEvent{
        type == EMSCRIPTEN_EVENT_FOCUS ? DeviceEvent::FocusGained : DeviceEvent::FocusLost});
    return EM_FALSE;
}

void WebBackend::OnRefresh() {
    emscripten_sample_gamepad_data();
    const double now = emscripten_get_now();
    int frames = 0;
    bool more = true;
    bool ran = false;
    if (hidden_) {
        more = pass_(Refresh::Hidden, ran);
    } else if (web_flat_out()) {
        // Back to back, as headless: as many frames as fit in the refresh.
        do {
            more = pass_(Refresh::FlatOut, ran);
            frames += ran;
        } while (more && emscripten_get_now() - now < kFlatOutBudgetMs);
    } else {
        more = pass_(Refresh::Paced, ran);
        frames += ran;
    }
    ShowPicture();
    // The main thread's time for the frames of this refresh, shown.
    if (frames > 0) web_frame_time(emscripten_get_now() - now, frames);
    if (!more) {
        emscripten_cancel_main_loop();
        void (*end)() = end_;
        end();  // deletes this back-end
        web_ended();
    }
}

void WebBackend::ShowPicture() {
    if (!dirty_ || !shown_) return;
    dirty_ = false;
    // Only the band of rows that differ from the canvas's picture is
    // converted and handed to the canvas.
    constexpr size_t kRow = kScreenWidth * sizeof(uint16_t);
    int top = 0, bottom = kScreenHeight;
    if (!canvasBlank_) {
        const uint16_t* was = onCanvas_.data();
        while (top < bottom &&
               std::memcmp(shown_ + top * kScreenWidth, was + top * kScreenWidth, kRow) == 0)
            ++top;
        while (bottom > top && std::memcmp(shown_ + (bottom - 1) * kScreenWidth,
                                           was + (bottom - 1) * kScreenWidth, kRow) == 0)
            --bottom;
    }
    canvasBlank_ = false;
    const int first = top * kScreenWidth, end = bottom * kScreenWidth;
    std::memcpy(onCanvas_.data() + first, shown_ + first, (end - first) * sizeof(uint16_t));
    // RGBA bytes in memory order, one 32-bit store a pixel (WebAssembly is
    // little-endian): the channels as From565 widens them, alpha opaque.
    static const std::vector<uint32_t> kRgba = [] {
        std::vector<uint32_t> table(65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            const uint32_t c = From565(static_cast<uint16_t>(v));
            table[v] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16);
        }
        return table;
    }();
    uint32_t* out = rgba_.data();
    const uint32_t* table = kRgba.data();
    for (int i = first; i < end; ++i) out[i] = table[shown_[i]];
    web_present(reinterpret_cast<const uint8_t*>(out), top, bottom - top);
}

}  // namespace

Backend* CreateWindowBackend() {
    return new WebBackend();
}

}  // namespace platform

// Called by the page's own Escape (the touch controls' menu button): Escape
// pressed and let go, as the key does out of full screen.
extern "C" EMSCRIPTEN_KEEPALIVE void obrana_escape() {
    platform::WebBackend::Escape();
}

// The picture's size on a stage of `width` x `height` device pixels, the
// player's whole view there: the whole-number step, the width and the height
// shown, at the returned address (read by page.js layout()).
extern "C" EMSCRIPTEN_KEEPALIVE const int* obrana_fit(int width, int height) {
    static int fit[3];
    const platform::PictureFit f = platform::FitPicture(width, height, ScaleMode::Automatic, true);
    fit[0] = f.whole;
    fit[1] = f.width;
    fit[2] = f.height;
    return fit;
}
