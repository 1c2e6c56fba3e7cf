// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: what the program says when it cannot start or must
// stop, in the usual form: what happened and what to do, before the game's
// own message.
#pragma once

#include <string>

namespace platform {

// Why the display could not be opened and what to do ("no display could be
// opened (DISPLAY is not set; ...)").
std::string NoDisplayReason();

// True when a person may be at the window to answer a message box: not on a
// build or test machine, which sets CI.
bool SomeoneCanAnswer();

// The message broken into lines of at most `width` characters at spaces (a
// longer word, such as a path, is broken where the line is full), so that a
// message box stays narrow.
std::string WrapForBox(const std::string& message, size_t width = 60);

}  // namespace platform
