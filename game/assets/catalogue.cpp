// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assets/catalogue.h"

#include "game/assets/builtin.h"

static_assert(kImageSlotCount == kImageListSlots && kImage2SlotCount == kImageList2Slots,
              "the slot table names every slot of both sprite lists");

// Letters H J K L steer like the arrows and the keypad.
const KeyBinding kKeyTable[kInputStateCount] = {
    {inUp, {75, 38, 104}},     // K, Up, keypad 8
    {inDown, {74, 40, 98}},    // J, Down, keypad 2
    {inLeft, {72, 37, 100}},   // H, Left, keypad 4
    {inRight, {76, 39, 102}},  // L, Right, keypad 6
    {inFire, {32, 0, 0}},      // Space
    {inBomb, {13, 0, 0}},      // Enter
    {inPause, {80, 0, 0}},     // P
    {inToggle, {112, 0, 0}},   // F1
};

// The letters, digits and punctuation of the status display and the end
// screen, and the sizes they are drawn in (status.cpp): their glyphs are
// ready before the first level frame.
const char kTextCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 %-=/.:ŠÍ";
const int kTextSizes[] = {10, 12, 15};

// The backgrounds that must cover their surface: the menu's 640 x 480 screen
// and the gates' 470 x 470 play area, drawn unscaled from (0, 0).
const DataFile kFixedSizeFiles[] = {fileMenuBack, fileGate, fileGateStruck, fileGateRepaired};

bool RegisterAssets() {
    for (int slot = 0; slot < kImageSlotCount; ++slot) {
        const BuiltinBlob& b = kBuiltinImageList[slot];
        const SlotInfo& info = kImageListSlotTable[slot];
        if (!SetBuiltinPicture(ImageList, slot, b.data, b.size, info.name)) return false;
        SetSpriteTransparent(ImageList, slot, info.transparent);
    }
    for (int slot = 0; slot < kImage2SlotCount; ++slot) {
        const BuiltinBlob& b = kBuiltinImageList2[slot];
        const SlotInfo& info = kImageList2SlotTable[slot];
        if (!SetBuiltinPicture(ImageList2, slot, b.data, b.size, info.name)) return false;
        SetSpriteTransparent(ImageList2, slot, info.transparent);
    }
    if (!SetFramePicture(kBuiltinFramePicture.data, kBuiltinFramePicture.size)) return false;
    for (int slot = 0; slot < kSoundSlots; ++slot) {
        const SoundInfo& sound = kSoundTable[slot];
        SetSoundMix(slot, sound.level, sound.copies);
        if (!SetBuiltinSound(slot, kBuiltinSounds[slot].data, kBuiltinSounds[slot].size,
                             sound.name))
            return false;
    }
    SetWindowIcon(kBuiltinIcon.data, kBuiltinIcon.size);
    for (const KeyBinding& binding : kKeyTable)
        for (int key : binding.keys)
            if (key) BindKey(binding.state, key);
    for (int size : kTextSizes) PrepareText(kTextCharacters, size);
    for (DataFile f : kFixedSizeFiles)
        RequirePictureSize(kDataFileTable[f].name, kDataFileTable[f].width,
                           kDataFileTable[f].height);
    // Decoded now, the pictures cost the menu and the level starts no decoding.
    for (const DataFileInfo& file : kDataFileTable) PreparePicture(file.name);
    return true;
}
