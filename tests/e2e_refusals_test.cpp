// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given bad files, bad scripts, full disks and stop
// signals: each refusal ends with the right exit status and a message that
// starts with "obrana:" and names what was wrong.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "run_program.h"

namespace {

// What one finished run left behind: its exit status, with -1 standing for a run that did not exit
// normally, and the whole text it wrote to its error stream.
struct Outcome {
    int status = -1;
    std::string errors;
};

// Runs the command through the shell and waits for it. The redirection is appended at the end, so
// in a pipeline such as "echo 5 hold | program ..." it covers the last command alone: errorsFile
// gets the program's messages and not those of the command feeding it. The shell also reports the
// last command's status, which is the program's.
Outcome RunCommand(const std::string& command, const std::string& errorsFile) {
    Outcome o;
    int raw = std::system((command + " 2>" + errorsFile).c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. The -1 equals
    // no status expected in the table, so an abnormal end fails its case.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorsFile, std::ios::binary);
    o.errors.assign(std::istreambuf_iterator<char>(in), {});
    return o;
}

// The whole file as bytes, line ends included. A file that cannot be opened gives an empty string,
// so a caller who must tell the two apart has to check for that.
std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Refusals, EachEndsWithItsStatusAndNamesWhatWasWrong) {
    namespace fs = std::filesystem;
    // Used as a prefix glued straight onto names, as in folder + "no/x.png", so it has to end with
    // a slash.
    const std::string folder = ScratchPath("");
    const std::string fifo = ScratchPath("nobody-writes");
    // mkfifo fails when the name is taken, so a pipe left by an earlier run has to go first.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = ScratchPath("locked.txt");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the permissions are taken away. The files below are written the same way and are complete
    // before a program starts.
    std::ofstream(locked) << "1 hold\n";
    fs::permissions(locked, fs::perms::none);
    // Root reads any file: the unreadable case runs as nobody then.
    const std::string asNobody =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

    // Settings files named with --config, and files two options share.
    const std::string nul = ScratchPath("nul.ini");
    std::ofstream(nul, std::ios::binary) << std::string("[display]\nscale = 2\n\0\n", 22);
    const std::string large = ScratchPath("large.ini");
    // 2 << 20 is 2097152 bytes in a single comment-like line, twice the 1 MB that the message
    // names as the limit.
    std::ofstream(large) << "[display]\n" << std::string(2 << 20, '#') << "\n";
    const std::string json = ScratchPath("settings.json");
    std::ofstream(json) << "{\"display\": {\"scale\": 2}}\n";
    const std::string picture = ScratchPath("settings.png");
    std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string readme = ScratchPath("readme.txt");
    // Three lines in the file, but the expected message speaks of 2: the blank one in the middle
    // is not counted.
    std::ofstream(readme) << "Obrana\n\nDefend the gate.\n";
    const std::string twice = ScratchPath("twice.ini");
    std::ofstream(twice) << "[controls]\nfire = Return\n";
    const std::string keep = ScratchPath("keep.txt");
    // Kept in a variable so that the end of the test can compare the file with it, after the runs
    // that name this file both as input and as output.
    const std::string kept = "5 hold fire\n";
    std::ofstream(keep) << kept;
    const std::string hardLink = ScratchPath("hard-link.txt");
    const std::string symbolicLink = ScratchPath("symbolic-link.txt");
    std::remove(hardLink.c_str());
    std::remove(symbolicLink.c_str());
    // The two links test different things: a hard link is a second name for the same inode, which
    // comparing path texts cannot reveal, while a symbolic link has to be followed to its target.
    ASSERT_EQ(::link(keep.c_str(), hardLink.c_str()), 0);
    ASSERT_EQ(::symlink(keep.c_str(), symbolicLink.c_str()), 0);
    const std::string notYet = ScratchPath("not-yet.txt");
    // The file must be absent, so that two options naming it cannot be matched by inode. One row
    // spells it "./x/../not-yet.txt", which equals the plain name only once the path is
    // normalised.
    std::remove(notYet.c_str());

    // One run and what it must show. The words are looked for in the first line of the error
    // stream only, and an empty list leaves just the status to check.
    struct Case {
        std::string name;
        // Without a script no --input is added, so args must name one itself if the run needs it.
        // An empty string would be different: it would write an empty script.
        std::optional<std::string> script;  // written as the --input file when given
        std::string args;
        int status;
        std::vector<std::string> words;
        // Text put directly before the program's path, so it has to end in a space: either a
        // command whose output is piped in, or the change of user for the unreadable file.
        std::string prefix = "";
    };
    // 1048576 bytes, far above the limit of 4096 in the expected message. The message may quote
    // only the start of it, "aaaa...", which the length check on the first line enforces too.
    const std::string longLine(1 << 20, 'a');
    // Status 1 is expected where a file, folder or device cannot serve as asked or a screenshot is
    // not reached, status 2 where the command line or the script's text is wrong. A row's position
    // is its number in the scratch names, so rows can be added anywhere.
    const Case cases[] = {
        {"a full disk under the recording",
         "1 hold\n",
         "--record /dev/full",
         1,
         {"recording", "/dev/full", "no space left"}},
        {"a full disk under the state dump",
         "1 hold\n",
         "--dump-state /dev/full",
         1,
         {"state dump", "/dev/full", "no space left"}},
        {"a screenshot that cannot be written",
         "1 hold\n",
         "--screenshot 2:/dev/full",
         1,
         {"screenshot", "/dev/full"}},
        {"a screenshot into a missing folder",
         "1 hold\n",
         "--screenshot 2:" + folder + "no/x.png",
         1,
         {"screenshot", "no/x.png", "does not exist"}},
        {"a screenshot far ahead into a missing folder",
         "1 hold\n",
         "--screenshot 3000:/missing/x.png",
         1,
         {"screenshot", "/missing/x.png", "the folder /missing does not exist"}},
        {"a recording into a missing folder",
         "1 hold\n",
         "--record " + folder + "gone/rec.txt",
         1,
         {"recording", "the folder " + folder + "gone does not exist"}},
        {"a state dump into a file that is no folder",
         "1 hold\n",
         "--dump-state " + locked + "/dump.jsonl",
         1,
         {"state dump", "locked.txt is not a folder"}},
        {"a screenshot after the last frame",
         "1 hold\n",
         "--screenshot 100:late.png",
         1,
         {"late.png", "not taken", "after frame 100", "after frame 5"}},
        {"a script that is a device",
         std::nullopt,
         "--input /dev/zero",
         1,
         {"/dev/zero", "character device"}},
        {"a script that is a folder", std::nullopt, "--input " + folder, 1, {"folder"}},
        {"a pipe nobody writes into",
         std::nullopt,
         "--input " + fifo,
         1,
         {"nobody-writes", "no program writes into the pipe"}},
        {"a script through a pipe", std::nullopt, "--input /dev/stdin", 0, {}, "echo 5 hold | "},
        {"a missing script",
         std::nullopt,
         "--input " + folder + "none.txt",
         1,
         {"none.txt", "does not exist"}},
        {"an unreadable script",
         std::nullopt,
         "--input " + locked,
         1,
         {"locked.txt", "permission denied"},
         asNobody},
        {"a line of a megabyte",
         "1 hold\n" + longLine + "\n",
         "",
         2,
         {"input.txt:2:", "longer than 4096 bytes", "aaaa..."}},
        {"an endless stream of events for one frame",
         std::nullopt,
         "--input /dev/stdin",
         2,
         {"/dev/stdin:10001:", "frame 1 has more than 10000 events"},
         "yes '1 hold' | "},
        {"an endless stream of events for ever later frames",
         std::nullopt,
         "--input /dev/stdin",
         2,
         {"/dev/stdin:1000001:", "the script has more than 1000000 events"},
         "seq 1 3000000 | sed 's/$/ hold/' | "},
        {"escapes and a NUL in a line",
         std::string("1 hold\n5 hold \x1b[31mred\x7f\0!\n", 26),
         "",
         2,
         {"input.txt:2:", "\\x1B[31mred\\x7F\\x00!"}},
        {"a frame number too large",
         "99999999999 hold\n",
         "",
         2,
         {"input.txt:1:", "at most 1000000000"}},
        {"--frames too large",
         "1 hold\n",
         "--frames 99999999999",
         2,
         {"--frames", "at most 1000000000"}},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "1 hold\n",
         "",
         2,
         {"input.txt:1:", "UTF-8 byte-order mark"}},
        {"two level lines",
         "level 3\n1 hold\nlevel 4\n",
         "",
         2,
         {"input.txt:3:", "second \"level\" line", "line 1"}},
        {"a level line against --level",
         "level 3\n",
         "--level 4",
         2,
         {"--level 4", "level 3", "input.txt"}},
        {"a level out of range", "level 13\n", "", 2, {"input.txt:1:", "1 to 12"}},
        {"--data that is a file",
         "1 hold\n",
         "--data " + locked,
         1,
         {"locked.txt", "not a folder"}},
        {"--frames with leading zeros", "1 hold\n", "--frames 0000000000000000000005", 0, {}},
        {"--config naming a device",
         "1 hold\n",
         "--config /dev/zero",
         1,
         {"settings file", "/dev/zero", "character device"}},
        {"--config naming a pipe nobody writes into",
         "1 hold\n",
         "--config " + fifo,
         1,
         {"settings file", "nobody-writes", "no program writes into the pipe"}},
        {"--config naming a pipe",
         std::nullopt,
         "--config /dev/stdin",
         0,
         {},
         "printf '[display]\\nscale = 2\\n' | "},
        {"--config naming a folder is a wrong option",
         "1 hold\n",
         "--config " + folder,
         2,
         {"--config " + folder + " is a folder; give it a settings file"}},
        {"--config naming a missing file",
         "1 hold\n",
         "--config " + folder + "no-folder/obrana.ini",
         1,
         {"settings file", "no-folder/obrana.ini", "does not exist"}},
        {"--config naming a file too large",
         "1 hold\n",
         "--config " + large,
         1,
         {"large.ini", "larger than 1 MB"}},
        {"--config naming a file with a NUL byte",
         "1 hold\n",
         "--config " + nul,
         1,
         {"nul.ini is not a settings file: line 3 holds a NUL byte"}},
        {"a key of two states is told, and the game runs",
         "1 hold\n",
         "--config " + twice,
         0,
         {"twice.ini:2: fire is bound to Return, which is also the key of bomb (the game's own "
          "key)"}},
        {"--config naming a picture",
         "1 hold\n",
         "--config " + picture,
         1,
         {"settings.png is not a settings file", "no text", "give --config a settings file"}},
        {"--config naming JSON",
         "1 hold\n",
         "--config " + json,
         1,
         {"settings.json is not a settings file: it is JSON"}},
        {"--config naming a text of no settings",
         "1 hold\n",
         "--config " + readme,
         1,
         {"readme.txt is not a settings file: none of its 2 lines is a [section]"}},
        {"the replay recorded over itself",
         std::nullopt,
         "--input " + keep + " --record " + keep,
         2,
         {"--input " + keep, "--record " + keep, "same file"}},
        {"a hard link to the replay as the state dump",
         std::nullopt,
         "--input " + keep + " --dump-state " + hardLink,
         2,
         {"--input", "--dump-state " + hardLink, "same file"}},
        {"a symbolic link to the settings as a screenshot",
         std::nullopt,
         "--config " + keep + " --screenshot 3:" + symbolicLink,
         2,
         {"--config", "--screenshot 3:" + symbolicLink, "same file"}},
        {"a file not there yet, written twice",
         "1 hold\n",
         "--record " + notYet + " --screenshot 100:" + folder + "./x/../not-yet.txt",
         2,
         {"--record " + notYet, "--screenshot 100:", "same file"}},
        {"two screenshots into one file",
         "1 hold\n",
         "--screenshot 1:" + notYet + " --screenshot 2:" + notYet,
         2,
         {"--screenshot 1:", "--screenshot 2:", "same file"}},
        {"one pipe read twice",
         std::nullopt,
         "--input /dev/stdin --config /dev/stdin",
         2,
         {"--input /dev/stdin", "--config /dev/stdin", "same file"},
         "echo 5 hold | "},
        {"a device shared is no file spoiled",
         "1 hold\n",
         "--record /dev/null --dump-state /dev/null",
         0,
         {}},
        {"a bad option still refused", "1 hold\n", "--frames x", 2, {"--frames"}},
    };

