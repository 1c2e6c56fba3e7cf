// Keyboard, joystick and gamepad of the SDL back-end.
//
// The key table of the game names Windows virtual-key codes. They are mapped
// to SDL scancodes, which name a key by its place on the keyboard, so that
// H, J, K, L and P sit where the player expects them on any layout.

#include "platform/input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/devices.h"

namespace platform::sdl {

namespace {

// A Windows virtual-key code and the one or two keys it stands for (a few
// codes name a left and a right key; Enter is also the keypad Enter).
constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;
struct KeyPlace {
    int vk;
    SDL_Scancode code;
    SDL_Scancode second;
};

// The codes outside the runs of letters, digits, keypad digits and function
// keys. The punctuation keys sit at their places on a US keyboard.
constexpr KeyPlace kKeyPlaces[] = {
    {0x08, SDL_SCANCODE_BACKSPACE, kNone},
    {0x09, SDL_SCANCODE_TAB, kNone},
    {0x0C, SDL_SCANCODE_KP_5, kNone},  // VK_CLEAR: keypad 5 without Num Lock
    {0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {0x13, SDL_SCANCODE_PAUSE, kNone},
    {0x14, SDL_SCANCODE_CAPSLOCK, kNone},
    {0x1B, SDL_SCANCODE_ESCAPE, kNone},
    {0x20, SDL_SCANCODE_SPACE, kNone},
    {0x21, SDL_SCANCODE_PAGEUP, kNone},
    {0x22, SDL_SCANCODE_PAGEDOWN, kNone},
    {0x23, SDL_SCANCODE_END, kNone},
    {0x24, SDL_SCANCODE_HOME, kNone},
    {0x25, SDL_SCANCODE_LEFT, kNone},
    {0x26, SDL_SCANCODE_UP, kNone},
    {0x27, SDL_SCANCODE_RIGHT, kNone},
    {0x28, SDL_SCANCODE_DOWN, kNone},
    {0x29, SDL_SCANCODE_SELECT, kNone},
    {0x2B, SDL_SCANCODE_EXECUTE, kNone},
    {0x2C, SDL_SCANCODE_PRINTSCREEN, kNone},
    {0x2D, SDL_SCANCODE_INSERT, kNone},
    {0x2E, SDL_SCANCODE_DELETE, kNone},
    {0x2F, SDL_SCANCODE_HELP, kNone},
    {0x5B, SDL_SCANCODE_LGUI, kNone},
    {0x5C, SDL_SCANCODE_RGUI, kNone},
    {0x5D, SDL_SCANCODE_APPLICATION, kNone},
    {0x5F, SDL_SCANCODE_SLEEP, kNone},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY, kNone},
    {0x6B, SDL_SCANCODE_KP_PLUS, kNone},
    {0x6C, SDL_SCANCODE_KP_COMMA, kNone},
    {0x6D, SDL_SCANCODE_KP_MINUS, kNone},
    {0x6E, SDL_SCANCODE_KP_PERIOD, kNone},
    {0x6F, SDL_SCANCODE_KP_DIVIDE, kNone},
    {0x90, SDL_SCANCODE_NUMLOCKCLEAR, kNone},
    {0x91, SDL_SCANCODE_SCROLLLOCK, kNone},
    {0xA0, SDL_SCANCODE_LSHIFT, kNone},
    {0xA1, SDL_SCANCODE_RSHIFT, kNone},
    {0xA2, SDL_SCANCODE_LCTRL, kNone},
    {0xA3, SDL_SCANCODE_RCTRL, kNone},
    {0xA4, SDL_SCANCODE_LALT, kNone},
    {0xA5, SDL_SCANCODE_RALT, kNone},
    {0xAD, SDL_SCANCODE_MUTE, kNone},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN, kNone},
    {0xAF, SDL_SCANCODE_VOLUMEUP, kNone},
    {0xB0, SDL_SCANCODE_AUDIONEXT, kNone},
    {0xB1, SDL_SCANCODE_AUDIOPREV, kNone},
    {0xB2, SDL_SCANCODE_AUDIOSTOP, kNone},
    {0xB3, SDL_SCANCODE_AUDIOPLAY, kNone},
    {0xBA, SDL_SCANCODE_SEMICOLON, kNone},
    {0xBB, SDL_SCANCODE_EQUALS, kNone},
    {0xBC, SDL_SCANCODE_COMMA, kNone},
    {0xBD, SDL_SCANCODE_MINUS, kNone},
    {0xBE, SDL_SCANCODE_PERIOD, kNone},
    {0xBF, SDL_SCANCODE_SLASH, kNone},
    {0xC0, SDL_SCANCODE_GRAVE, kNone},
    {0xDB, SDL_SCANCODE_LEFTBRACKET, kNone},
    {0xDC, SDL_SCANCODE_BACKSLASH, kNone},
    {0xDD, SDL_SCANCODE_RIGHTBRACKET, kNone},
    {0xDE, SDL_SCANCODE_APOSTROPHE, kNone},
    {0xE2, SDL_SCANCODE_NONUSBACKSLASH, kNone},
};

// Up to two scancodes for one virtual-key code. Returns the count.
int ScancodesOf(int vk, SDL_Scancode out[2]) {
    auto run = [&](int first, SDL_Scancode firstCode) {
        out[0] = static_cast<SDL_Scancode>(firstCode + (vk - first));
        return 1;
    };
    if (vk >= 'A' && vk <= 'Z') return run('A', SDL_SCANCODE_A);
    if (vk >= '1' && vk <= '9') return run('1', SDL_SCANCODE_1);
    if (vk >= 0x61 && vk <= 0x69) return run(0x61, SDL_SCANCODE_KP_1);  // keypad 1 to 9
    if (vk >= 0x70 && vk <= 0x7B) return run(0x70, SDL_SCANCODE_F1);    // F1 to F12
    if (vk >= 0x7C && vk <= 0x87) return run(0x7C, SDL_SCANCODE_F13);   // F13 to F24
    if (vk == '0') return run('0', SDL_SCANCODE_0);
    if (vk == 0x60) return run(0x60, SDL_SCANCODE_KP_0);
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.vk != vk) continue;
        out[0] = place.code;
        if (place.second == kNone) return 1;
        out[1] = place.second;
        return 2;
    }
    return 0;
}

