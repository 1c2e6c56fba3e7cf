// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects: numbered slots played in overlapping voices.
#pragma once

#include <cstddef>

// Called by the asset catalogue at start-up, before the slot's sound: how the
// slot sits in the mix, its gain (before the player's sound volume) and how
// many of its copies may sound at once, on the desktop and in the browser
// alike. A slot given none plays at full level with one copy.
void SetSoundMix(int slot, float level, int copies);

// Called by the asset catalogue at start-up: the WAV bytes of a sound slot
// (which must stay alive). Returns false with LastError() set when they do not
// decode.
bool SetBuiltinSound(int slot, const unsigned char* wav, size_t size, const char* name);

// Called by the game. Starts sound n from its start in a new voice and returns
// at once. Plays of one slot overlap up to its copies (SetSoundMix): a
// further start fades out its oldest copy; starts within 30 ms of each other
// are one louder copy.
void PlaySound(int n);
