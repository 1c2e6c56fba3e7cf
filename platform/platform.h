// SPDX-License-Identifier: GPL-3.0-or-later
// The one header the game includes: every service the game asks of the machine.
// Each service has its own header; this one only gathers them.
#pragma once

#include "platform/display.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/system.h"
#include "platform/timer.h"
