// Background music: the tune of the data folder, opened, played and stopped
// through the back-end.
#include "platform/music.h"

#include <string>

#include "platform/files.h"
#include "platform/shared.h"
#include "platform/trace.h"

using platform::core;

namespace {
std::string musicFileName;
}  // namespace

void SetMusicFileName(const char* name) {
    musicFileName = name;
}

void OpenMusic() {
    platform::Trace("\"music\",\"open\"");
    std::string path = platform::ResolveDataPath(musicFileName);
    std::string error = platform::UnreadableReason(path);
    if (!error.empty() || !core.backend->OpenMusic(path, error))
        platform::DataFileFailed(musicFileName, path, error);
}

void PlayMusic() {
    platform::Trace("\"music\",\"play\"");
    core.backend->PlayMusic();
}

void StopMusic() {
    platform::Trace("\"music\",\"stop\"");
    core.backend->StopMusic();
}