bool IsEnter(SDL_Scancode code) {
    return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
}

// The gamepad's buttons and the joystick's first four, with their states.
struct PadButton {
    SDL_GameControllerButton button;
    unsigned state;
};
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, inUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, inDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, inLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, inRight},
    {SDL_CONTROLLER_BUTTON_A, inFire},         {SDL_CONTROLLER_BUTTON_B, inBomb},
    {SDL_CONTROLLER_BUTTON_X, inPause},        {SDL_CONTROLLER_BUTTON_Y, inToggle},
};
constexpr unsigned kStickButtonStates[] = {inFire, inBomb, inPause, inToggle};

unsigned HatStates(Uint8 hat) {
    unsigned states = 0;
    if (hat & SDL_HAT_UP) states |= inUp;
    if (hat & SDL_HAT_DOWN) states |= inDown;
    if (hat & SDL_HAT_LEFT) states |= inLeft;
    if (hat & SDL_HAT_RIGHT) states |= inRight;
    return states;
}

}  // namespace

void SdlInput::Bind(unsigned state, int virtualKey) {
    SDL_Scancode codes[2];
    const int count = ScancodesOf(virtualKey, codes);
    for (int i = 0; i < count; ++i) {
        const Binding binding{codes[i], state};
        const bool known = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
            return b.code == binding.code && b.state == binding.state;
        });
        if (!known) bindings_.push_back(binding);
    }
}

void SdlInput::Open(const Options& options) {
    for (int state = 0; state < kInputStateCount; ++state) {
        const std::vector<int>& keys = options.boundKeys[state];
        if (keys.empty()) continue;
        const unsigned bit = 1u << state;
        std::erase_if(bindings_, [&](const Binding& b) { return b.state == bit; });
        for (int code : keys) bindings_.push_back({static_cast<SDL_Scancode>(code), bit});
    }
    SetDeadZone(options.gamepadDeadZone * 32768 / 100);

    if (subsystemOpen_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // keyboard only
    subsystemOpen_ = true;
    // SDL has read SDL_GAMECONTROLLERCONFIG already; the player's own file
    // comes on top.
    if (const size_t slash = options.settingsFile.rfind('/'); slash != std::string::npos) {
        const std::string mappings =
            options.settingsFile.substr(0, slash + 1) + "gamecontrollerdb.txt";
        if (FILE* f = std::fopen(mappings.c_str(), "r")) {
            std::fclose(f);
            if (SDL_GameControllerAddMappingsFromFile(mappings.c_str()) < 0)
                std::fprintf(stderr, "obrana: %s: %s; the gamepads keep SDL's own mappings\n",
                             mappings.c_str(), SDL_GetError());
        }
    }
    if (SDL_NumJoysticks() > 0) OpenDevice(0);
}

void SdlInput::KeyNames(std::string (&names)[kInputStateCount]) const {
    for (int state = 0; state < kInputStateCount; ++state) {
        names[state].clear();
        for (const Binding& b : bindings_) {
            if (b.state != 1u << state) continue;
            if (!names[state].empty()) names[state] += ", ";
            names[state] += SDL_GetScancodeName(b.code);
        }
    }
}

void SdlInput::Close() {
    CloseDevice();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystemOpen_ = false;
    enterHeldBack_ = false;
}

void SdlInput::OpenDevice(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        pad_ = SDL_GameControllerOpen(deviceIndex);
        if (pad_) {
            deviceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
            return;
        }
    }
    stick_ = SDL_JoystickOpen(deviceIndex);
    if (stick_) deviceId_ = SDL_JoystickInstanceID(stick_);
}

