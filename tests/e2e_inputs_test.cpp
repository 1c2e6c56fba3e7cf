// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given files that are no files: named pipes nobody writes
// into or reads, devices without an end, folders, files too large. Each is
// refused at once, in one line that names the file and why, instead of
// holding the start-up or filling the memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string errors;
};

// Runs `command` with its standard error kept; `timeout` ends a run that
// hangs (status 124), so that a hang fails the case instead of the suite.
Outcome RunTimed(const std::string& command, const std::string& errorsFile) {
    Outcome o;
    const int raw = std::system(("timeout -s KILL 30 env " + command + " 2>" + errorsFile).c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorsFile, std::ios::binary);
    o.errors.assign(std::istreambuf_iterator<char>(in), {});
    return o;
}

size_t Count(const std::string& text, const std::string& words) {
    size_t n = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
    return n;
}

// The lines of standard error, less the leak checker's table of suppressions.
size_t LinesBesidesTheSanitizers(const std::string& text) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
        const bool table = line.empty() || line.rfind("-----", 0) == 0 ||
                           line.rfind("Suppressions used", 0) == 0 || line.rfind("  ", 0) == 0;
        if (!table) ++n;
    }
    return n;
}

// A data folder of links to the test data's files, but `file` made by `make`.
std::string DataFolderWith(const std::string& name, const std::string& file,
                           void (*make)(const std::string& path)) {
    const fs::path data = ScratchPath(name);
    fs::remove_all(data);
    const fs::path from = fs::absolute(OBRANA_TEST_DATA);
    fs::create_directories(data);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path to = data / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(entry.path(), to);
    }
    fs::remove(data / file);
    make((data / file).string());
    return data.string();
}

void MakePipe(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
void LinkToZeros(const std::string& path) {
    fs::create_symlink("/dev/zero", path);
}
void MakeFolder(const std::string& path) {
    fs::create_directory(path);
}
void MakeLarge(const std::string& path) {
    std::ofstream(path, std::ios::binary) << "MThd" << std::string((1 << 20) + 1, '\0');
}
void MakeHugeBmp(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "BM";
    out.seekp((size_t{65} << 20) - 1);
    out.put('\0');
}

}  // namespace

// The tune and the pictures of the data folder: regular files of the size
// the game can use, nothing else, with and without the window.
TEST(Inputs, DataFilesAreRegularFilesOfTheirSizeOnly) {
    struct Case {
        const char* name;
        const char* file;
        void (*make)(const std::string&);
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"a tune that is a pipe",
         "back/hra.mid",
         MakePipe,
         {"\"back/hra.mid\"", "a pipe, not a regular file"}},
        {"a tune linked to /dev/zero",
         "back/hra.mid",
         LinkToZeros,
         {"\"back/hra.mid\"", "character device, not a regular file"}},
        {"a tune that is a folder", "back/hra.mid", MakeFolder, {"\"back/hra.mid\"", "a folder"}},
        {"a tune of more than 1 MB",
         "back/hra.mid",
         MakeLarge,
         {"\"back/hra.mid\"", "larger than 1 MB"}},
        {"a picture that is a pipe",
         "back/logo.bmp",
         MakePipe,
         {"\"back/logo.bmp\"", "a pipe, not a regular file"}},
        {"a picture linked to /dev/zero",
         "back/logo.bmp",
         LinkToZeros,
         {"\"back/logo.bmp\"", "character device, not a regular file"}},
        {"a picture larger than any",
         "back/logo.bmp",
         MakeHugeBmp,
         {"\"back/logo.bmp\"", "more than any picture"}},
    };
    struct Started {
        const Case* c;
        std::string way;
        std::future<Outcome> outcome;
    };
    std::vector<Started> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string data = DataFolderWith("data" + std::to_string(i), c.file, c.make);
        for (const char* way : {"--headless", "--window"}) {
            const std::string command =
                std::string(
                    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ") +
                OBRANA_EXE + " " + way + " --frames 5 --data " + data;
            const std::string errors = ScratchPath("errors" + std::to_string(i) + way + ".txt");
            runs.push_back({&c, way, std::async(std::launch::async, RunTimed, command, errors)});
        }
    }
    for (Started& run : runs) {
        SCOPED_TRACE(std::string(run.c->name) + ", " + run.way);
        const Outcome o = run.outcome.get();
        EXPECT_EQ(o.status, 1) << o.errors;
        EXPECT_EQ(Count(o.errors, "obrana: "), 1u) << o.errors;
        EXPECT_EQ(o.errors.rfind("obrana: Cannot read the game file", 0), 0u) << o.errors;
        for (const std::string& w : run.c->words)
            EXPECT_NE(o.errors.find(w), std::string::npos) << "\"" << w << "\" in " << o.errors;
    }
}

