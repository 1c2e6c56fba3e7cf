// SPDX-License-Identifier: GPL-3.0-or-later
// The background music: a siege march in D minor written as a General MIDI
// format-1 file (conductor, drums, bass, strings, brass, lead).
#pragma once

#include <cstdint>
#include <vector>

namespace ag {

std::vector<uint8_t> makeMusic();

}  // namespace ag
