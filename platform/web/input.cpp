// Keyboard and gamepad of the browser back-end.
//
// The key table of the game names Windows virtual-key codes. They are mapped
// to KeyboardEvent.code names, which name a key by its place on the keyboard,
// so that H, J, K, L and P sit where the player expects them on any layout.
#include "platform/input.h"

#include <cstdio>
#include <cstring>

#include "platform/web/devices.h"

namespace platform::web {

namespace {

// A stick counts once it is over half-way from centre to end.
constexpr double kAxisHalfWay = 0.5;

// A Windows virtual-key code and the one or two keys it stands for (a few
// codes name a left and a right key; Enter is also the keypad Enter).
struct KeyPlace {
    int vk;
    const char* code;
    const char* second;
};

// The codes outside the runs of letters, digits, keypad digits and function
// keys. The punctuation keys sit at their places on a US keyboard.
constexpr KeyPlace kKeyPlaces[] = {
    {0x08, "Backspace", nullptr},
    {0x09, "Tab", nullptr},
    {0x0C, "Numpad5", nullptr},  // VK_CLEAR: keypad 5 without Num Lock
    {0x0D, "Enter", "NumpadEnter"},
    {0x10, "ShiftLeft", "ShiftRight"},
    {0x11, "ControlLeft", "ControlRight"},
    {0x12, "AltLeft", "AltRight"},
    {0x13, "Pause", nullptr},
    {0x14, "CapsLock", nullptr},
    {0x1B, "Escape", nullptr},
    {0x20, "Space", nullptr},
    {0x21, "PageUp", nullptr},
    {0x22, "PageDown", nullptr},
    {0x23, "End", nullptr},
    {0x24, "Home", nullptr},
    {0x25, "ArrowLeft", nullptr},
    {0x26, "ArrowUp", nullptr},
    {0x27, "ArrowRight", nullptr},
    {0x28, "ArrowDown", nullptr},
    {0x2C, "PrintScreen", nullptr},
    {0x2D, "Insert", nullptr},
    {0x2E, "Delete", nullptr},
    {0x2F, "Help", nullptr},
    {0x5B, "MetaLeft", nullptr},
    {0x5C, "MetaRight", nullptr},
    {0x5D, "ContextMenu", nullptr},
    {0x6A, "NumpadMultiply", nullptr},
    {0x6B, "NumpadAdd", nullptr},
    {0x6C, "NumpadComma", nullptr},
    {0x6D, "NumpadSubtract", nullptr},
    {0x6E, "NumpadDecimal", nullptr},
    {0x6F, "NumpadDivide", nullptr},
    {0x90, "NumLock", nullptr},
    {0x91, "ScrollLock", nullptr},
    {0xA0, "ShiftLeft", nullptr},
    {0xA1, "ShiftRight", nullptr},
    {0xA2, "ControlLeft", nullptr},
    {0xA3, "ControlRight", nullptr},
    {0xA4, "AltLeft", nullptr},
    {0xA5, "AltRight", nullptr},
    {0xAD, "AudioVolumeMute", nullptr},
    {0xAE, "AudioVolumeDown", nullptr},
    {0xAF, "AudioVolumeUp", nullptr},
    {0xB0, "MediaTrackNext", nullptr},
    {0xB1, "MediaTrackPrevious", nullptr},
    {0xB2, "MediaStop", nullptr},
    {0xB3, "MediaPlayPause", nullptr},
    {0xBA, "Semicolon", nullptr},
    {0xBB, "Equal", nullptr},
    {0xBC, "Comma", nullptr},
    {0xBD, "Minus", nullptr},
    {0xBE, "Period", nullptr},
    {0xBF, "Slash", nullptr},
    {0xC0, "Backquote", nullptr},
    {0xDB, "BracketLeft", nullptr},
    {0xDC, "Backslash", nullptr},
    {0xDD, "BracketRight", nullptr},
    {0xDE, "Quote", nullptr},
    {0xE2, "IntlBackslash", nullptr},
};

// Up to two code names for one virtual-key code. Returns the count.
int CodesOf(int vk, std::string out[2]) {
    char name[16];
    auto run = [&](const char* prefix, int number) {
        std::snprintf(name, sizeof name, "%s%d", prefix, number);
        out[0] = name;
        return 1;
    };
    if (vk >= 'A' && vk <= 'Z') {
        out[0] = std::string("Key") + static_cast<char>(vk);
        return 1;
    }
    if (vk >= '0' && vk <= '9') return run("Digit", vk - '0');
    if (vk >= 0x60 && vk <= 0x69) return run("Numpad", vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return run("F", vk - 0x70 + 1);  // F1 to F24
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.vk != vk) continue;
        out[0] = place.code;
        if (!place.second) return 1;
        out[1] = place.second;
        return 2;
    }
    return 0;
}

bool IsEnter(const std::string& code) {
    return code == "Enter" || code == "NumpadEnter";
}

bool IsAlt(const char* code) {
    return std::strcmp(code, "AltLeft") == 0 || std::strcmp(code, "AltRight") == 0;
}

unsigned AltBit(const char* code) {
    return std::strcmp(code, "AltLeft") == 0 ? 1u : 2u;
}

// The standard gamepad's buttons (the W3C layout): A, B, X and Y, then the
// cross.
struct PadButton {
    int button;
    unsigned state;
};
constexpr PadButton kStandardButtons[] = {
    {12, inUp},  {13, inDown}, {14, inLeft}, {15, inRight},
    {0, inFire}, {1, inBomb},  {2, inPause}, {3, inToggle},
};
// Any other device is a joystick: its first four buttons.
constexpr unsigned kJoystickButtons[] = {inFire, inBomb, inPause, inToggle};

}  // namespace

