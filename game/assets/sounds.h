// SPDX-License-Identifier: GPL-3.0-or-later
// The sound slots of DXWaveList1, by name. The game, the asset generator and
// the tests all read this one table: a slot's short name, its level in the
// mix and how many of its copies may sound at once (a further start fades
// out the oldest). Header only and free of the platform, like slots.h, so
// the generator can include it; the game hands the levels to the platform.
#pragma once

enum SoundSlot { vybuch = 0, kul = 1, cerv = 2, vos = 3, voskary = 4 };
constexpr int kSoundSlots = 5;

struct SoundInfo {
    const char* name;
    float level;  // gain in the mix, before the player's sound volume
    int copies;
};

// The machine gun starts a shot every two or three frames and the missile
// launch every two or three, so without a share their copies pile up to
// seven deep; with it, every start is still heard and the oldest copy fades
// out. Held fire sounds all the time, so the gun and the missile sit lowest;
// at most two explosions ring at once.
inline constexpr SoundInfo kSoundTable[kSoundSlots] = {
    {"vybuch", 0.36f, 2},   // explosion, 2 s
    {"kul", 0.24f, 3},      // machine-gun shot, 0.44 s
    {"cerv", 0.30f, 3},     // cannon shot, 0.46 s
    {"vos", 0.16f, 3},      // missile launch, 1.1 s
    {"voskary", 0.28f, 3},  // alien shot and bomb, 1.15 s
};
