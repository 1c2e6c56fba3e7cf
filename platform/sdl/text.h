// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the SDL back-end: the font file of the game's texts, which the
// desktop's glyph source reads (and from which the glyph table's tool draws
// the browser build's table).
#pragma once

#include <string>

namespace platform {

// The game's face (MS Sans Serif) where fontconfig has it, else the nearest
// narrow face it has, else DejaVu Sans.
std::string GameFontFile();

}  // namespace platform
