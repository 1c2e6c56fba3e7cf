// Aliens: formations, hit tests, the waves of levels 1 to 6 and 7 to 12, the
// falling rocks and the player's bomb.
#pragma once

#include <cstdint>

// Formations (formations.cpp).
void InitAliens();

// Hit tests (hit_tests.cpp).
bool GunHitTest(int32_t x, int32_t y, int32_t width, int32_t height);
bool ShotHitTest(int32_t x, int32_t y, int32_t width, int32_t height);
bool ShipTouchTest(int32_t x, int32_t y, int32_t width, int32_t height);

// Waves of levels 1 to 6 (early_waves.cpp).
void RunWave1();
void RunWave2();
void RunWave3();
void DrawWave1Alien(uint8_t index);
void DrawWave2Alien(uint8_t index);
void DrawWave3Alien(uint8_t index);

// Waves of levels 7 to 12 (late_waves.cpp).
void RunLateWave1();
void RunLateWave2();
void RunLateWave3();
void DrawLateWave1Alien(uint8_t index);
void DrawLateWave2Alien(uint8_t index);
void DrawLateWave3Alien(uint8_t index);

// Falling rocks (rocks.cpp) and the player's bomb (bomb.cpp).
void RunRocks();
void RunBomb();
