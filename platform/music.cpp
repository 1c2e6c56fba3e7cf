// Background music: the tune of the data folder, opened, played and stopped
// through the back-end; the core keeps the requests and tells their ends.
#include "platform/music.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/data_folder.h"
#include "platform/core/platform.h"
#include "platform/core/trace.h"
#include "platform/formats/tune_check.h"

using platform::core;

void SetMusicFileName(const char* name) {
    core.run.musicFileName = name;
}

void OpenMusic() {
    platform::Trace("\"music\",\"open\"");
    std::string path = platform::ResolveDataPath(core.run.musicFileName);
    std::string error = platform::UnreadableReason(path);
    if (error.empty()) {
        // The tune is looked through here, once, by every back-end alike: a
        // broken one ends the start-up whether or not the game has sound.
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
        platform::TuneFacts facts;
        if (!file.eof() && file.fail()) {
            error = "it cannot be read to its end";
        } else if (!platform::CheckTune(bytes.data(), bytes.size(), facts, error)) {
            error = "not a tune the game can play: " + error;
        }
    }
    if (!error.empty() || !core.run.backend->OpenMusic(path, error))
        platform::DataFileFailed(core.run.musicFileName, path, error);
    core.run.music.Opened();
}

void PlayMusic() {
    platform::Trace("\"music\",\"play\"");
    core.run.music.Play();
    core.run.backend->PlayMusic();
}

void StopMusic() {
    platform::Trace("\"music\",\"stop\"");
    // Nothing plays, so nothing ends, unless a request runs.
    if (core.run.music.Stop()) core.run.backend->StopMusic();
}
