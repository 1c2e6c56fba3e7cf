// SPDX-License-Identifier: GPL-3.0-or-later
// The files the real program writes, under a full disk, a closed pipe, closed
// standard streams and a run cut short: the recording and the state dump end
// with a whole line (the recording still replays), a screenshot is whole or
// absent, and a recording ends with the last frame played, where a headless
// replay of it stops.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a bash script; its exit status, or -1.
int RunScript(const std::string& body) {
    const std::string file = ScratchPath("session.sh");
    std::ofstream(file) << body;
    const int raw = std::system(("bash " + file).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The program, headless on the test data, with further options.
std::string Program(const std::string& options) {
    return std::string(OBRANA_EXE) + " --headless --data " + OBRANA_TEST_DATA + " " + options;
}

// A script that changes the held states every frame from frame 21 to 399,
// so that its recording has a line for each.
std::string BusyScript() {
    const std::string path = ScratchPath("busy.txt");
    std::ofstream out(path);
    const char* held[] = {"left fire", "right fire", "left", "right"};
    out << "20 hold bomb\n";
    for (int f = 21; f < 400; ++f) out << f << " hold " << held[f % 4] << "\n";
    return path;
}

// The names in a folder.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// A disk that fills up (RLIMIT_FSIZE, with SIGXFSZ ignored as a full disk
// gives no signal) while the recording or the state dump is written: the
// file ends with its last whole line, the message says so and names the last
// whole frame, and the recording replays up to that frame as it was played.
TEST(Writers, AFullDiskCutsTheFileBackToItsLastWholeLine) {
    const std::string script = BusyScript();
    struct Case {
        const char* name;
        int kilobytes;  // the largest file the program may write
        bool recording;
    };
    const Case cases[] = {
        {"the recording", 4, true},
        {"the recording, with room for its end line", 3, true},
        {"the state dump", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = ScratchPath(c.recording ? "cut.txt" : "cut.jsonl");
        const std::string live = ScratchPath("live.jsonl");
        const std::string errors = ScratchPath("errors.txt");
        std::remove(file.c_str());
        // The recorded run's dump goes through a pipe, which no size limit holds.
        const std::string options = "--input " + script +
                                    (c.recording ? " --record " + file + " --dump-state /dev/stdout"
                                                 : " --dump-state " + file);
        const int status = RunScript("( ulimit -f " + std::to_string(c.kilobytes) +
                                     "; trap '' XFSZ; exec " + Program(options) + " 2>" + errors +
                                     " ) | cat >" + live + "\nexit ${PIPESTATUS[0]}\n");
        EXPECT_EQ(status, 1);
        const std::string said = Text(errors);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("obrana: cannot write " +
                            std::string(c.recording ? "the recording " : "the state dump ") + file +
                            ": "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("it is cut back to its last whole line"), std::string::npos) << said;
        const std::string written = Text(file);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '\n');
        EXPECT_LE(written.size(), static_cast<size_t>(c.kilobytes) * 1024);

        if (!c.recording) {
            const StateDump dump(file);
            std::smatch frame;
            ASSERT_TRUE(std::regex_search(said, frame, std::regex(", frame ([0-9]+)\n$"))) << said;
            ASSERT_EQ(dump.size(), std::stoul(frame[1]) + 1);
            for (size_t f = 0; f < dump.size(); ++f) EXPECT_EQ(dump[f]["frame"].get<long>(), f);
            continue;
        }
        std::smatch frame;
        ASSERT_TRUE(std::regex_search(said, frame, std::regex("replays up to frame ([0-9]+)")))
            << said;
        const long last = std::stol(frame[1]);
        EXPECT_GT(last, 100);
        // Its end line when there was room for one; else --frames, as the message says.
        const bool ended = written.size() > 1 &&
                           written.rfind("\nend ") == written.rfind('\n', written.size() - 2);
        if (ended) {
            EXPECT_EQ(Lines(written).back(), "end " + std::to_string(last));
        } else {
            EXPECT_NE(said.find("with --frames " + std::to_string(last)), std::string::npos)
                << said;
        }
        const std::vector<std::string> liveLines = Lines(Text(live));
        ASSERT_GT(liveLines.size(), static_cast<size_t>(last));
        const std::string kept = ScratchPath("kept.jsonl");
        std::ofstream out(kept);
        for (long f = 0; f <= last; ++f) out << liveLines[f] << "\n";
        out.close();
        ExpectReplaysAsRecorded(written, StateDump(kept));
    }
}

// A screenshot that does not fit on the disk leaves the picture that was
// there before as it was, and nothing else; one that fits is in place, with
// nothing else beside it.
TEST(Writers, AScreenshotIsWholeOrAbsent) {
    const std::string folder = ScratchPath("shots");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string shot = folder + "/shot.png";
    const std::string errors = ScratchPath("errors.txt");
    std::ofstream(shot) << "the picture before";
    const std::string input = ScratchPath("input.txt");
    std::ofstream(input) << "5 hold\n";
    const std::string run = Program("--input " + input + " --frames 3 --screenshot 2:" + shot);
    EXPECT_EQ(RunScript("ulimit -f 10; trap '' XFSZ; exec " + run + " 2>" + errors + "\n"), 1);
    const std::string said = Text(errors);
    EXPECT_NE(said.find("obrana: cannot write the screenshot " + shot + ": "), std::string::npos)
        << said;
    EXPECT_NE(said.find("nothing is left of it"), std::string::npos) << said;
    EXPECT_EQ(Text(shot), "the picture before");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"shot.png"});

    EXPECT_EQ(RunScript("exec " + run + " 2>" + errors + "\n"), 0) << Text(errors);
    Rgb picture;
    EXPECT_TRUE(ReadPng(shot, picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"shot.png"});
}

