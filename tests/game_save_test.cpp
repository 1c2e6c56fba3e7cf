// SPDX-License-Identifier: GPL-3.0-or-later
// A saved game put back plays on exactly as the game it was saved from: the
// same input gives the same states, field by field, and the same pictures,
// across a won level and its level start; and an image that is not one of
// this game's is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "game/aliens/aliens.h"
#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game/shell/state_dump.h"
#include "game/state/save_game.h"
#include "game/weapons/weapons.h"
#include "game_fixture.h"
#include "json.h"
#include "platform/core/platform.h"

namespace {

// A frame as the test compares it: the state's JSON object, the whole image
// (what the dump leaves out included) and a checksum of the play area's
// pixels.
struct Frame {
    std::string state;
    std::vector<unsigned char> image;
    uint64_t pixels = 0;
};

uint64_t PixelSum() {
    uint64_t sum = 1469598103934665603ull;
    for (uint16_t p : platform::core.run.backBuffer.pixels) sum = (sum ^ p) * 1099511628211ull;
    return sum;
}

Frame PlayFrame(long frame, unsigned states) {
    SetInputForTests(states);
    DXTimerTimer();
    return {StateObject(frame), SaveGame(), PixelSum()};
}

// Fire held, the ship steered under the boss, or sideways in turns, and a
// bomb asked for now and then.
unsigned Steer(long frame) {
    unsigned states = inFire;
    const int goal = game.attackTime < 100 ? bossX : (frame / 60) % 2 ? 100 : 380;
    if (game.shipX < goal - 6) states |= inRight;
    if (game.shipX > goal + 6) states |= inLeft;
    if (frame % 150 == 0) states |= inBomb;
    return states;
}

// The first key of two state lines whose values differ.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const Json e = Json::parse(expected), a = Json::parse(actual);
    for (const auto& [key, value] : e.items())
        if (a[key] != value) return key + ": " + value.dump() + " then " + a[key].dump();
    return "(no key)";
}

class SavedGame : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        // Level starts seed the generator as with --seed 40.
        options = platform::core.run.options;
        platform::core.run.options.haveSeed = true;
        platform::core.run.options.seed = 40;
        platform::core.run.options.trace = false;
        InitWeapons();
        TakeTrace();
    }
    void TearDown() override {
        platform::core.run.options = options;
        SetFirstLevel(0);
    }
    Options options;
};

}  // namespace

// From a save some frames into the level, the game plays on into the next
// level; the image put back and the same input replayed give the same frames.
// Level 6 is played to the boss's defeat, whose level start loads the
// pictures of levels 7 to 12; level 7 to its countdown's end.
TEST_F(SavedGame, PutBackPlaysOnAsTheSavedGame) {
    const struct {
        int level;
        int countdownAtSave;  // the countdown as it stands when the game is saved
        int bossHealthAtSave;
        long frames;  // played after the save
    } cases[] = {{6, 150, 12, 900}, {7, 200, 0, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game.level = static_cast<u8>(c.level);
        game.attackTime = 5000;
        game.levelLoadPending = true;
        SetFirstLevel(c.level);
        long frame = 0;
        for (; frame < 120; ++frame) PlayFrame(frame, Steer(frame));
        game.attackTime = c.countdownAtSave;
        if (c.bossHealthAtSave) bossHealth = c.bossHealthAtSave;
        const std::vector<unsigned char> saved = SaveGame();
        const RandomState randomAtSave = GetRandomState();

        std::vector<unsigned> input;
        std::vector<Frame> played;
        for (long f = 0; f < c.frames; ++f) {
            input.push_back(Steer(frame + f));
            played.push_back(PlayFrame(frame + f, input.back()));
        }
        // The window covers a level start that reseeds and (level 6) loads.
        ASSERT_EQ(game.level, c.level + 1);
        EXPECT_NE(GetRandomState().reseeds, randomAtSave.reseeds);

        std::string error;
        ASSERT_TRUE(LoadGame(saved.data(), saved.size(), error)) << error;
        EXPECT_TRUE(SaveGame() == saved) << "the image saved again differs";
        for (long f = 0; f < c.frames; ++f) {
            const Frame again = PlayFrame(frame + f, input[f]);
            ASSERT_TRUE(again.state == played[f].state)
                << "frame " << f
                << " after the save: " << FirstDifference(played[f].state, again.state);
            ASSERT_TRUE(again.image == played[f].image)
                << "frame " << f << " after the save: the image differs beyond the dump";
            ASSERT_EQ(again.pixels, played[f].pixels) << "frame " << f << ": the pictures";
        }
    }
}

// Images that are not this game's saved game are refused with a message that
// says what is wrong, and the game stays as it was.
TEST_F(SavedGame, ForeignImagesAreRefused) {
    game.level = 3;
    const std::vector<unsigned char> good = SaveGame();
    auto withVersion = [&good](unsigned version) {
        std::vector<unsigned char> image = good;
        for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<unsigned char>(version >> (8 * i));
        return image;
    };
    std::vector<unsigned char> otherFields = good;
    otherFields[8] ^= 1;
    std::vector<unsigned char> trailing = good;
    trailing.push_back(0);
    std::vector<unsigned char> notOurs = good;
    notOurs[0] = 'X';
    const struct {
        const char* what;
        std::vector<unsigned char> image;
        const char* message;
    } cases[] = {
        {"a later version", withVersion(kSaveVersion + 1),
         "has version 2, this game reads version 1"},
        {"version 0", withVersion(0), "has version 0"},
        {"other field lists", otherFields, "other variables"},
        {"cut after the header", {good.begin(), good.begin() + 12}, "cut short"},
        {"cut by one byte", {good.begin(), good.end() - 1}, "cut short"},
        {"cut inside the header", {good.begin(), good.begin() + 6}, "cut short"},
        {"a byte after its end", trailing, "after its end: 1 bytes more"},
        {"another magic", notOurs, "not a saved game"},
        {"empty", {}, "not a saved game"},
    };
    for (const auto& c : cases) {
        game.level = 9;
        std::string error;
        EXPECT_FALSE(LoadGame(c.image.data(), c.image.size(), error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(game.level, 9) << c.what;
    }
}
