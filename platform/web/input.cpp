// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, gamepads and the page's touch controls of the browser back-end.
//
// Keys are named by KeyboardEvent.code, which names a key by its place on the
// keyboard, whatever the layout; they go to the core by that place (the
// core's key table turns the game's virtual-key codes into places).

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/web/devices.h"

// The states the page's touch controls hold (web/touch.js), as bits of the
// game's state set.
EM_JS(unsigned, web_touch_states, (),
      { return Module.obranaTouch ? Module.obranaTouch.states : 0; });

namespace platform::web {

namespace {

// The touch controls' states as the gamepad's buttons that give them.
struct TouchButton {
    const char* state;
    unsigned pad;
};
constexpr TouchButton kTouchButtons[] = {
    {"up", padUp},  {"down", padDown}, {"left", padLeft}, {"right", padRight},
    {"fire", padA}, {"bomb", padB},    {"pause", padX},   {"toggle", padY},
};

// The keys by KeyboardEvent.code, outside the runs of letters, digits, keypad
// digits and function keys.
struct CodeKey {
    const char* code;
    KeyId key;
};
constexpr CodeKey kCodeKeys[] = {
    {"Backspace", key::Backspace},
    {"Tab", key::Tab},
    {"Enter", key::Enter},
    {"NumpadEnter", key::KeypadEnter},
    {"ShiftLeft", key::LeftShift},
    {"ShiftRight", key::RightShift},
    {"ControlLeft", key::LeftCtrl},
    {"ControlRight", key::RightCtrl},
    {"AltLeft", key::LeftAlt},
    {"AltRight", key::RightAlt},
    {"Pause", key::Pause},
    {"CapsLock", key::CapsLock},
    {"Escape", key::Escape},
    {"Space", key::Space},
    {"PageUp", key::PageUp},
    {"PageDown", key::PageDown},
    {"End", key::End},
    {"Home", key::Home},
    {"ArrowLeft", key::Left},
    {"ArrowUp", key::Up},
    {"ArrowRight", key::Right},
    {"ArrowDown", key::Down},
    {"PrintScreen", key::PrintScreen},
    {"Insert", key::Insert},
    {"Delete", key::Delete},
    {"Help", key::Help},
    {"MetaLeft", key::LeftGui},
    {"MetaRight", key::RightGui},
    {"ContextMenu", key::Application},
    {"NumpadMultiply", key::KeypadMultiply},
    {"NumpadAdd", key::KeypadPlus},
    {"NumpadComma", key::KeypadComma},
    {"NumpadSubtract", key::KeypadMinus},
    {"NumpadDecimal", key::KeypadPeriod},
    {"NumpadDivide", key::KeypadDivide},
    {"NumLock", key::NumLock},
    {"ScrollLock", key::ScrollLock},
    {"AudioVolumeMute", key::Mute},
    {"AudioVolumeDown", key::VolumeDown},
    {"AudioVolumeUp", key::VolumeUp},
    {"MediaTrackNext", key::AudioNext},
    {"MediaTrackPrevious", key::AudioPrevious},
    {"MediaStop", key::AudioStop},
    {"MediaPlayPause", key::AudioPlay},
    {"Semicolon", key::Semicolon},
    {"Equal", key::Equals},
    {"Comma", key::Comma},
    {"Minus", key::Minus},
    {"Period", key::Period},
    {"Slash", key::Slash},
    {"Backquote", key::Grave},
    {"BracketLeft", key::LeftBracket},
    {"Backslash", key::Backslash},
    {"BracketRight", key::RightBracket},
    {"Quote", key::Apostrophe},
    {"IntlBackslash", key::NonUsBackslash},
};

// The number after a code's prefix ("Digit7", "F11"), or -1.
int NumberAfter(const char* code, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(code, prefix, n) != 0 || code[n] == 0) return -1;
    int number = 0;
    for (const char* p = code + n; *p; ++p) {
        if (*p < '0' || *p > '9' || number > 100) return -1;
        number = number * 10 + (*p - '0');
    }
    return number;
}

// The standard gamepad's buttons (the W3C layout) the core has rules for.
struct PadButtonOf {
    int button;
    unsigned pad;
};
constexpr PadButtonOf kStandardButtons[] = {
    {0, padA},
    {1, padB},
    {2, padX},
    {3, padY},
    {4, padLeftShoulder},
    {5, padRightShoulder},
    {8, padBack},
    {9, padStart},
    {12, padUp},
    {13, padDown},
    {14, padLeft},
    {15, padRight},
    {16, padGuide},
};
// Any other device is a joystick: its first four buttons as A, B, X and Y.
constexpr unsigned kJoystickButtons[] = {padA, padB, padX, padY};

}  // namespace

