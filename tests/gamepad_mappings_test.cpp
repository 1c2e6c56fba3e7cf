// SPDX-License-Identifier: GPL-3.0-or-later
// The player's gamepad mappings file (gamecontrollerdb.txt beside the
// settings file), read by the game line by line and handed to SDL: what SDL
// ends up knowing, and the one message the player gets.
#include "platform/core/gamepad_mappings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

using namespace std::string_literals;
using namespace platform;

namespace {

// Three distinct device ids of 32 hex digits. The good file names the third only in a Windows
// mapping, so finding it known would mean that a line for another platform was let through.
constexpr const char* kPadA = "03000000aa0000000100000001000000";
constexpr const char* kPadB = "03000000bb0000000200000001000000";
constexpr const char* kPadElsewhere = "03000000cc0000000300000001000000";

// One mapping line without its line end, so that each case can add "\n", "\r\n" or more text that
// spoils the line.
std::string Mapping(const char* id, const char* platform) {
    return std::string(id) + ",Test Pad,a:b0,b:b1,x:b2,y:b3,dpup:h0.1,platform:" + platform + ",";
}

// 100 KB of bytes from a fixed seed.
std::string Noise() {
    // The standard fixes the sequence mt19937 gives for a seed, so every run reads the same bytes.
    std::mt19937 random(7);
    std::string bytes(100 * 1024, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

bool Known(const char* id) {
    // SDL hands over an allocated string, or null when it has no mapping for the id; the caller
    // frees it.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(id));
    SDL_free(mapping);
    return mapping != nullptr;
}

struct Case {
    const char* what;
    std::optional<std::string> file;  // none: a folder in its place
    std::string said;                 // a part of the message; empty: no message
    // Its size is also the number of mappings expected to reach the callback.
    std::vector<const char*> known;   // the devices SDL knows afterwards
};

class GamepadMappings : public testing::Test {
   protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL has no game controllers here: " << SDL_GetError();
        // mkdtemp writes the folder's name over the X's, so this must be a writable array.
        char folder[] = "/tmp/obrana-mappings-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no folder was made and the name is still
        // empty.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    std::string folder_;
};

TEST_F(GamepadMappings, GoodLinesAreTakenAndBadOnesNamedOnce) {
    const std::string good = Mapping(kPadA, "Linux") + "\n# a comment\n\n" +
                             Mapping(kPadElsewhere, "Windows") + "\r\n" + Mapping(kPadB, "Linux") +
                             "\r\n";
    const Case cases[] = {
        {"good lines, comments, another platform's and CRLF", good, "", {kPadA, kPadB}},
        {"bad lines among good ones",
         Mapping(kPadA, "Linux") + "\nnot a mapping\n" + kPadB + ",Name only\n" +
             "0300zz00aa0000000100000001000000,Bad Id,a:b0,\n" + "xx,yy,zz\n" +
             Mapping(kPadB, "Linux") + "\n",
         "2 mappings taken, 4 lines refused (the first at line 2)",
         {kPadA, kPadB}},
        {"a line too long",
         Mapping(kPadA, "Linux") + std::string(5000, 'a') + "\n",
         "0 mappings taken, 1 line refused (the first at line 1)",
         {}},
        {"a NUL byte in a line", std::string(kPadA) + ",Pad\0Name,a:b0,\n"s, "1 line refused", {}},
        {"100 KB of random bytes", Noise(), "0 mappings taken, ", {}},
        {"too large", std::string(kMostMappingsBytes + 1, '#'), "it is larger than 4 MB", {}},
        {"a folder", std::nullopt, "it is a folder, not a file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This quit pairs with the init in SetUp, and the init below with the quit in TearDown, so
        // the count of inits stays balanced over the loop.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // forgets the mappings added before
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
        const std::string settings = folder_ + "/obrana.ini";
        const std::string path = GamepadMappingsPath(settings);
        ASSERT_EQ(path, folder_ + "/gamecontrollerdb.txt");
        std::filesystem::remove_all(path);
        if (c.file)
            std::ofstream(path, std::ios::binary) << *c.file;
        else
            std::filesystem::create_directory(path);
        int handed = 0;
        const std::string said =
            AddGamepadMappings(path, SDL_GetPlatform(), [&](const std::string& mapping) {
                ++handed;
                // SDL returns 1 for a mapping added, 0 for one updated and -1 for an error, so an
                // update counts as taken.
                return SDL_GameControllerAddMapping(mapping.c_str()) >= 0;
            });
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix.
            EXPECT_EQ(said.rfind("obrana: ", 0), 0u) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find(path), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << "one line: " << said;
        }
        EXPECT_EQ(handed, static_cast<int>(c.known.size())) << "only mappings reach SDL";
        for (const char* id : {kPadA, kPadB, kPadElsewhere}) {
            // This compares pointers, not text, so the known lists must use the kPad constants
            // themselves.
            const bool wanted = std::find(c.known.begin(), c.known.end(), id) != c.known.end();
            EXPECT_EQ(Known(id), wanted) << id;
        }
    }
}

// A missing file is no error, unlike a folder in its place. Settings named without a folder give
// an empty mappings path.
TEST_F(GamepadMappings, NoFileSaysNothing) {
    int handed = 0;
    EXPECT_EQ(AddGamepadMappings(folder_ + "/gamecontrollerdb.txt", "Linux",
                                 [&](const std::string&) { return ++handed > 0; }),
              "");
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(GamepadMappingsPath("obrana.ini"), "");
}

}  // namespace