// With standard input, output and error closed, the files the game opens do
// not take their descriptors: a message goes nowhere instead of into the
// state dump or the recording, both of which stay whole and replay.
TEST(Writers, ClosedStandardStreamsAreNeverTheGamesFiles) {
    const std::string input = ScratchPath("input.txt");
    std::ofstream(input) << "20 hold bomb\n21 hold left fire\n";
    for (const char* closed : {"2>&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closed);
        const std::string dump = ScratchPath("dump.jsonl");
        const std::string recording = ScratchPath("recording.txt");
        // The failed screenshot after frame 30 is the message.
        EXPECT_EQ(RunScript("exec " +
                            Program("--input " + input + " --frames 40 --dump-state " + dump +
                                    " --record " + recording + " --screenshot 30:/dev/full ") +
                            closed + "\n"),
                  1);
        const std::string script = Text(recording);
        EXPECT_EQ(script.find("obrana:"), std::string::npos) << script;
        EXPECT_EQ(Text(dump).find("obrana:"), std::string::npos);
        EXPECT_EQ(Lines(script).back(), "end 30");
        const StateDump live(dump);
        ASSERT_EQ(live.size(), 31u);
        ExpectReplaysAsRecorded(script, live);
    }
}

// A state dump into a pipe whose reader has gone: one message, exit status 1
// (not death by SIGPIPE).
TEST(Writers, APipeWithoutReaderEndsTheRunWithOneMessage) {
    const std::string input = ScratchPath("input.txt");
    std::ofstream(input) << "20 hold bomb\n";
    const std::string errors = ScratchPath("errors.txt");
    // Three hundred frames of kilobytes each are more than a pipe holds.
    const int status = RunScript(
        Program("--input " + input + " --frames 300 --dump-state /dev/stdout 2>" + errors) +
        " | head -c 100 >/dev/null\nexit ${PIPESTATUS[0]}\n");
    EXPECT_EQ(status, 1);
    const std::string said = Text(errors);
    EXPECT_EQ(said,
              "obrana: cannot write the state dump /dev/stdout: nothing reads the pipe any more\n");
}

// A headless replay ends at its script's end line, else after the frame
// that follows its last event's; --frames goes over both.
TEST(Writers, AHeadlessReplayEndsWhereItsScriptDoes) {
    struct Case {
        const char* script;
        const char* options;
        size_t lines;  // of the state dump: frame 0 and each frame played
    };
    const Case cases[] = {
        {"20 hold bomb\n30 hold\nend 45\n", "", 46},
        {"end 45\n20 hold bomb\n50 hold\n", "", 46},
        {"20 hold bomb\n30 hold\n", "", 32},
        {"level 3\n", "", 2},
        {"end 0\n", "", 1},
        {"20 hold bomb\nend 45\n", "--frames 50", 51},
        {"20 hold bomb\n30 hold\n", "--frames 10", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string input = ScratchPath("input.txt");
        const std::string dump = ScratchPath("dump.jsonl");
        std::ofstream(input) << c.script;
        std::remove(dump.c_str());
        EXPECT_EQ(
            RunScript("exec " +
                      Program("--input " + input + " --dump-state " + dump + " " + c.options) +
                      "\n"),
            0);
        const StateDump frames(dump);
        EXPECT_EQ(frames.size(), c.lines);
    }
}

// However the run ends, its recording ends with the last frame played, and
// the recording alone replays headless to that frame as it was played.
TEST(Writers, ARecordingEndsWithTheLastFramePlayed) {
    const std::string input = ScratchPath("input.txt");
    std::ofstream(input) << "20 hold bomb\n21 hold left fire\n40 hold right\n";
    struct Case {
        const char* name;
        std::string options;
        int status;
        long last;
    };
    const Case cases[] = {
        {"--frames", "--frames 70", 0, 70},
        {"the script's last event", "", 0, 41},
        {"a screenshot that cannot be written", "--frames 70 --screenshot 33:/dev/full", 1, 33},
        {"a screenshot after the last frame", "--frames 12 --screenshot 50:late.png", 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = ScratchPath("dump.jsonl");
        const std::string recording = ScratchPath("recording.txt");
        EXPECT_EQ(RunScript("exec " +
                            Program("--input " + input + " --record " + recording +
                                    " --dump-state " + dump + " " + c.options) +
                            " 2>/dev/null\n"),
                  c.status);
        const std::string script = Text(recording);
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(Lines(script).back(), "end " + std::to_string(c.last)) << script;
        // Played alone: no --frames.
        const std::string replayed = ScratchPath("replayed.jsonl");
        std::ofstream(ScratchPath("replay.txt")) << script;
        EXPECT_EQ(RunScript("exec " +
                            Program("--input " + ScratchPath("replay.txt") + " --dump-state " +
                                    replayed) +
                            "\n"),
                  0);
        EXPECT_EQ(Text(replayed), Text(dump));
        EXPECT_EQ(StateDump(replayed).size(), static_cast<size_t>(c.last + 1));
    }
}
