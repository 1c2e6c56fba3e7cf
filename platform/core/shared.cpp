// The state that the platform's services share for the whole run.
#include "platform/core/shared.h"

namespace platform {

Core core;
unsigned sampledInput = 0;

namespace {
std::string lastError;
}  // namespace

void SetLastError(const std::string& message) {
    lastError = message;
}

}  // namespace platform

const std::string& LastError() {
    return platform::lastError;
}