void WebInput::Open(const std::vector<KeyBinding>& keys) {
    read_.clear();
    for (const KeyBinding& b : keys) read_.push_back(b.key);
}

KeyId WebInput::KeyOf(const char* code) {
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return key::A + (code[3] - 'A');
    if (const int n = NumberAfter(code, "Digit"); n >= 0 && n <= 9)
        return n == 0 ? key::Digit0 : key::Digit1 + (n - 1);
    if (const int n = NumberAfter(code, "Numpad"); n >= 0 && n <= 9)
        return n == 0 ? key::Keypad0 : key::Keypad1 + (n - 1);
    if (const int n = NumberAfter(code, "F"); n >= 1 && n <= 24)
        return n <= 12 ? key::F1 + (n - 1) : key::F13 + (n - 13);
    for (const CodeKey& c : kCodeKeys)
        if (std::strcmp(c.code, code) == 0) return c.key;
    return 0;
}

std::string WebInput::CodeOf(KeyId key) {
    if (key >= key::A && key < key::A + 26) return std::string("Key") + char('A' + (key - key::A));
    if (key >= key::Digit1 && key < key::Digit1 + 9)
        return "Digit" + std::to_string(key - key::Digit1 + 1);
    if (key == key::Digit0) return "Digit0";
    if (key >= key::Keypad1 && key < key::Keypad1 + 9)
        return "Numpad" + std::to_string(key - key::Keypad1 + 1);
    if (key == key::Keypad0) return "Numpad0";
    if (key >= key::F1 && key < key::F1 + 12) return "F" + std::to_string(key - key::F1 + 1);
    if (key >= key::F13 && key < key::F13 + 12) return "F" + std::to_string(key - key::F13 + 13);
    for (const CodeKey& c : kCodeKeys)
        if (c.key == key) return c.code;
    return "";
}

bool WebInput::Read(KeyId key) const {
    for (KeyId k : read_)
        if (k != 0 && k == key) return true;
    return false;
}

int WebInput::Sample(PadReading (&pads)[kMostPads], unsigned& connected) {
    connected = 0;
    int count = 0;
    // The touch controls are one more gamepad, whose buttons the page holds
    // by the names of the states they stand for.
    if (const unsigned touch = web_touch_states(); touch != 0) {
        PadReading& r = pads[count++];
        r = PadReading{};
        for (const InputStateName& s : kInputStateNames)
            if (touch & s.state)
                for (const TouchButton& b : kTouchButtons)
                    if (std::strcmp(b.state, s.name) == 0) r.buttons |= b.pad;
    }
    const int devices = emscripten_get_num_gamepads();
    for (int i = 0; i < devices && count < kMostPads; ++i) {
        if (emscripten_get_gamepad_status(i, &pad_) != EMSCRIPTEN_RESULT_SUCCESS || !pad_.connected)
            continue;
        if (i < 32) connected |= 1u << i;
        PadReading& r = pads[count++];
        r = PadReading{};
        r.x = static_cast<int>(std::lround((pad_.numAxes > 0 ? pad_.axis[0] : 0) * 32767));
        r.y = static_cast<int>(std::lround((pad_.numAxes > 1 ? pad_.axis[1] : 0) * 32767));
        if (std::strcmp(pad_.mapping, "standard") == 0) {
            for (const PadButtonOf& b : kStandardButtons)
                if (b.button < pad_.numButtons && pad_.digitalButton[b.button]) r.buttons |= b.pad;
        } else {
            for (int b = 0; b < 4 && b < pad_.numButtons; ++b)
                if (pad_.digitalButton[b]) r.buttons |= kJoystickButtons[b];
        }
    }
    return count;
}

}  // namespace platform::web
