// The bosses of levels 6 and 12: shared state, set-up, shots and both fights.
#pragma once

#include <cstdint>

extern int32_t bossHealth;  // boss strength, shown by the boss gauge

// Set-up and shots (boss_shots.cpp).
void InitBoss();
void RunBossShots();

// Level 6 (boss1.cpp).
void RunBoss1();
void DrawBoss1();
void RunBoss1Flames();

// Level 12 (boss2.cpp).
void RunBoss2();
void DrawBoss2();
void RunBoss2Flame();
