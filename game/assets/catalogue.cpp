#include "game/assets/catalogue.h"

#include "game/assets/builtin.h"

// ImageList: black is see-through in every slot but 0 and 2; slot 1 is
// designed transparent, but the game switches that off after each load.
// clang-format off
const SlotDesign kImageListDesign[kImageListSlots] = {
    {"ob0", false}, {"ob1", true}, {"ob2", false}, {"r1", true}, {"r2", true}, {"r3", true},  // 0..5
    {"kulomet", true}, {"vy1", true}, {"v2", true}, {"v3", true}, {"v4", true}, {"v5", true},  // 6..11
    {"v6", true}, {"a11", true}, {"a12", true}, {"a13", true}, {"a14", true}, {"a1m", true},  // 12..17
    {"a21", true}, {"a22", true}, {"a23", true}, {"a24", true}, {"a2m", true}, {"a31", true},  // 18..23
    {"a32", true}, {"a33", true}, {"a34", true}, {"a3m", true}, {"a41", true}, {"a42", true},  // 24..29
    {"a43", true}, {"a44", true}, {"a4m", true}, {"kamen1", true}, {"kamen2", true}, {"zasah", true},  // 30..35
    {"alnaboj", true}, {"zivot", true}, {"zbrane", true}, {"brana", true}, {"booss", true}, {"alzbran1", true},  // 36..41
};
// clang-format on

const SlotDesign kImageList2Design[kImageList2Slots] = {
    {"nab1", true},  {"nab2", true},    {"nab3", true}, {"boss", true},  {"pause", true},
    {"level", true}, {"bohuzel", true}, {"bomb", true}, {"zivot", true},
};

const char* const kSoundNames[kSoundSlots] = {"vybuch", "kul", "cerv", "vos", "voskary"};

const char kLogoFile[] = "back\\logo.bmp";
const char kMenuBackFile[] = "back\\podklad.bmp";
const char kMenuPlayFile[] = "back\\hra.bmp";
const char kMenuQuitFile[] = "back\\konec.bmp";
const char kGateFile[] = "back\\vrata1.bmp";
const char kGateHitFile[] = "back\\vrata2.bmp";
const char kGateRepairFile[] = "back\\vrata3.bmp";
const char kShipFlameFile[] = "back\\ohen.bmp";
const char kMusicFile[] = "back\\hra.mid";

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

bool RegisterAssets() {
    for (int slot = 0; slot < kImageListSlots; ++slot) {
        const BuiltinBlob& b = kBuiltinImageList[slot];
        if (!SetBuiltinPicture(ImageList, slot, b.data, b.size, kImageListDesign[slot].name))
            return false;
        SetSpriteTransparent(ImageList, slot, kImageListDesign[slot].transparent);
    }
    for (int slot = 0; slot < kImageList2Slots; ++slot) {
        const BuiltinBlob& b = kBuiltinImageList2[slot];
        if (!SetBuiltinPicture(ImageList2, slot, b.data, b.size, kImageList2Design[slot].name))
            return false;
        SetSpriteTransparent(ImageList2, slot, kImageList2Design[slot].transparent);
    }
    if (!SetFramePicture(kBuiltinFramePicture.data, kBuiltinFramePicture.size)) return false;
    for (int slot = 0; slot < kSoundSlots; ++slot)
        if (!SetBuiltinSound(slot, kBuiltinSounds[slot].data, kBuiltinSounds[slot].size,
                             kSoundNames[slot]))
            return false;
    SetWindowIcon(kBuiltinIcon.data, kBuiltinIcon.size);
    for (const KeyBinding& binding : kKeyTable)
        for (int key : binding.keys)
            if (key) BindKey(binding.state, key);
    return true;
}
