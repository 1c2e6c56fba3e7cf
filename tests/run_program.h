// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program headless with a replay script and reads its state
// dump back, one line per frame (frame 0 first), each line parsed as JSON
// only when a test first looks at it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "json.h"

// The lines of a state dump. A whole level's dump runs to tens of megabytes:
// lines are kept as text and parsed the first time they are read.
class StateDump {
   public:
    StateDump() = default;
    explicit StateDump(const std::string& path) { Read(path); }
    void Read(const std::string& path);

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // The line of frame `f` as written, and parsed.
    const std::string& Line(size_t f) const { return lines_[f]; }
    const Json& operator[](size_t f) const;
    const Json& back() const { return (*this)[size() - 1]; }

   private:
    std::vector<std::string> lines_;
    mutable std::vector<std::unique_ptr<Json>> parsed_;
};

struct ProgramRun {
    int status = -1;
    std::string errors;  // what the program wrote to standard error
    StateDump frames;    // frames[F] is the dump after the F-th frame call
};

// `script` is the text of the --input file; `extra` are further options.
ProgramRun RunBinary(const std::string& script, long frames, const std::string& extra = "");

// A recording replayed: runs `script` (a recording the program wrote) for
// the frames that `recorded` (the state dump of the recorded run) holds and
// expects every line of the replay's dump to be that line of the recorded
// run's, byte for byte. Returns the replay.
ProgramRun ExpectReplaysAsRecorded(const std::string& script, const StateDump& recorded,
                                   const std::string& extra = "");

// The replay script of a game that the test player (--steer) plays for `frames` frames
// with the options `extra` (such as --level and --seed): play is confirmed in
// frame 20, the level starts in frame 21.
std::string BotScript(long frames, const std::string& extra);

// A picture as 0xRRGGBB pixels, row by row.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a PNG file (a screenshot); false when it is none.
bool ReadPng(const std::string& path, Rgb& out);

// The screen after the frame `frames` of `script` run with `extra`, written
// by --screenshot to the scratch file `name` and read back: "" when the run
// ended well and the picture is the 640 x 480 screen, else what went wrong.
std::string ScreenAfter(const std::string& script, long frames, const std::string& extra,
                        const std::string& name, Rgb& shot);

// The path of a new file in the test's scratch folder.
std::string ScratchPath(const std::string& name);
