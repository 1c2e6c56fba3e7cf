// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Every program these tests start reads and writes its settings file in the
// scratch folder, never the player's own, and keeps its window's state in a
// folder of the test's own (a window left by one test opens no other).
static const bool kScratchSettings = [] {
    // The process id gives each test process a state folder of its own, while the config folder is
    // shared. The variables are set in this process's environment because the programs started
    // through std::system inherit it.
    const std::string state = OBRANA_SCRATCH "/state/" + std::to_string(::getpid());
    return ::setenv("XDG_CONFIG_HOME", OBRANA_SCRATCH "/config", 1) == 0 &&
           ::setenv("XDG_STATE_HOME", state.c_str(), 1) == 0;
}();

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened gives "", the same as an
// empty one.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two dump lines part, with a little of each from there: the lines
// are kilobytes long.
std::string Difference(const std::string& recorded, const std::string& replayed) {
    // The search stops at the shorter line's end, since std::mismatch reads as many characters
    // from `replayed` as from the range of `recorded`. For "abc" against "abcd" the result is 3.
    const size_t at = static_cast<size_t>(
        std::mismatch(recorded.begin(),
                      recorded.begin() + std::min(recorded.size(), replayed.size()),
                      replayed.begin())
            .first -
        recorded.begin());
    // Never past either line's end, so substr below cannot throw. A difference at 500 shows
    // characters 440 to 599.
    const size_t from = at < 60 ? 0 : at - 60;
    return "at character " + std::to_string(at) + ":\n  recorded: ..." +
           recorded.substr(from, 160) + "\n  replayed: ..." + replayed.substr(from, 160);
}

}  // namespace

// Replaces whatever was held before, parsed lines included. A file that cannot be opened leaves
// the dump empty.
void StateDump::Read(const std::string& path) {
    lines_.clear();
    parsed_.clear();
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines_.push_back(std::move(line));
    // One empty slot for each line, filled by operator[]; both vectors must keep the same length.
    parsed_.resize(lines_.size());
}

// at() throws for an index past the end before lines_ is touched; back() on an empty dump ends
// here too, as size() - 1 wraps around. The parsed value stays cached, so the reference holds
// until the next Read or the dump's end.
const Json& StateDump::operator[](size_t f) const {
    if (!parsed_.at(f)) parsed_[f] = std::make_unique<Json>(Json::parse(lines_[f]));
    return *parsed_[f];
}

bool ReadPng(const std::string& path, Rgb& out) {
    png_image image{};
    // libpng wants the version set and the rest zero before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must stand before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes a
    // pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    // `out` is changed only once decoding has succeeded.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    // Bytes 0x12, 0x34, 0x56 become the pixel 0x123456.
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2];
    return true;
}

std::string ScreenAfter(const std::string& script, long frames, const std::string& extra,
                        const std::string& name, Rgb& shot) {
    const std::string png = ScratchPath(name);
    // Otherwise a run that writes no picture could pass on the one an earlier call left.
    std::remove(png.c_str());
    const ProgramRun run =
        RunBinary(script, frames, extra + " --screenshot " + std::to_string(frames) + ":" + png);
    if (run.status != 0)
        return "the run ended with status " + std::to_string(run.status) + ": " + run.errors;
    if (!ReadPng(png, shot)) return png + " is no PNG the test can read";
    if (shot.width != 640 || shot.height != 480)
        return png + " is " + std::to_string(shot.width) + " x " + std::to_string(shot.height);
    return "";
}

std::string ScratchPath(const std::string& name) {
    // Null outside a running test, so the helpers that build on this work only inside one. The
    // same name asked for twice in a test is the same path.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(OBRANA_SCRATCH) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

ProgramRun RunBinary(const std::string& script, long frames, const std::string& extra) {
    ProgramRun run;
    std::string input = ScratchPath("input.txt");
    std::string dump = ScratchPath("dump.jsonl");
    std::string errors = ScratchPath("stderr.txt");
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // program starts.
    std::ofstream(input) << script;
    std::remove(dump.c_str());
    std::string command = std::string(OBRANA_EXE) + " --headless --data " + OBRANA_TEST_DATA +
                          " --input " + input + " --dump-state " + dump + " --frames " +
                          std::to_string(frames) + " " + extra + " 2>" + errors;
    int raw = std::system(command.c_str());
    // Anything but an ordinary exit counts as -1, which fails a check for 0.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = ReadText(errors);
    run.frames.Read(dump);
    return run;
}

ProgramRun ExpectReplaysAsRecorded(const std::string& script, const StateDump& live,
                                   const std::string& extra) {
    EXPECT_GE(live.size(), 2u) << "the recorded run's dump holds no frame after start-up";
    if (live.size() < 2) return {};
    // The first line is frame 0, before any frame call: a dump of 101 lines replays 100 frames.
    ProgramRun replay = RunBinary(script, static_cast<long>(live.size() - 1), extra);
    EXPECT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.frames.size(), live.size());
    for (size_t f = 0; f < std::min(live.size(), replay.frames.size()); ++f)
        if (live.Line(f) != replay.frames.Line(f)) {
            // Not fatal, so the caller still gets the replay; only the first differing frame is
            // told.
            ADD_FAILURE() << "frame " << f << " replays otherwise than it was recorded, "
                          << Difference(live.Line(f), replay.frames.Line(f));
            break;
        }
    return replay;
}

std::string BotScript(long frames, const std::string& extra) {
    std::string script = ScratchPath("bot-script.txt");
    std::string command = std::string(OBRANA_BOT) + " --steer --record " + script +
                          " --headless --data " + OBRANA_TEST_DATA + " --frames " +
                          std::to_string(frames) + " " + extra;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadText(script);
}
