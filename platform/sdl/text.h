// Inside the SDL back-end: set-up and shut-down of SDL_ttf and the face of
// the game's texts, which the glyph source reads (and the glyph table's tool
// of the browser build).
#pragma once

#include <string>

namespace platform {

// Finds the face for the game's texts. False with a message when there is none.
bool InitText(std::string& error);
void ShutdownText();
// The font file of the game's texts, once InitText has found it (the browser
// build's glyph table is drawn from the same file).
const std::string& TextFontFile();

}  // namespace platform
