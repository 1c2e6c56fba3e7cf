// Sound effects: numbered slots played in overlapping voices.
#pragma once

#include <cstddef>

constexpr int kSoundSlots = 5;

// Called by the asset catalogue at start-up: the WAV bytes of a sound slot
// (which must stay alive). Returns false with LastError() set when they do not
// decode.
bool SetBuiltinSound(int slot, const unsigned char* wav, size_t size, const char* name);

// Called by the game. Starts sound n from its start in a new voice and returns
// at once; plays overlap without limit.
void PlaySound(int n);
