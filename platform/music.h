// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: one MIDI file played through the soundfont synthesiser.
#pragma once

// Called by FormCreate. Names the tune the next OpenMusic opens.
void SetMusicFileName(const char* name);

// Called by FormCreate. Closes the tune if open, then opens the file named by
// SetMusicFileName. A missing file stops the program with a message.
void OpenMusic();

// Called by FormCreate and notify. Plays on from the current position (from
// the start when the tune had ended) and raises notify when this play ends,
// whether the tune finished or StopMusic cut it short.
void PlayMusic();

// Called by FormKeyDown and the end of the game. Stops the play request; its
// notify follows before the next frame.
void StopMusic();
