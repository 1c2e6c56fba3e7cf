// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects: the built-in sounds handed to the back-end, and every play
// noted for the trace and the state dump.
#include "platform/sound.h"

#include <string>

#include "platform/core/platform.h"
#include "platform/core/trace.h"

using platform::core;

bool SetBuiltinSound(int slot, const unsigned char* wav, size_t size, const char* name) {
    if (!wav || size == 0) return true;  // a slot without a sound stays silent
    std::string error;
    if (!core.run.backend->LoadSound(slot, wav, size, error)) {
        platform::SetLastError(std::string("built-in sound \"") + name + "\": " + error);
        return false;
    }
    return true;
}

void SetSoundMix(int slot, float level, int copies) {
    core.run.backend->SetSoundMix(slot, level, copies);
}

void PlaySound(int n) {
    platform::Trace("\"sound\",%d", n);
    platform::NoteSound(n);
    // A frame run again to show it while time runs back is not heard, nor
    // one that a seek or a fast replay runs on the way.
    if (!core.practice.rerun && !core.practice.viewer.quiet) core.run.backend->PlaySound(n);
}
