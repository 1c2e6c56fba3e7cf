// SPDX-License-Identifier: GPL-3.0-or-later
// The soak (make soak): the game played headless with random input from
// every level, a million frames in all, under the sanitizer build. Holds of
// every input state, Escapes, mouse moves and presses, seeds, pauses and
// toggles come from a replay script written for each run; a run that ends
// early (the menu's quit entry confirmed) is followed by another with a new
// script until the level's share of frames is played. The program's memory is
// read while it runs: after the warm-up it must stay flat. Every run must end
// without a sanitizer report.
//   obrana_soak OBRANA DATA [FRAMES [JOBS]]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/input.h"

extern char** environ;

namespace {

// Memory may grow this much after the warm-up (caches filled late, the
// allocator's own rounding), and no more.
constexpr long kGrowthAllowedKb = 8 * 1024;
constexpr int kLevels = 12;

const char* const kButtons[] = {"left", "right", "middle"};

// A random game's script over `frames` frames.
std::string RandomScript(std::mt19937& random, long frames) {
    std::ostringstream out;
    auto chance = [&](int in) {
        return std::uniform_int_distribution<int>(0, in - 1)(random) == 0;
    };
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Play is confirmed in the menu, so that the game starts at its level;
    // after an Escape, what the random input does in the menu is up to it.
    out << "20 hold bomb\n21 hold\n";
    for (long f = 22; f <= frames;) {
        if (chance(3)) {
            out << f << " hold";
            // Mostly steering and fire; the pause, toggle and bomb seldom,
            // so that play goes on between them.
            for (int s = 0; s < kInputStateCount; ++s)
                if (chance(s < 5 ? 3 : 12)) out << ' ' << kInputStateNames[s].name;
            out << '\n';
        }
        if (chance(8)) out << f << " mouse " << number(-40, 680) << ' ' << number(-40, 520) << '\n';
        if (chance(20))
            out << f << (chance(2) ? " press " : " release ") << kButtons[number(0, 2)] << '\n';
        if (chance(40)) out << f << " seed " << random() << '\n';
        if (chance(2500)) out << f << " key escape\n";
        f += number(1, 60);
    }
    return out.str();
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::string Text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Run {
    int level = 0;
    int round = 0;
    long frames = 0;
    bool ok = false;
    long framesPlayed = 0;
    std::string verdict;
};

// One run of the program; false with the reason when it failed.
void Play(Run& run, const std::string& obrana, const std::string& data, const std::string& dir) {
    std::mt19937 random(static_cast<unsigned>(run.level * 1000 + run.round));
    const std::string name =
        dir + "/level" + std::to_string(run.level) + "-" + std::to_string(run.round);
    const std::string script = name + ".txt", errors = name + ".err", record = name + ".rec";
    // A screenshot of the last frame shows that the run got there.
    const std::string end = name + ".png";
    std::ofstream(script) << RandomScript(random, run.frames);
    const std::string frames = std::to_string(run.frames), level = std::to_string(run.level);
    // Everything the child needs is made before the fork: between fork and
    // exec a child of a process with threads may only make system calls.
    // The address checker keeps freed memory out of use for a while to catch
    // late uses of it, by default up to 256 MB, which would read as growth
    // here; a small quarantine fills during the warm-up.
    std::string asan = "ASAN_OPTIONS=quarantine_size_mb=8";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + given;
    std::vector<char*> env = {asan.data()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    const std::string shot = frames + ":" + end;
    const char* const args[] = {obrana.c_str(), "--headless",   "--data",   data.c_str(),
                                "--level",      level.c_str(),  "--input",  script.c_str(),
                                "--frames",     frames.c_str(), "--record", record.c_str(),
                                "--screenshot", shot.c_str(),   nullptr};
    const int errorsFd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errorsFd, STDERR_FILENO);
        ::execve(obrana.c_str(), const_cast<char* const*>(args), env.data());
        ::_exit(127);
    }
    ::close(errorsFd);
    std::vector<long> samples;
    int raw = 0;
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        const long kb = ResidentKb(pid);
        if (kb > 0) samples.push_back(kb);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const std::string report = Text(errors);
    const bool reported = report.find("Sanitizer") != std::string::npos ||
                          report.find("runtime error") != std::string::npos;
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || reported) {
        run.verdict = "ended with status " +
                      std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + ", see " + errors +
                      " (script " + script + ")";
        return;
    }
    // The warm-up is the first quarter of the run. Memory is compared as
    // the middle value of the second quarter's samples and of the last
    // quarter's: a leak moves the whole quarter, while the leak checker's
    // scan at the end of the run is only its last few samples.
    if (samples.size() >= 8) {
        const size_t quarter = samples.size() / 4;
        auto middle = [&](size_t from, size_t to) {
            std::vector<long> part(samples.begin() + from, samples.begin() + to);
            std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
            return part[part.size() / 2];
        };
        const long settled = middle(quarter, 2 * quarter);
        const long late = middle(samples.size() - quarter, samples.size());
        if (late - settled > kGrowthAllowedKb) {
            run.verdict = "memory grew from " + std::to_string(settled) + " KB to " +
                          std::to_string(late) + " KB after the warm-up (script " + script + ")";
            return;
        }
        run.verdict = std::to_string(settled / 1024) + " MB, flat";
    } else {
        run.verdict = "too short to watch its memory";
    }
    run.ok = true;
    // The frames played: all of them, or, when the run quit from the menu,
    // up to the recording's last line (the quit comes soon after it).
    std::ifstream recorded(record);
    for (std::string line; std::getline(recorded, line);)
        if (!line.empty() && line[0] >= '1' && line[0] <= '9')
            run.framesPlayed = std::atol(line.c_str());
    if (std::ifstream(end)) run.framesPlayed = run.frames;
    if (std::getenv("OBRANA_SOAK_KEEP") == nullptr) {
        std::remove(script.c_str());
        std::remove(record.c_str());
        std::remove(end.c_str());
    }
}

