// Fuzzes the command line: the input is split at NUL bytes into the words of
// argv. Whatever the words, the parser goes on (-1), answers (0) or refuses
// (2), and what it lets through is within the options' ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/options.h"
#include "platform/formats/script_reader.h"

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

    Options o;
    const int status = ParseArguments(static_cast<int>(words.size()), argv.data(), o);
    if (status != -1 && status != 0 && status != 2) std::abort();
    if (status != -1) return 0;
    if (o.scale < 0 || o.scale > 16) std::abort();
    if (o.frames < 0 || o.frames > platform::kMaxFrame) std::abort();
    if (o.startLevel < 0 || o.startLevel > 12) std::abort();
    if (o.seed < 0 || o.seed > 0xFFFFFFFFll) std::abort();
    if (o.trace && o.dumpStateFile.empty()) std::abort();
    for (const Options::Shot& shot : o.screenshots)
        if (shot.frame < 0 || shot.frame > platform::kMaxFrame || shot.file.empty()) std::abort();
    return 0;
}
