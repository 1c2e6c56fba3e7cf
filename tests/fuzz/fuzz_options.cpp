// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the command line: the input is split at NUL bytes into the words of
// argv. Whatever the words, the parser goes on (-1), answers (0) or refuses
// (2), and what it lets through is within the options' ranges.
//
// Then the whole reading a run makes of them: the settings file, two options
// naming one file, the output folders and the replay script, as main does.
// These read files, so they run in a scratch folder of the target's own, with
// its own settings folder, and only on words that name nothing outside it (no
// '/' in any word): a word such as /dev/stdin or a named pipe nobody writes
// into would keep the target waiting for input that never comes (a libFuzzer
// timeout); those inputs get the words alone.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/options.h"
#include "platform/formats/script_reader.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
int startFolder = -1;  // where libFuzzer was started

// The files the words may name: a settings file, a replay script, a folder,
// and the usual settings file under the scratch settings folder.
void MakeScratch() {
    std::string folder = (fs::temp_directory_path() / "obrana-fuzz-options-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    scratch = folder;
    std::ofstream(scratch / "obrana.ini") << "[display]\nscale = 3\n[sound]\nmusic = off\n";
    std::ofstream(scratch / "s.txt") << "level 2\n1 hold fire\n3 mouse 5 5\nend 9\n";
    std::ofstream(scratch / "bad.txt") << "1 hold\n2 jump\n";
    fs::create_directories(scratch / "d");
    fs::create_directories(scratch / "config" / "obrana");
    std::ofstream(scratch / "config" / "obrana" / "obrana.ini") << "[display]\nfullscreen = no\n";
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    ::setenv("HOME", scratch.c_str(), 1);
    startFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startFolder < 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
}

void CheckRanges(const Options& o) {
    if (o.scale < 0 || o.scale > 16) std::abort();
    if (o.frames < 0 || o.frames > platform::kMaxFrame) std::abort();
    if (o.startLevel < 0 || o.startLevel > 12) std::abort();
    if (o.seed < 0 || o.seed > 0xFFFFFFFFll) std::abort();
    if (o.trace && o.dumpStateFile.empty()) std::abort();
    for (const Options::Shot& shot : o.screenshots)
        if (shot.frame < 0 || shot.frame > platform::kMaxFrame || shot.file.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"obrana"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Options o;
    const int status = ParseArguments(argc, argv.data(), o);
    if (status != -1 && status != 0 && status != 2) std::abort();
    if (status == -1) CheckRanges(o);

    for (const std::string& w : words)
        if (w.find('/') != std::string::npos) return 0;
    // In the scratch folder for the reading only: libFuzzer's own paths
    // (the corpus, the findings) may be relative to where it was started.
    if (::chdir(scratch.c_str()) != 0) std::abort();
    Options read;
    const int readStatus = ReadOptions(argc, argv.data(), read);
    const int loaded = readStatus == -1 ? LoadReplayScript(read) : -1;
    if (::fchdir(startFolder) != 0) std::abort();
    if (readStatus != -1 && readStatus != 0 && readStatus != 1 && readStatus != 2) std::abort();
    // The words refused alone are refused the same with the files read.
    if (status != -1 && readStatus != status) std::abort();
    if (readStatus != -1) return 0;
    CheckRanges(read);
    if (loaded != -1 && loaded != 1 && loaded != 2) std::abort();
    if (loaded == -1) CheckRanges(read);
    return 0;
}