// All the rounds of one level until its share of frames is played.
void Soak(int level, long frames, const std::string& obrana, const std::string& data,
          const std::string& dir, std::vector<Run>& out) {
    long left = frames;
    for (int round = 0; left > 0 && round < 1000; ++round) {
        Run run;
        run.level = level;
        run.round = round;
        run.frames = left;
        Play(run, obrana, data, dir);
        out.push_back(run);
        if (!run.ok) return;
        left -= std::max(run.framesPlayed, 1L);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: obrana_soak OBRANA DATA [FRAMES [JOBS]]\n");
        return 2;
    }
    const std::string obrana = argv[1], data = argv[2];
    const long total = argc > 3 ? std::atol(argv[3]) : 1000000;
    const int jobs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 4;
    char dirTemplate[] = "/tmp/obrana-soak-XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    const long perLevel = (total + kLevels - 1) / kLevels;

    std::vector<std::vector<Run>> results(kLevels);
    std::vector<std::thread> workers;
    std::atomic<int> nextLevel{1};
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (int level; (level = nextLevel++) <= kLevels;)
                Soak(level, perLevel, obrana, data, dir, results[level - 1]);
        });
    for (auto& w : workers) w.join();
    bool failed = false;
    long played = 0;
    for (const auto& level : results) {
        long frames = 0;
        for (const Run& r : level) {
            if (!r.ok)
                std::printf("level %2d, round %d: FAILED: %s\n", r.level, r.round,
                            r.verdict.c_str());
            failed = failed || !r.ok;
            frames += r.framesPlayed;
        }
        if (!level.empty())
            std::printf("level %2d: %ld frames in %zu runs, %s\n", level[0].level, frames,
                        level.size(), level.front().verdict.c_str());
        played += frames;
    }
    std::printf("%ld frames played from %d levels: %s\n", played, kLevels,
                failed ? "FAILED" : "no report, memory flat");
    if (!failed && std::getenv("OBRANA_SOAK_KEEP") == nullptr)
        std::system(("rm -rf " + dir).c_str());
    return failed ? 1 : 0;
}
