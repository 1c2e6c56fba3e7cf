// SPDX-License-Identifier: GPL-3.0-or-later
// The frame timer.
#pragma once

// Called by FormCreate, RunMenu and StartLevel. The frame procedure is called
// when at least this many milliseconds have passed since its previous call.
void SetTimerInterval(int milliseconds);
