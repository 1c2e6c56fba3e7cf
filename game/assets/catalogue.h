// The asset catalogue: every sprite slot, sound, file name and key binding of
// the game. Slot numbers are fixed; the rest of the game names a picture by
// its list and slot and a sound by its slot.
#pragma once

#include "platform/platform.h"

// A sprite slot's design: its name and whether black is see-through.
struct SlotDesign {
    const char* name;
    bool transparent;
};

extern const SlotDesign kImageListDesign[kImageListSlots];
extern const SlotDesign kImageList2Design[kImageList2Slots];

// Sounds of DXWaveList1.
enum SoundSlot { vybuch = 0, kul = 1, cerv = 2, vos = 3, voskary = 4 };
extern const char* const kSoundNames[kSoundSlots];

// Files read at run time, named as the game names them.
extern const char kLogoFile[];        // "back\logo.bmp": intro logo
extern const char kMenuBackFile[];    // "back\podklad.bmp": menu background
extern const char kMenuPlayFile[];    // "back\hra.bmp": menu entry for play
extern const char kMenuQuitFile[];    // "back\konec.bmp": menu entry for quit
extern const char kGateFile[];        // "back\vrata1.bmp": the gate
extern const char kGateHitFile[];     // "back\vrata2.bmp": the gate while struck
extern const char kGateRepairFile[];  // "back\vrata3.bmp": the gate while repaired
extern const char kShipFlameFile[];   // "back\ohen.bmp": flame above the ship, levels 7 to 12
extern const char kMusicFile[];       // "back\hra.mid": the music

// Key table: up to three Windows virtual-key codes per input state (0 ends).
struct KeyBinding {
    InputState state;
    int keys[3];
};
extern const KeyBinding kKeyTable[kInputStateCount];

// Gives the platform every built-in picture, sound and key binding. Called by
// the program entry before the main window is created.
bool RegisterAssets();
