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
// Called by the program entry with --level N (1 to 12; 0 when not given): the
// run's first level start goes to level N.
void SetFirstLevel(int level);

// Level script (level_script.cpp).
void RunLevelScript();
