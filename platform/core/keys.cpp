// SPDX-License-Identifier: GPL-3.0-or-later
// The key table: the game's Windows virtual-key codes turned into places on
// the keyboard, once for every back-end.
#include "platform/core/keys.h"

namespace platform {
namespace {

// A virtual-key code and the one or two keys it stands for.
struct KeyPlace {
    int vk;
    KeyId key;
    // 0 when the code stands for one key; no named key has the id 0, as they start at 4.
    KeyId second;
};

// The codes outside the runs of letters, digits, keypad digits and function
// keys. The punctuation keys sit at their places on a US keyboard.
constexpr KeyPlace kKeyPlaces[] = {
    {0x08, key::Backspace, 0},
    {0x09, key::Tab, 0},
    {0x0C, key::Keypad5, 0},  // VK_CLEAR: keypad 5 without Num Lock
    {0x0D, key::Enter, key::KeypadEnter},
    {0x10, key::LeftShift, key::RightShift},
    {0x11, key::LeftCtrl, key::RightCtrl},
    {0x12, key::LeftAlt, key::RightAlt},
    {0x13, key::Pause, 0},
    {0x14, key::CapsLock, 0},
    {0x1B, key::Escape, 0},
    {0x20, key::Space, 0},
    {0x21, key::PageUp, 0},
    {0x22, key::PageDown, 0},
    {0x23, key::End, 0},
    {0x24, key::Home, 0},
    {0x25, key::Left, 0},
    {0x26, key::Up, 0},
    {0x27, key::Right, 0},
    {0x28, key::Down, 0},
    {0x29, key::Select, 0},
    {0x2B, key::Execute, 0},
    {0x2C, key::PrintScreen, 0},
    {0x2D, key::Insert, 0},
    {0x2E, key::Delete, 0},
    {0x2F, key::Help, 0},
    {0x5B, key::LeftGui, 0},
    {0x5C, key::RightGui, 0},
    {0x5D, key::Application, 0},
    {0x5F, key::Sleep, 0},
    {0x6A, key::KeypadMultiply, 0},
    {0x6B, key::KeypadPlus, 0},
    {0x6C, key::KeypadComma, 0},
    {0x6D, key::KeypadMinus, 0},
    {0x6E, key::KeypadPeriod, 0},
    {0x6F, key::KeypadDivide, 0},
    {0x90, key::NumLock, 0},
    {0x91, key::ScrollLock, 0},
    {0xA0, key::LeftShift, 0},
    {0xA1, key::RightShift, 0},
    {0xA2, key::LeftCtrl, 0},
    {0xA3, key::RightCtrl, 0},
    {0xA4, key::LeftAlt, 0},
    {0xA5, key::RightAlt, 0},
    {0xAD, key::Mute, 0},
    {0xAE, key::VolumeDown, 0},
    {0xAF, key::VolumeUp, 0},
    {0xB0, key::AudioNext, 0},
    {0xB1, key::AudioPrevious, 0},
    {0xB2, key::AudioStop, 0},
    {0xB3, key::AudioPlay, 0},
    {0xBA, key::Semicolon, 0},
    {0xBB, key::Equals, 0},
    {0xBC, key::Comma, 0},
    {0xBD, key::Minus, 0},
    {0xBE, key::Period, 0},
    {0xBF, key::Slash, 0},
    {0xC0, key::Grave, 0},
    {0xDB, key::LeftBracket, 0},
    {0xDC, key::Backslash, 0},
    {0xDD, key::RightBracket, 0},
    {0xDE, key::Apostrophe, 0},
    {0xE2, key::NonUsBackslash, 0},
};

}  // namespace

// Letters and the digits 1 to 9 run in the same order as ids and as characters, so an offset is
// enough: P is 19, and 'a' + (19 - 4) is 'p'. The digit 0 has its id after 9 but its character
// before 1, so it sits in the table instead.
KeyLabel UsLabelOfKey(KeyId key) {
    if (key >= key::A && key < key::A + 26) return 'a' + (key - key::A);
    if (key >= key::Digit1 && key < key::Digit1 + 9) return '1' + (key - key::Digit1);
    struct Typed {
        KeyId key;
        char typed;
    };
    static constexpr Typed kTyped[] = {
        {key::Digit0, '0'},       {key::Enter, '\r'},     {key::Escape, '\x1B'},
        {key::Backspace, '\b'},   {key::Tab, '\t'},       {key::Space, ' '},
        {key::Minus, '-'},        {key::Equals, '='},     {key::LeftBracket, '['},
        {key::RightBracket, ']'}, {key::Backslash, '\\'}, {key::Semicolon, ';'},
        {key::Apostrophe, '\''},  {key::Grave, '`'},      {key::Comma, ','},
        {key::Period, '.'},       {key::Slash, '/'},      {key::Delete, '\x7F'},
    };
    for (const Typed& t : kTyped)
        if (t.key == key) return t.typed;
    // The high bit keeps places apart from characters: the right arrow, 79, becomes 1073741824 +
    // 79, while a plain 79 would be the letter O. The keypad's keys end here too, so their labels
    // differ from those of the same signs on the main keys.
    return kLabelOfPlace | key;
}

// Fills only as many entries of out as it returns; the rest keep what they held. The runs are
// tried first, then the table, where the first entry with the code decides.
int KeysOfVirtualKey(int vk, KeyId out[2]) {
    // Maps a run of codes onto a run of ids by the distance from its first code: 0x74 is 4 past
    // 0x70, so it gives F1 + 4 = 62, which is F5. This holds only while both runs have no gaps.
    auto run = [&](int first, KeyId firstKey) {
        out[0] = firstKey + (vk - first);
        return 1;
    };
    if (vk >= 'A' && vk <= 'Z') return run('A', key::A);
    if (vk >= '1' && vk <= '9') return run('1', key::Digit1);
    if (vk >= 0x61 && vk <= 0x69) return run(0x61, key::Keypad1);  // keypad 1 to 9
    if (vk >= 0x70 && vk <= 0x7B) return run(0x70, key::F1);       // F1 to F12
    if (vk >= 0x7C && vk <= 0x87) return run(0x7C, key::F13);      // F13 to F24
    // Both zeros come before the 1 as codes but after the 9 as ids (39 after 38, 98 after 97), so
    // neither can join the run of its digits.
    if (vk == '0') return run('0', key::Digit0);
    if (vk == 0x60) return run(0x60, key::Keypad0);
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.vk != vk) continue;
        out[0] = place.key;
        if (place.second == 0) return 1;
        out[1] = place.second;
        return 2;
    }
    return 0;
}

// Compares places, not labels, so a sign found on two keys needs both listed: KeypadMinus beside
// Minus, KeypadPlus beside Equals.
bool PlatformReadsKey(KeyId k) {
    static constexpr KeyId kRead[] = {
        key::Backspace,   key::F5,     key::F9,      key::P,     key::T,
        key::Space,       key::Right,  key::Equals,  key::Minus, key::KeypadPlus,
        key::KeypadMinus, key::PageUp, key::PageDown};
    for (KeyId read : kRead)
        if (read == k) return true;
    return false;
}

}  // namespace platform