// Outputs into a named pipe that no program reads: refused at once with the
// reason, as the pipe would otherwise hold the start-up.
TEST(Inputs, AnOutputPipeNobodyReadsIsRefusedAtOnce) {
    const std::string fifo = ScratchPath("nobody-reads");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string option;
        std::string what;
    };
    const Case cases[] = {
        {"--record " + fifo, "the recording"},
        {"--dump-state " + fifo, "the state dump"},
        {"--screenshot 2:" + fifo, "the screenshot"},
    };
    for (const Case& c : cases) {
        for (const char* way : {"--headless", "--window"}) {
            SCOPED_TRACE(c.option + ", " + way);
            const Outcome o = RunTimed(
                std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + OBRANA_EXE + " " +
                    way + " --nosound --frames 5 --data " + OBRANA_TEST_DATA + " " + c.option,
                ScratchPath("errors.txt"));
            EXPECT_EQ(o.status, 1) << o.errors;
            EXPECT_EQ(Count(o.errors, "obrana: "), 1u) << o.errors;
            EXPECT_NE(
                o.errors.find("cannot write " + c.what + " " + fifo + ": nobody reads the pipe"),
                std::string::npos)
                << o.errors;
        }
    }
}

// An output pipe whose reader stops reading mid-run: the first SIGINT still
// ends the run within moments (the write held by the full pipe gives way),
// by the signal, with one message naming what was given up.
TEST(Inputs, AStopSignalEndsARunHeldByAFullOutputPipe) {
    const std::string fifo = ScratchPath("stalls");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* way : {"--headless", "--window"}) {
        SCOPED_TRACE(way);
        // The reader holds the pipe open and never reads; the game fills it.
        const Outcome o =
            RunTimed("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy sh -c 'sleep 20 <" + fifo +
                         " & reader=$!; sleep 0.5; " + OBRANA_EXE + " " + way +
                         " --no-config --nosound --frames 100000000 --data " + OBRANA_TEST_DATA +
                         " --dump-state " + fifo +
                         " & game=$!; sleep 2; kill -INT $game; wait $game; echo status $? >&2; "
                         "kill $reader'",
                     ScratchPath("errors.txt"));
        EXPECT_NE(o.errors.find("status 130"), std::string::npos) << o.errors;
        EXPECT_EQ(Count(o.errors, "obrana: "), 1u) << o.errors;
        EXPECT_NE(o.errors.find(fifo + ": the pipe took no more before the run was stopped"),
                  std::string::npos)
            << o.errors;
    }
}

