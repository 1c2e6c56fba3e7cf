// The browser back-end: the game on a page's canvas.
//
// The 640 x 480 screen goes to a canvas of that size, which the page scales
// with sharp pixels and its shape kept. The browser calls the loop back at
// every display refresh; a frame runs when the game's timer interval has
// passed, one at most per refresh, and the time lost to a slow or hidden page
// is dropped rather than caught up (the core's pacer). Nothing runs while the
// page is hidden. Keys and gamepads live in input.cpp, sounds and music in
// audio.cpp;
// the page itself (page.js) lays the canvas out and starts the audio.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/devices.h"
#include "platform/web/devices.h"

// The page's side, in page.js.
EM_JS(void, web_present, (const uint8_t* rgba), { Module.obranaPage.present(rgba); });
EM_JS(int, web_logical_x, (double clientX, double clientY),
      { return Module.obranaPage.logical(clientX, clientY)[0]; });
EM_JS(int, web_logical_y, (double clientX, double clientY),
      { return Module.obranaPage.logical(clientX, clientY)[1]; });
EM_JS(void, web_show_cursor, (int crossHair), { Module.obranaPage.cursor(crossHair); });
EM_JS(void, web_toggle_full_screen, (), { Module.obranaPage.toggleFullScreen(); });
EM_JS(void, web_show_error, (const char* message),
      { Module.obranaPage.error(UTF8ToString(message)); });
EM_JS(void, web_ended, (), { Module.obranaPage.ended(); });
EM_JS(void, web_frame_time, (double ms, int frames), { Module.obranaPage.frameTime(ms, frames); });
EM_JS(int, web_flat_out, (), { return Module.obranaPage.flatOut ? 1 : 0; });
EM_JS(void, web_save_replay, (), { Module.obranaPage.saveReplay(); });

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
    void Close() override { emscripten_html5_remove_all_event_listeners(); }
    void Present(const uint16_t* screen565) override {
        shown_ = screen565;
        dirty_ = true;
    }
    void PollEvents(std::vector<DeviceEvent>& out) override {
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
        // The gamepad is read at every refresh: a button that went down since
        // the last one counts in the next frame, as a key tapped does.
        const unsigned pad = input_.Sample();
        if (const unsigned pressed = pad & ~padBefore_; pressed != 0) {
            DeviceEvent e{DeviceEvent::Pressed};
            e.states = pressed;
            out.push_back(e);
        }
        padBefore_ = pad;
        audio_.Poll(out);
    }
    unsigned SampleInput() override { return input_.Sample(); }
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
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* e, void* self);

    bool (*pass_)(Refresh, bool&) = nullptr;
    void (*end_)() = nullptr;
    bool hidden_ = false;
    const uint16_t* shown_ = nullptr;
    bool dirty_ = false;
    std::vector<uint32_t> rgba_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
    std::vector<DeviceEvent> events_;
    unsigned padBefore_ = 0;  // the gamepad's states at the last poll
    bool pointerOn_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    WebInput input_;
    WebAudio audio_;
};

bool WebBackend::Open(const Options& options, const std::vector<KeyBinding>& keys, std::string&) {
    events_.reserve(256);
    input_.Open(keys);
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, this, 1, &WebBackend::OnKey);
    emscripten_set_keyup_callback(window, this, 1, &WebBackend::OnKey);
    emscripten_set_mousedown_callback("#screen", this, 1, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_mouseleave_callback(document, this, 1, &WebBackend::OnMouse);
    emscripten_set_visibilitychange_callback(this, 1, &WebBackend::OnVisibility);
    emscripten_set_blur_callback(window, this, 1, &WebBackend::OnBlur);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
    audio_.Open(options);
    return true;
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    WebBackend& b = *static_cast<WebBackend*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool enter =
        std::strcmp(e->code, "Enter") == 0 || std::strcmp(e->code, "NumpadEnter") == 0;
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
        d.alt = e->altKey;
        b.events_.push_back(d);
    }
    return b.input_.Read(key) || PlatformReadsKey(key) || std::strcmp(e->code, "Escape") == 0 ||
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

EM_BOOL WebBackend::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    // Keys let go elsewhere never come back up here.
    static_cast<WebBackend*>(self)->events_.push_back(DeviceEvent{DeviceEvent::KeysReleased});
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
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) out[i] = table[shown_[i]];
    web_present(reinterpret_cast<const uint8_t*>(out));
}

}  // namespace

Backend* CreateWindowBackend() {
    return new WebBackend();
}

// The page takes its options from its address: it has no settings file.
bool ReadSettingsText(const std::string&, std::string_view, Options&, std::vector<std::string>&,
                      std::string&) {
    return true;
}

}  // namespace platform