    std::vector<std::future<Outcome>> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string input = ScratchPath("input.txt");
        std::string args = c.args;
        if (c.script) {
            // A folder per case keeps parallel runs from overwriting each other's script, while
            // the file name stays input.txt, so a row can expect "input.txt:2:" whatever its
            // position.
            input = ScratchPath("case" + std::to_string(i) + "/input.txt");
            fs::create_directories(fs::path(input).parent_path());
            std::ofstream(input, std::ios::binary) << *c.script;
            args = "--input " + input + " " + args;
        }
        // The row's args come after --frames 5, so a row with its own --frames puts it later on
        // the command line. Five frames is also why a screenshot asked for at frame 100 is
        // reported as not taken.
        const std::string command = c.prefix + OBRANA_EXE + " --headless --data " +
                                    OBRANA_TEST_DATA + " --frames 5 " + args;
        const std::string errors = ScratchPath("errors" + std::to_string(i) + ".txt");
        // launch::async starts the run at once on its own thread instead of waiting for get(). The
        // command and the file name are copied into the task, so it does not matter that these
        // locals end with the loop pass.
        runs.push_back(std::async(std::launch::async, RunCommand, command, errors));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Waits for this run, so results are reported in table order, and after the loop no
        // program is still running when the files are checked.
        const Outcome o = runs[i].get();
        EXPECT_EQ(o.status, c.status) << c.name << "\n" << o.errors;
        // With no line end in the text, find gives npos and substr keeps all of it.
        const std::string first = o.errors.substr(0, o.errors.find('\n'));
        if (c.status != 0) {
            EXPECT_EQ(first.rfind("obrana: ", 0), 0u) << c.name << ": " << first;
            EXPECT_LT(first.size(), 400u) << c.name;
            // A script's bytes must not reach the terminal raw: the row with escapes expects the
            // character spelled out as \x1B instead.
            EXPECT_EQ(first.find('\x1b'), std::string::npos) << c.name;
        }
        for (const std::string& w : c.words)
            EXPECT_NE(first.find(w), std::string::npos)
                << c.name << ": \"" << w << "\" in " << first;
    }
    // Refused before anything was touched.
    EXPECT_EQ(Text(keep), kept);
    EXPECT_FALSE(fs::exists(notYet));
    // A --config path in a missing folder must not bring that folder into being.
    EXPECT_FALSE(fs::exists(folder + "no-folder"));
}

