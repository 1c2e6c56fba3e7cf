// The small services: sounds, music, input states, timer and the random
// generator, each passing through the trace on its way to the back-end.
#include <chrono>
#include <cstdio>

#include "platform/core.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/timer.h"

using platform::core;

namespace platform {

// Input states for the frame being run, set by the event loop just before it
// calls the frame procedure (from the devices or the replay script).
unsigned sampledInput = 0;
static unsigned inputStates = 0;

// The generator: a 32-bit linear congruential sequence, high bits scaled to
// the range, so that a seed fully decides every draw of a level.
static uint32_t randSeed = 0;

}  // namespace platform

bool SetBuiltinSound(int slot, const unsigned char* wav, size_t size, const char* name) {
    if (!wav || size == 0) return true;  // a slot without a sound stays silent
    std::string error;
    if (!core.backend->LoadSound(slot, wav, size, error)) {
        platform::SetLastError(std::string("built-in sound \"") + name + "\": " + error);
        return false;
    }
    return true;
}

void PlaySound(int n) {
    platform::Trace("\"sound\",%d", n);
    if (!core.sounds.empty()) core.sounds += ',';
    core.sounds += std::to_string(n);
    core.backend->PlaySound(n);
}

static std::string musicFileName;

void SetMusicFileName(const char* name) {
    musicFileName = name;
}

void OpenMusic() {
    platform::Trace("\"music\",\"open\"");
    std::string path = platform::ResolveDataPath(musicFileName);
    std::string error;
    if (!core.backend->OpenMusic(path, error))
        FatalError("Cannot open the music \"" + musicFileName + "\" (" + path + "): " + error +
                   ". Check that the game data is installed, or give its folder with --data DIR.");
}

void PlayMusic() {
    platform::Trace("\"music\",\"play\"");
    core.backend->PlayMusic();
}

void StopMusic() {
    platform::Trace("\"music\",\"stop\"");
    core.backend->StopMusic();
}

void BindKey(InputState state, int virtualKey) {
    core.backend->BindKey(state, virtualKey);
}

void UpdateInput() {
    platform::inputStates = platform::sampledInput;
}

bool InputOn(InputState state) {
    return (platform::inputStates & state) != 0;
}

void SetTimerInterval(int milliseconds) {
    platform::Trace("\"timer\",%d", milliseconds);
    core.timerInterval = milliseconds;
}

int Random(int n) {
    platform::randSeed = platform::randSeed * 134775813u + 1u;
    int result =
        n <= 0 ? 0
               : static_cast<int>(
                     (static_cast<uint64_t>(platform::randSeed) * static_cast<uint64_t>(n)) >> 32);
    platform::Trace("\"random\",%d,%d", n, result);
    return result;
}

void Randomize() {
    unsigned seed;
    if (!platform::HarnessSeed(seed)) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        seed = static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    platform::HarnessRecordSeed(seed);
    platform::Trace("\"reseed\",%u", seed);
    platform::randSeed = seed;
}
