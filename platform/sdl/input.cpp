// SPDX-License-Identifier: GPL-3.0-or-later
// Joysticks and gamepads of the SDL back-end, every one plugged in, reported
// as they are (the core's pads.h has their rules), and the names of the keys.
//
// The keys go to the core by their SDL scancodes, which name a key by its
// place on the keyboard whatever the layout, and are the core's key ids,
// with their SDL key codes, which are the core's key labels.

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
// ... and its key labels by SDL's key codes.
static_assert(kLabelOfPlace == SDLK_SCANCODE_MASK && SDLK_a == 'a' &&
              SDLK_KP_8 == (kLabelOfPlace | (key::Keypad1 + 7)));

namespace {

// The gamepad's buttons the core has rules for, and a joystick's first four
// as the gamepad's A, B, X and Y.
struct PadButtonOf {
    SDL_GameControllerButton button;
    unsigned pad;
};
constexpr PadButtonOf kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, padA},
    {SDL_CONTROLLER_BUTTON_B, padB},
    {SDL_CONTROLLER_BUTTON_X, padX},
    {SDL_CONTROLLER_BUTTON_Y, padY},
    {SDL_CONTROLLER_BUTTON_BACK, padBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, padGuide},
    {SDL_CONTROLLER_BUTTON_START, padStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, padLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, padRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, padUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, padDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, padLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, padRight},
};
constexpr unsigned kStickButtons[] = {padA, padB, padX, padY};

unsigned PadButtonOfController(Uint8 button) {
    for (const PadButtonOf& b : kPadButtons)
        if (b.button == button) return b.pad;
    return 0;
}

unsigned HatButtons(Uint8 hat) {
    unsigned buttons = 0;
    if (hat & SDL_HAT_UP) buttons |= padUp;
    if (hat & SDL_HAT_DOWN) buttons |= padDown;
    if (hat & SDL_HAT_LEFT) buttons |= padLeft;
    if (hat & SDL_HAT_RIGHT) buttons |= padRight;
    return buttons;
}

}  // namespace

void SdlInput::Open(const Options& options) {
    if (subsystemOpen_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // keyboard only
    subsystemOpen_ = true;
    devices_.reserve(kMostPads);
    // SDL has read SDL_GAMECONTROLLERCONFIG already; the player's own file
    // comes on top.
    const std::string said =
        AddGamepadMappings(GamepadMappingsPath(options.settingsFile), SDL_GetPlatform(),
                           [](const std::string& mapping) {
                               return SDL_GameControllerAddMapping(mapping.c_str()) >= 0;
                           });
    if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) OpenDevice(i);
}

void SdlInput::KeyNames(const std::vector<KeyBinding>& keys,
                        std::string (&names)[kInputStateCount]) {
    for (int state = 0; state < kInputStateCount; ++state) {
        names[state].clear();
        for (const KeyBinding& b : keys) {
            if (b.state != 1u << state) continue;
            if (!names[state].empty()) names[state] += ", ";
            // By its label on the player's layout, as the settings file reads it.
            names[state] +=
                SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(b.key)));
        }
    }
}

void SdlInput::Close() {
    while (!devices_.empty()) CloseDevice(devices_.back().id);
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystemOpen_ = false;
}

SdlInput::Device* SdlInput::Find(SDL_JoystickID id) {
    for (Device& d : devices_)
        if (d.id == id) return &d;
    return nullptr;
}

void SdlInput::OpenDevice(int deviceIndex) {
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) || devices_.size() >= kMostPads)
        return;  // open already (SDL tells of a device as a joystick and as a gamepad)
    Device d;
    if (SDL_IsGameController(deviceIndex)) {
        d.pad = SDL_GameControllerOpen(deviceIndex);
        if (d.pad) d.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(d.pad));
    }
    if (!d.pad) {
        d.stick = SDL_JoystickOpen(deviceIndex);
        if (!d.stick) return;
        d.id = SDL_JoystickInstanceID(d.stick);
    }
    devices_.push_back(d);
}

bool SdlInput::CloseDevice(SDL_JoystickID id) {
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (devices_[i].id != id) continue;
        if (devices_[i].pad) SDL_GameControllerClose(devices_[i].pad);
        if (devices_[i].stick) SDL_JoystickClose(devices_[i].stick);
        devices_.erase(devices_.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

void SdlInput::HandleEvent(const SDL_Event& event, std::vector<DeviceEvent>& out) {
    // A press counts in the next sampled frame even when it is let go before.
    auto pressed = [&](unsigned buttons) {
        if (buttons == 0) return;
        DeviceEvent e{DeviceEvent::PadPressed};
        e.buttons = buttons;
        out.push_back(e);
    };
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
            if (const Device* d = Find(event.cbutton.which); d && d->pad)
                pressed(PadButtonOfController(event.cbutton.button));
            return;
        case SDL_JOYBUTTONDOWN:
            if (const Device* d = Find(event.jbutton.which);
                d && d->stick && event.jbutton.button < 4)
                pressed(kStickButtons[event.jbutton.button]);
            return;
        case SDL_JOYHATMOTION:
            if (const Device* d = Find(event.jhat.which); d && d->stick && event.jhat.hat == 0)
                pressed(HatButtons(event.jhat.value));
            return;
        default:
            break;
    }
    if (!subsystemOpen_) return;
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            OpenDevice(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Told once, whichever of the two events comes first.
            if (CloseDevice(event.jdevice.which)) out.push_back({DeviceEvent::PadRemoved});
            break;
        default:
            break;
    }
}

int SdlInput::Sample(PadReading (&pads)[kMostPads]) const {
    int count = 0;
    for (const Device& d : devices_) {
        if (count == kMostPads) break;
        PadReading& r = pads[count++];
        r = PadReading{};
        if (d.pad) {
            r.x = SDL_GameControllerGetAxis(d.pad, SDL_CONTROLLER_AXIS_LEFTX);
            r.y = SDL_GameControllerGetAxis(d.pad, SDL_CONTROLLER_AXIS_LEFTY);
            for (const PadButtonOf& b : kPadButtons)
                if (SDL_GameControllerGetButton(d.pad, b.button)) r.buttons |= b.pad;
        } else {
            const int axisCount = SDL_JoystickNumAxes(d.stick);
            r.x = axisCount > 0 ? SDL_JoystickGetAxis(d.stick, 0) : 0;
            r.y = axisCount > 1 ? SDL_JoystickGetAxis(d.stick, 1) : 0;
            // A hat (the little cross on many sticks) steers as well.
            if (SDL_JoystickNumHats(d.stick) > 0)
                r.buttons |= HatButtons(SDL_JoystickGetHat(d.stick, 0));
            const int buttonCount = std::min(SDL_JoystickNumButtons(d.stick), 4);
            for (int i = 0; i < buttonCount; ++i)
                if (SDL_JoystickGetButton(d.stick, i)) r.buttons |= kStickButtons[i];
        }
    }
    return count;
}

}  // namespace platform::sdl