// SIGTERM in the middle of a run: the frame in progress finishes, the state
// dump ends with that frame's whole line, the recording holds everything up
// to it and all a replay needs (its replay alone reaches the same state), and
// the status says SIGTERM.
TEST(Refusals, SigtermEndsAfterTheFrameWithEverythingWritten) {
    const std::string dump = ScratchPath("dump.jsonl");
    // A line end in the recording's name must not break its header.
    const std::string recording = ScratchPath("recording\n1 key escape.txt");
    const std::string input = ScratchPath("played.txt");
    std::ofstream(input) << "20 hold bomb\n21 hold left fire\n60 hold right\n90 hold\n";
    // A dump left from an earlier run would already have its full size, and the signal would be
    // sent before this run had got anywhere.
    std::remove(dump.c_str());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The script's events end at frame 90: --frames keeps the run going.
        ::execl(OBRANA_EXE, OBRANA_EXE, "--headless", "--data", OBRANA_TEST_DATA, "--input",
                input.c_str(), "--frames", "1000000", "--level", "4", "--seed", "9", "--record",
                recording.c_str(), "--dump-state", dump.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once the level has been running a while: the dump's size, not its
    // text, is looked at (the program may write faster than it is read).
    const auto written = [&dump] {
        std::error_code error;
        const auto size = std::filesystem::file_size(dump, error);
        // On failure file_size returns the largest value of its type, which would end the wait at
        // once. A dump not created yet therefore counts as 0 bytes.
        return error ? 0 : size;
    };
    // Waits for 4000000 bytes of dump, but at most 600 times 50 ms, about 30 seconds, so a program
    // that writes nothing cannot hang the test here.
    for (int i = 0; i < 600 && written() < 4000000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGTERM);
    int raw = 0;
    // The files are read only after the program has ended, since until then the last line could
    // still be half written.
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw));
    // The program has to catch the signal and exit by itself; being killed by it would already
    // fail the check above. The status follows the shell's convention: 128 + 15 = 143.
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM);

    const std::string lines = Text(dump);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), '\n');
    // Searching from size - 2 skips the line end that closes the text. For "a\nbc\n", 5 bytes, the
    // search starts at 3, finds the line end at 1, and the last line starts at 2. With a single
    // line, npos + 1 wraps to 0, its start.
    const size_t lastStart = lines.rfind('\n', lines.size() - 2) + 1;
    const Json last = Json::parse(lines.substr(lastStart));
    const long frames = last["frame"].get<long>();
    // Past frame 90, the script's last event, so the stop came while only --frames kept the run
    // going.
    ASSERT_GT(frames, 100);

    // The recording is self-contained: no --level, no --seed.
    const std::string script = Text(recording);
    EXPECT_NE(script.find("\nlevel 4\n"), std::string::npos) << script.substr(0, 200);
    const std::string end = "\nend " + std::to_string(frames) + "\n";
    // The end line must be the very last thing in the recording and carry the number of the last
    // dumped frame, so that both files stop at the same frame.
    EXPECT_EQ(script.rfind(end), script.size() - end.size()) << script.substr(script.size() - 200);
    ProgramRun replay = ExpectReplaysAsRecorded(script, StateDump(dump));
    // Frames count from 0, so a run up to frame 300 has 301 of them.
    EXPECT_EQ(replay.frames.size(), static_cast<size_t>(frames + 1));
}
