#include "run_program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Every program these tests start reads and writes its settings file in the
// scratch folder, never the player's own.
static const bool kScratchSettings = [] {
    return ::setenv("XDG_CONFIG_HOME", OBRANA_SCRATCH "/config", 1) == 0;
}();

std::string ScratchPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(OBRANA_SCRATCH) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

ProgramRun RunProgram(const std::string& script, long frames, const std::string& extra) {
    ProgramRun run;
    std::string input = ScratchPath("input.txt");
    std::string dump = ScratchPath("dump.jsonl");
    std::string errors = ScratchPath("stderr.txt");
    std::ofstream(input) << script;
    std::remove(dump.c_str());
    std::string command = std::string(OBRANA_EXE) + " --headless --data " + OBRANA_TEST_DATA +
                          " --input " + input + " --dump-state " + dump + " --frames " +
                          std::to_string(frames) + " " + extra + " 2>" + errors;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errors);
    std::stringstream e;
    e << err.rdbuf();
    run.errors = e.str();
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.frames.push_back(Json::parse(line));
    return run;
}

std::string BotScript(long frames, const std::string& extra) {
    std::string script = ScratchPath("bot-script.txt");
    std::string command = std::string(OBRANA_BOT) + " --steer --record " + script +
                          " --headless --data " + OBRANA_TEST_DATA + " --frames " +
                          std::to_string(frames) + " " + extra;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