bool WebInput::Bind(unsigned state, int virtualKey) {
    std::string codes[2];
    const int count = CodesOf(virtualKey, codes);
    for (int i = 0; i < count; ++i) {
        bool known = false;
        for (const Binding& b : bindings_)
            known = known || (b.code == codes[i] && b.state == state);
        if (!known) bindings_.push_back({codes[i], state});
    }
    return count > 0;
}

bool WebInput::KeyDown(const char* code) {
    bool read = false;
    for (Binding& b : bindings_)
        if (b.code == code) b.held = read = true;
    if (IsAlt(code)) altsHeld_ |= AltBit(code);
    return read;
}

bool WebInput::KeyUp(const char* code) {
    bool read = false;
    for (Binding& b : bindings_)
        if (b.code == code) {
            b.held = false;
            read = true;
        }
    if (IsAlt(code)) altsHeld_ &= ~AltBit(code);
    return read;
}

void WebInput::ReleaseAll() {
    for (Binding& b : bindings_) b.held = false;
    altsHeld_ = 0;
}

bool WebInput::Held(const char* code) const {
    for (const Binding& b : bindings_)
        if (b.held && b.code == code) return true;
    return false;
}

unsigned WebInput::GamepadStates() {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        if (emscripten_get_gamepad_status(i, &pad_) != EMSCRIPTEN_RESULT_SUCCESS || !pad_.connected)
            continue;
        // The first device steers; the others wait until it goes.
        unsigned states = 0;
        const double x = pad_.numAxes > 0 ? pad_.axis[0] : 0;
        const double y = pad_.numAxes > 1 ? pad_.axis[1] : 0;
        if (x < -kAxisHalfWay) states |= inLeft;
        if (x > kAxisHalfWay) states |= inRight;
        if (y < -kAxisHalfWay) states |= inUp;
        if (y > kAxisHalfWay) states |= inDown;
        if (std::strcmp(pad_.mapping, "standard") == 0) {
            for (const PadButton& b : kStandardButtons)
                if (b.button < pad_.numButtons && pad_.digitalButton[b.button]) states |= b.state;
        } else {
            for (int b = 0; b < 4 && b < pad_.numButtons; ++b)
                if (pad_.digitalButton[b]) states |= kJoystickButtons[b];
        }
        return states;
    }
    return 0;
}

unsigned WebInput::Sample() {
    const bool enterDown = Held("Enter") || Held("NumpadEnter");
    if (enterHeldBack_ && !enterDown) enterHeldBack_ = false;
    const bool skipEnter = enterHeldBack_ || altsHeld_ != 0;
    unsigned states = 0;
    for (const Binding& b : bindings_) {
        if (!b.held || (skipEnter && IsEnter(b.code))) continue;
        states |= b.state;
    }
    return states | GamepadStates();
}

}  // namespace platform::web
