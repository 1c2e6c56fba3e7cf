// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: the tune of the data folder, opened, played and stopped
// through the back-end; the core keeps the requests and tells their ends.
#include "platform/music.h"

#include <string>
#include <vector>

#include "platform/core/data_folder.h"
#include "platform/core/input_file.h"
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
    // The tune is looked through here, once, by every back-end alike: a
    // broken one ends the start-up whether or not the game has sound. Only a
    // regular file of a tune's size is read.
    std::string error;
    std::vector<unsigned char> bytes;
    platform::TuneFacts facts;
    if (platform::ReadRegularFile(path, platform::kMostTuneBytes, bytes, error) &&
        !platform::CheckTune(bytes.data(), bytes.size(), facts, error)) {
        error = "not a tune the game can play: " + error;
    }
    if (!error.empty() || !core.run.backend->OpenMusic(path, error))
        platform::DataFileFailed(core.run.musicFileName, path, error);
    core.run.music.Opened();
}

void PlayMusic() {
    platform::Trace("\"music\",\"play\"");
    core.run.music.Play();
    // While time runs back the tune stands; it plays on when the rewind ends.
    if (!core.practice.rewinding) core.run.backend->PlayMusic();
}

void StopMusic() {
    platform::Trace("\"music\",\"stop\"");
    // Nothing plays, so nothing ends, unless a request runs.
    if (core.run.music.Stop()) core.run.backend->StopMusic();
}
