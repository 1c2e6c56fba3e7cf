// Joystick and gamepad of the SDL back-end, and the names of the keys.
//
// The keys go to the core by their SDL scancodes, which name a key by its
// place on the keyboard whatever the layout, and are the core's key ids.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/devices.h"

namespace platform::sdl {

// The core names keys by SDL's scancodes: the keys it names are these.
static_assert(key::A == SDL_SCANCODE_A && key::Digit1 == SDL_SCANCODE_1 &&
              key::Digit0 == SDL_SCANCODE_0 && key::Keypad1 == SDL_SCANCODE_KP_1 &&
              key::Keypad0 == SDL_SCANCODE_KP_0 && key::F1 == SDL_SCANCODE_F1 &&
              key::F13 == SDL_SCANCODE_F13);
static_assert(key::Backspace == SDL_SCANCODE_BACKSPACE && key::Tab == SDL_SCANCODE_TAB &&
              key::Keypad5 == SDL_SCANCODE_KP_5 && key::Enter == SDL_SCANCODE_RETURN &&
              key::KeypadEnter == SDL_SCANCODE_KP_ENTER && key::LeftShift == SDL_SCANCODE_LSHIFT &&
              key::RightShift == SDL_SCANCODE_RSHIFT && key::LeftCtrl == SDL_SCANCODE_LCTRL &&
              key::RightCtrl == SDL_SCANCODE_RCTRL && key::LeftAlt == SDL_SCANCODE_LALT &&
              key::RightAlt == SDL_SCANCODE_RALT && key::Pause == SDL_SCANCODE_PAUSE &&
              key::CapsLock == SDL_SCANCODE_CAPSLOCK && key::Escape == SDL_SCANCODE_ESCAPE &&
              key::Space == SDL_SCANCODE_SPACE && key::PageUp == SDL_SCANCODE_PAGEUP &&
              key::PageDown == SDL_SCANCODE_PAGEDOWN && key::End == SDL_SCANCODE_END &&
              key::Home == SDL_SCANCODE_HOME && key::Left == SDL_SCANCODE_LEFT &&
              key::Up == SDL_SCANCODE_UP && key::Right == SDL_SCANCODE_RIGHT &&
              key::Down == SDL_SCANCODE_DOWN && key::Select == SDL_SCANCODE_SELECT &&
              key::Execute == SDL_SCANCODE_EXECUTE &&
              key::PrintScreen == SDL_SCANCODE_PRINTSCREEN && key::Insert == SDL_SCANCODE_INSERT &&
              key::Delete == SDL_SCANCODE_DELETE && key::Help == SDL_SCANCODE_HELP &&
              key::LeftGui == SDL_SCANCODE_LGUI && key::RightGui == SDL_SCANCODE_RGUI &&
              key::Application == SDL_SCANCODE_APPLICATION && key::Sleep == SDL_SCANCODE_SLEEP);
static_assert(
    key::KeypadMultiply == SDL_SCANCODE_KP_MULTIPLY && key::KeypadPlus == SDL_SCANCODE_KP_PLUS &&
    key::KeypadComma == SDL_SCANCODE_KP_COMMA && key::KeypadMinus == SDL_SCANCODE_KP_MINUS &&
    key::KeypadPeriod == SDL_SCANCODE_KP_PERIOD && key::KeypadDivide == SDL_SCANCODE_KP_DIVIDE &&
    key::NumLock == SDL_SCANCODE_NUMLOCKCLEAR && key::ScrollLock == SDL_SCANCODE_SCROLLLOCK &&
    key::Mute == SDL_SCANCODE_MUTE && key::VolumeDown == SDL_SCANCODE_VOLUMEDOWN &&
    key::VolumeUp == SDL_SCANCODE_VOLUMEUP && key::AudioNext == SDL_SCANCODE_AUDIONEXT &&
    key::AudioPrevious == SDL_SCANCODE_AUDIOPREV && key::AudioStop == SDL_SCANCODE_AUDIOSTOP &&
    key::AudioPlay == SDL_SCANCODE_AUDIOPLAY);
static_assert(key::Semicolon == SDL_SCANCODE_SEMICOLON && key::Equals == SDL_SCANCODE_EQUALS &&
              key::Comma == SDL_SCANCODE_COMMA && key::Minus == SDL_SCANCODE_MINUS &&
              key::Period == SDL_SCANCODE_PERIOD && key::Slash == SDL_SCANCODE_SLASH &&
              key::Grave == SDL_SCANCODE_GRAVE && key::LeftBracket == SDL_SCANCODE_LEFTBRACKET &&
              key::Backslash == SDL_SCANCODE_BACKSLASH &&
              key::RightBracket == SDL_SCANCODE_RIGHTBRACKET &&
              key::Apostrophe == SDL_SCANCODE_APOSTROPHE &&
              key::NonUsBackslash == SDL_SCANCODE_NONUSBACKSLASH &&
              kKeyIdCount == SDL_NUM_SCANCODES);

namespace {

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

void SdlInput::Open(const Options& options) {
    SetDeadZone(options.gamepadDeadZone * 32768 / 100);

    if (subsystemOpen_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // keyboard only
    subsystemOpen_ = true;
    // SDL has read SDL_GAMECONTROLLERCONFIG already; the player's own file
    // comes on top.
    const std::string said =
        AddGamepadMappings(GamepadMappingsPath(options.settingsFile), SDL_GetPlatform(),
                           [](const std::string& mapping) {
                               return SDL_GameControllerAddMapping(mapping.c_str()) >= 0;
                           });
    if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
    if (SDL_NumJoysticks() > 0) OpenDevice(0);
}

void SdlInput::KeyNames(const std::vector<KeyBinding>& keys,
                        std::string (&names)[kInputStateCount]) {
    for (int state = 0; state < kInputStateCount; ++state) {
        names[state].clear();
        for (const KeyBinding& b : keys) {
            if (b.state != 1u << state) continue;
            if (!names[state].empty()) names[state] += ", ";
            names[state] += SDL_GetScancodeName(static_cast<SDL_Scancode>(b.key));
        }
    }
}

void SdlInput::Close() {
    CloseDevice();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystemOpen_ = false;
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

void SdlInput::HandleEvent(const SDL_Event& event, std::vector<DeviceEvent>& out) {
    // A press counts in the next sampled frame even when it is let go before.
    auto pressed = [&](unsigned states) {
        if (states == 0) return;
        DeviceEvent e{DeviceEvent::Pressed};
        e.states = states;
        out.push_back(e);
    };
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
            if (!pad_ || event.cbutton.which != deviceId_) return;
            for (const PadButton& b : kPadButtons)
                if (b.button == event.cbutton.button) pressed(b.state);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
                out.push_back(DeviceEvent{DeviceEvent::ShoulderDown});
            return;
        case SDL_CONTROLLERBUTTONUP:
            if (pad_ && event.cbutton.which == deviceId_ &&
                event.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
                out.push_back(DeviceEvent{DeviceEvent::ShoulderUp});
            return;
        case SDL_JOYBUTTONDOWN:
            if (!stick_ || event.jbutton.which != deviceId_) return;
            if (event.jbutton.button < 4) pressed(kStickButtonStates[event.jbutton.button]);
            return;
        case SDL_JOYHATMOTION:
            if (stick_ && event.jhat.which == deviceId_ && event.jhat.hat == 0)
                pressed(HatStates(event.jhat.value));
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

unsigned SdlInput::Sample() const {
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

}  // namespace platform::sdl