// Soundfonts that cannot be used: a pipe or a device is refused before the
// synthesiser sees it, a folder or a missing file is named with why, and a
// truncated one is told in the game's words only. The game plays on, silent,
// with one line that says so.
TEST(Inputs, AnUnusableSoundfontIsNamedWithWhyInOneLine) {
    const std::string fifo = ScratchPath("nobody-writes.sf2");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = ScratchPath("");
    const std::string missing = ScratchPath("missing.sf2");
    const std::string locked = ScratchPath("locked.sf2");
    std::ofstream(locked) << "RIFF";
    fs::permissions(locked, fs::perms::none);
    // Root reads any file: the unreadable case runs as nobody then.
    const std::string asNobody =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The first part of a real soundfont: its header promises what is not there.
    const std::string truncated = ScratchPath("truncated.sf2");
    {
        std::ifstream whole("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary);
        std::string part(200000, '\0');
        whole.read(part.data(), static_cast<std::streamsize>(part.size()));
        if (whole) std::ofstream(truncated, std::ios::binary) << part;
    }
    // The whole of it with three instrument generators spoiled: the
    // synthesiser refuses it, and leaves 48 bytes of its own behind (the
    // sanitizer build's leak checker lets that library's leaks go).
    const std::string spoiled = ScratchPath("spoiled.sf2");
    {
        std::ifstream whole("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(whole)), {});
        if (all.size() == 5969788) {
            for (const auto& [at, value] : {std::pair{5916497, 0}, {5933617, 13}, {5940327, 245}})
                all[static_cast<size_t>(at)] = static_cast<char>(value);
            std::ofstream(spoiled, std::ios::binary) << all;
        }
    }
    struct Case {
        std::string name;
        std::string soundfont;  // --soundfont, else SDL_SOUNDFONTS
        std::string list;
        std::vector<std::string> words;
        std::string prefix = "";
    };
    const Case cases[] = {
        {"a pipe", fifo, "", {fifo + " cannot be read: it is a pipe, not a regular file"}},
        {"a device", "/dev/zero", "", {"/dev/zero cannot be read: it is a character device"}},
        {"a folder", folder, "", {folder + " cannot be read: it is a folder"}},
        {"a missing file", missing, "", {missing + " cannot be read: the file does not exist"}},
        {"a file nobody may read",
         locked,
         "",
         {locked + " cannot be read: permission denied"},
         asNobody},
        {"a list of a pipe and a missing file",
         "",
         fifo + ";" + missing,
         {fifo + " cannot be read: it is a pipe", missing + " cannot be read: the file does not"}},
        {"a truncated soundfont", truncated, "", {truncated + " is not a SoundFont"}},
        {"a spoiled soundfont", spoiled, "", {spoiled + " is not a SoundFont"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.soundfont == truncated || c.soundfont == spoiled) && !fs::exists(c.soundfont)) {
            ADD_FAILURE() << "no /usr/share/sounds/sf2/TimGM6mb.sf2 to cut (timgm6mb-soundfont)";
            continue;
        }
        const std::string command =
            c.prefix +
            "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null " +
            (c.list.empty() ? "" : "'SDL_SOUNDFONTS=" + c.list + "' ") + OBRANA_EXE +
            // The synthesiser reads a whole soundfont before it gives up on it:
            // the run lasts long enough for that on a busy machine.
            " --window --no-config --frames " + (c.soundfont == spoiled ? "60" : "5") + " --data " +
            OBRANA_TEST_DATA + (c.soundfont.empty() ? "" : " --soundfont " + c.soundfont);
        const Outcome o = RunTimed(command, ScratchPath("errors.txt"));
        EXPECT_EQ(o.status, 0) << o.errors;
        EXPECT_EQ(Count(o.errors, "obrana: the music is silent ("), 1u) << o.errors;
        EXPECT_EQ(LinesBesidesTheSanitizers(o.errors), 1u) << o.errors;
        for (const std::string& w : c.words)
            EXPECT_NE(o.errors.find(w), std::string::npos) << "\"" << w << "\" in " << o.errors;
    }
}

// SIGINT and SIGTERM end the window's run at once while the tune is still
// being rendered with the largest soundfont: the worker does not hold the
// end. The status says the signal.
TEST(Inputs, AStopSignalEndsTheRunWhileTheSoundfontLoads) {
    const char* large = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!fs::exists(large)) GTEST_SKIP() << large << " is not installed (fluid-soundfont-gm)";
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string dump = ScratchPath("dump.jsonl");
        std::remove(dump.c_str());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            ::execl(OBRANA_EXE, OBRANA_EXE, "--window", "--data", OBRANA_TEST_DATA, "--frames",
                    "1000000", "--soundfont", large, "--dump-state", dump.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once the first frame is out, the worker has been started.
        for (int i = 0; i < 400 && !fs::exists(dump); ++i) ::usleep(10000);
        for (int i = 0; i < 400 && fs::file_size(dump) == 0; ++i) ::usleep(10000);
        ::kill(pid, signal);
        // A run that does not end is stopped for good after a while, and fails.
        auto ended = std::async(std::launch::async, [pid] {
            int raw = 0;
            return ::waitpid(pid, &raw, 0) == pid ? raw : -1;
        });
        if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            ::kill(pid, SIGKILL);
        const int raw = ended.get();
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
    }
}