void SdlInput::CloseDevice() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (stick_) SDL_JoystickClose(stick_);
    pad_ = nullptr;
    stick_ = nullptr;
    deviceId_ = -1;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    // A press counts in the next sampled frame even when it is let go before.
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) return;
            const SDL_Scancode code = event.key.keysym.scancode;
            if (IsEnter(code) && (enterHeldBack_ || (event.key.keysym.mod & KMOD_ALT))) return;
            for (const Binding& b : bindings_)
                if (b.code == code) latched_ |= b.state;
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (!pad_ || event.cbutton.which != deviceId_) return;
            for (const PadButton& b : kPadButtons)
                if (b.button == event.cbutton.button) latched_ |= b.state;
            return;
        case SDL_JOYBUTTONDOWN:
            if (!stick_ || event.jbutton.which != deviceId_) return;
            if (event.jbutton.button < 4) latched_ |= kStickButtonStates[event.jbutton.button];
            return;
        case SDL_JOYHATMOTION:
            if (stick_ && event.jhat.which == deviceId_ && event.jhat.hat == 0)
                latched_ |= HatStates(event.jhat.value);
            return;
        default:
            break;
    }
    if (!subsystemOpen_) return;
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            // Only the first device steers; a later one waits until it goes.
            if (!pad_ && !stick_) OpenDevice(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID gone = event.jdevice.which;
            if (gone != deviceId_) break;
            CloseDevice();
            const int count = SDL_NumJoysticks();
            for (int i = 0; i < count && !pad_ && !stick_; ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) != gone) OpenDevice(i);
            }
            break;
        }
        default:
            break;
    }
}

unsigned SdlInput::DeviceStates() const {
    unsigned states = 0;
    auto axes = [&](int x, int y) {
        if (x < -deadZone_) states |= inLeft;
        if (x > deadZone_) states |= inRight;
        if (y < -deadZone_) states |= inUp;
        if (y > deadZone_) states |= inDown;
    };
    if (pad_) {
        axes(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX),
             SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
        for (const auto& b : kPadButtons) {
            if (SDL_GameControllerGetButton(pad_, b.button)) states |= b.state;
        }
    } else if (stick_) {
        const int axisCount = SDL_JoystickNumAxes(stick_);
        axes(axisCount > 0 ? SDL_JoystickGetAxis(stick_, 0) : 0,
             axisCount > 1 ? SDL_JoystickGetAxis(stick_, 1) : 0);
        // A hat (the little cross on many sticks) steers as well.
        if (SDL_JoystickNumHats(stick_) > 0) states |= HatStates(SDL_JoystickGetHat(stick_, 0));
        const int buttonCount = std::min(SDL_JoystickNumButtons(stick_), 4);
        for (int i = 0; i < buttonCount; ++i) {
            if (SDL_JoystickGetButton(stick_, i)) states |= kStickButtonStates[i];
        }
    }
    return states;
}

unsigned SdlInput::Sample() {
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    auto held = [&](SDL_Scancode code) { return code < keyCount && keys[code] != 0; };
    const bool enterDown = held(SDL_SCANCODE_RETURN) || held(SDL_SCANCODE_KP_ENTER);
    if (enterHeldBack_ && !enterDown) enterHeldBack_ = false;
    const bool skipEnter = enterHeldBack_ || held(SDL_SCANCODE_LALT) || held(SDL_SCANCODE_RALT);

    unsigned states = 0;
    for (const Binding& b : bindings_) {
        if (!held(b.code)) continue;
        if (skipEnter && IsEnter(b.code)) continue;
        states |= b.state;
    }
    states |= latched_ | DeviceStates();
    latched_ = 0;
    return states;
}

}  // namespace platform::sdl
