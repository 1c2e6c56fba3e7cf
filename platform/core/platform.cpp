// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's one record, and its reset.
#include "platform/core/platform.h"

namespace platform {

Platform core;

void Platform::Reset() {
    if (run.glyphs) {
        run.glyphs->Close();
        delete run.glyphs;
    }
    if (run.backend) {
        run.backend->Close();
        delete run.backend;
    }
    *this = Platform();
}

void SetLastError(const std::string& message) {
    core.run.lastError = message;
}

}  // namespace platform

const std::string& LastError() {
    return platform::core.run.lastError;
}
