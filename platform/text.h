// Inside the platform: set-up and shut-down of the text rasteriser that
// DrawText uses.
#pragma once

#include <string>

namespace platform {

// Finds the face for the game's texts. False with a message when there is none.
bool InitText(std::string& error);
void ShutdownText();

}  // namespace platform
