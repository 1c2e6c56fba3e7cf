// SPDX-License-Identifier: GPL-3.0-or-later
// Screens and level flow: intro, menu, level start and the level script.
#pragma once

// Intro and menu (intro_menu.cpp).
void RunIntro();  // draws and presents one intro frame
void RunMenu();   // sets the menu up when due, draws and presents one menu frame

// Level start (level_start.cpp).
void StartLevel();
void LoadAlienSets(const char* first, const char* second, const char* third);
void LoadAlienSet4(const char* prefix, const char* flame);
void LoadLateAliens();
// Run by StartLevel when a load is due, once the gate pictures are in and
// before the level's own pictures load; null in a game started as usual. The
// program entry points it at its first-level jump (--level N).
extern void (*beforeLevelPictures)();

// Level script (level_script.cpp).
void RunLevelScript();
