// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: keys named by their place on the keyboard, whatever
// the layout, so that the game's H, J, K, L and P sit where the player
// expects them. A key's id is its USB HID usage number on the keyboard page
// (SDL's scancodes are the same numbers; the media keys have SDL's numbers).
// The player's own keys in the settings file are named by their labels
// instead (KeyLabel), as the keyboard in front of the player shows them.
#pragma once

namespace platform {

using KeyId = int;
// One above the largest key id.
constexpr KeyId kKeyIdCount = 512;

namespace key {
constexpr KeyId A = 4;  // to Z = 29
constexpr KeyId P = 19;
constexpr KeyId T = 23;
constexpr KeyId Digit1 = 30;  // to Digit9 = 38
constexpr KeyId Digit0 = 39;
constexpr KeyId Enter = 40;
constexpr KeyId Escape = 41;
constexpr KeyId Backspace = 42;
constexpr KeyId Tab = 43;
constexpr KeyId Space = 44;
constexpr KeyId Minus = 45;
constexpr KeyId Equals = 46;
constexpr KeyId LeftBracket = 47;
constexpr KeyId RightBracket = 48;
constexpr KeyId Backslash = 49;
constexpr KeyId Semicolon = 51;
constexpr KeyId Apostrophe = 52;
constexpr KeyId Grave = 53;
constexpr KeyId Comma = 54;
constexpr KeyId Period = 55;
constexpr KeyId Slash = 56;
constexpr KeyId CapsLock = 57;
constexpr KeyId F1 = 58;  // to F12 = 69
constexpr KeyId F2 = 59;
constexpr KeyId F5 = 62;
constexpr KeyId F9 = 66;
constexpr KeyId F11 = 68;
constexpr KeyId F12 = 69;
constexpr KeyId PrintScreen = 70;
constexpr KeyId ScrollLock = 71;
constexpr KeyId Pause = 72;
constexpr KeyId Insert = 73;
constexpr KeyId Home = 74;
constexpr KeyId PageUp = 75;
constexpr KeyId Delete = 76;
constexpr KeyId End = 77;
constexpr KeyId PageDown = 78;
constexpr KeyId Right = 79;
constexpr KeyId Left = 80;
constexpr KeyId Down = 81;
constexpr KeyId Up = 82;
constexpr KeyId NumLock = 83;
constexpr KeyId KeypadDivide = 84;
constexpr KeyId KeypadMultiply = 85;
constexpr KeyId KeypadMinus = 86;
constexpr KeyId KeypadPlus = 87;
constexpr KeyId KeypadEnter = 88;
constexpr KeyId Keypad1 = 89;  // to Keypad9 = 97
constexpr KeyId Keypad5 = 93;
constexpr KeyId Keypad0 = 98;
constexpr KeyId KeypadPeriod = 99;
constexpr KeyId NonUsBackslash = 100;
constexpr KeyId Application = 101;
constexpr KeyId F13 = 104;  // to F24 = 115
constexpr KeyId Execute = 116;
constexpr KeyId Help = 117;
constexpr KeyId Select = 119;
constexpr KeyId Mute = 127;
constexpr KeyId VolumeUp = 128;
constexpr KeyId VolumeDown = 129;
constexpr KeyId KeypadComma = 133;
constexpr KeyId LeftCtrl = 224;
constexpr KeyId LeftShift = 225;
constexpr KeyId LeftAlt = 226;
constexpr KeyId LeftGui = 227;
constexpr KeyId RightCtrl = 228;
constexpr KeyId RightShift = 229;
constexpr KeyId RightAlt = 230;
constexpr KeyId RightGui = 231;
constexpr KeyId AudioNext = 258;
constexpr KeyId AudioPrevious = 259;
constexpr KeyId AudioStop = 260;
constexpr KeyId AudioPlay = 261;
constexpr KeyId Sleep = 282;
}  // namespace key

// A key's label on the player's layout: the character the key types without
// Shift (a Unicode code point, letters in lower case), or, for a key that
// types none (the arrows, Return, the keypad), kLabelOfPlace plus its place.
// SDL's key codes are these numbers. 0: not known.
using KeyLabel = int;
constexpr KeyLabel kLabelOfPlace = 1 << 30;

// The label a key has on a US keyboard (SDL's default key codes), for a
// device that cannot tell the player's layout.
KeyLabel UsLabelOfKey(KeyId key);

// A key (a place, or a label) and the input state it gives.
struct KeyBinding {
    KeyId key;
    unsigned state;
};

// Whether the platform itself reads the key: rewind, quick save and load,
// and the replay viewer's keys. A page keeps the browser's own use of them
// (F5 reloads, Backspace goes back) from happening.
bool PlatformReadsKey(KeyId key);

// The one or two keys that a Windows virtual-key code of the game's key
// table stands for (a few codes name a left and a right key; Enter is also
// the keypad Enter). Returns the count, 0 for a code that names no key.
int KeysOfVirtualKey(int virtualKey, KeyId out[2]);

}  // namespace platform
