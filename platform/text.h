// Inside the platform: set-up and shut-down of the text rasteriser that
// DrawText uses.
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
