// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files of the data folder, as the game names them
// ("back\logo.bmp"; the platform finds them under the data folder), with the
// size that the asset generator paints and the tests check, and whether the
// picture is drawn without a colour key (opaque: no see-through black). The
// game loads them by these names, the generator writes them and the tests
// read them back. Header only and free of the platform, like slots.h.
#pragma once

// The files that the game names one by one; the alien and boss pictures after
// them are named by the level start's loaders from a prefix and a number.
enum DataFile : int {
    fileLogo,          // the intro logo
    fileMenuBack,      // the menu background
    fileMenuPlay,      // the menu's entry for play
    fileMenuQuit,      // the menu's entry for quit
    fileGate,          // the gate
    fileGateStruck,    // the gate while it is struck
    fileGateRepaired,  // the gate while it is repaired
    fileShipFlame,     // the flame above the ship, levels 7 to 12
    // 8 to 22: the five pictures of each early alien kind, interleaved.
    fileLateWave1 = 23,  // the late kind-1 alien
    fileLateWave2 = 24,  // the late kind-2 alien
    fileLateWave3 = 25,  // the late kind-3 alien
    // 26 to 37: the two bosses' stages, shots and flames.
    kDataFileCount = 38,
};

struct DataFileInfo {
    const char* name;
    int width, height;
    bool opaque;
};

// In the order the generator paints them (the order of the contact sheet).
// clang-format off
inline constexpr DataFileInfo kDataFileTable[kDataFileCount] = {
    {"back\\logo.bmp", 640, 480, true},     {"back\\podklad.bmp", 640, 480, true},
    {"back\\hra.bmp", 250, 50, false},      {"back\\konec.bmp", 250, 50, false},
    {"back\\vrata1.bmp", 470, 470, true},   {"back\\vrata2.bmp", 470, 470, true},
    {"back\\vrata3.bmp", 470, 470, true},   {"back\\ohen.bmp", 100, 200, false},
    {"aliens\\vos1.bmp", 84, 69, false},    {"aliens\\fig1.bmp", 66, 74, false},
    {"aliens\\ta1.bmp", 60, 54, false},     {"aliens\\vos2.bmp", 84, 69, false},
    {"aliens\\fig2.bmp", 66, 74, false},    {"aliens\\ta2.bmp", 60, 54, false},
    {"aliens\\vos3.bmp", 84, 69, false},    {"aliens\\fig3.bmp", 66, 74, false},
    {"aliens\\ta3.bmp", 60, 54, false},     {"aliens\\vos4.bmp", 84, 69, false},
    {"aliens\\fig4.bmp", 66, 74, false},    {"aliens\\ta4.bmp", 60, 54, false},
    {"aliens\\vos5.bmp", 84, 69, false},    {"aliens\\fig5.bmp", 66, 74, false},
    {"aliens\\ta5.bmp", 60, 54, false},     {"aliens\\c1.bmp", 90, 80, false},
    {"aliens\\drab1.bmp", 76, 72, false},   {"aliens\\taa.bmp", 72, 72, false},
    {"aliens\\vr1.bmp", 240, 130, false},   {"aliens\\vr21.bmp", 250, 150, false},
    {"aliens\\vr2.bmp", 240, 130, false},   {"aliens\\vr22.bmp", 250, 150, false},
    {"aliens\\vr3.bmp", 240, 130, false},   {"aliens\\vr23.bmp", 250, 150, false},
    {"aliens\\vr4.bmp", 240, 130, false},   {"aliens\\vr24.bmp", 250, 150, false},
    {"aliens\\vr5.bmp", 40, 40, false},     {"aliens\\vr25.bmp", 40, 40, false},
    {"aliens\\ohen.bmp", 38, 268, false},   {"aliens\\ohen2.bmp", 250, 250, false},
};
// clang-format on

// The music, as the game names it.
inline constexpr char kMusicFileName[] = "back\\hra.mid";
