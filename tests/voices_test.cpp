// SPDX-License-Identifier: GPL-3.0-or-later
// The effects' voice book that the desktop's mix and the page both follow:
// each sound's share of copies with the oldest let go, starts at one instant
// heard as one louder copy, the oldest voice of all cut when every voice
// sounds, and the voices freed when their sound or their fade is over.
#include "platform/core/voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::kLetGoFrames;
using platform::kSameInstantFrames;
using platform::kVoiceCount;
using platform::kVoiceRate;
using platform::VoiceBook;
using platform::VoiceStart;

constexpr int64_t Ms(int64_t ms) {
    return ms * kVoiceRate / 1000;
}
constexpr int64_t kSecond = kVoiceRate;

struct Step {
    int64_t at;  // when
    int slot;
    int copies;
    int64_t length;
    VoiceStart::Kind kind;  // what the start did
    int voice;
    int letGo;
    float level;  // the level of `voice` after it
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

constexpr auto J = VoiceStart::Joined;
constexpr auto S = VoiceStart::Started;

TEST(VoiceBook, StartsTakeVoicesLetCopiesGoAndJoinAsTheRuleSays) {
    const float root2 = std::sqrt(2.0f), root3 = std::sqrt(3.0f);
    const Scenario scenarios[] = {
        {"a share of three: the fourth and fifth copies let the oldest go",
         {{0, 3, 3, kSecond, S, 0, -1, 1},
          {Ms(50), 3, 3, kSecond, S, 1, -1, 1},
          {Ms(100), 3, 3, kSecond, S, 2, -1, 1},
          {Ms(150), 3, 3, kSecond, S, 3, 0, 1},
          // (the first has faded out by now: its voice is free again)
          {Ms(200), 3, 3, kSecond, S, 0, 1, 1}}},
        {"a share of one: each start lets the one before go",
         {{0, 1, 1, kSecond, S, 0, -1, 1},
          {Ms(40), 1, 1, kSecond, S, 1, 0, 1},
          {Ms(80), 1, 1, kSecond, S, 0, 1, 1}}},
        {"a share of zero is a share of one",
         {{0, 1, 0, kSecond, S, 0, -1, 1}, {Ms(40), 1, 0, kSecond, S, 1, 0, 1}}},
        {"starts within 30 ms are one copy, louder up to twice; one at 30 ms is a copy of its own",
         {{0, 0, 3, kSecond, S, 0, -1, 1},
          {0, 0, 3, kSecond, J, 0, -1, root2},
          {Ms(10), 0, 3, kSecond, J, 0, -1, root3},
          {kSameInstantFrames - 1, 0, 3, kSecond, J, 0, -1, 2},
          {kSameInstantFrames - 1, 0, 3, kSecond, J, 0, -1, 2},
          {kSameInstantFrames, 0, 3, kSecond, S, 1, -1, 1}}},
        {"the shares of two sounds are apart",
         {{0, 0, 1, kSecond, S, 0, -1, 1},
          {0, 1, 1, kSecond, S, 1, -1, 1},
          {Ms(40), 1, 1, kSecond, S, 2, 1, 1},
          {Ms(80), 0, 1, kSecond, S, 1, 0, 1}}},
        {"a sound played to its end frees its voice",
         {{0, 2, 3, Ms(100), S, 0, -1, 1},
          {Ms(50), 2, 3, Ms(100), S, 1, -1, 1},
          {Ms(100) - 1, 5, 3, kSecond, S, 2, -1, 1},
          {Ms(100), 6, 3, kSecond, S, 0, -1, 1}}},
        {"a copy let go keeps its voice until it has faded out",
         {{0, 4, 1, kSecond, S, 0, -1, 1},
          {Ms(100), 4, 1, kSecond, S, 1, 0, 1},
          {Ms(100) + kLetGoFrames - 1, 5, 1, kSecond, S, 2, -1, 1},
          {Ms(100) + kLetGoFrames, 6, 1, kSecond, S, 0, -1, 1}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        VoiceBook book;
        for (size_t n = 0; n < scenario.steps.size(); ++n) {
            const Step& step = scenario.steps[n];
            SCOPED_TRACE("start " + std::to_string(n + 1));
            book.Retire(step.at);
            const VoiceStart start = book.Start(step.slot, step.length, step.copies, step.at);
            EXPECT_EQ(start.kind, step.kind);
            EXPECT_EQ(start.voice, step.voice);
            EXPECT_EQ(start.letGo, step.letGo);
            EXPECT_FLOAT_EQ(book[start.voice].level, step.level);
            EXPECT_EQ(book[start.voice].slot, step.slot);
            if (start.letGo >= 0) {
                EXPECT_TRUE(book[start.letGo].leaving());
            }
        }
    }
}

TEST(VoiceBook, WhenEveryVoiceSoundsTheOldestOfAllIsCut) {
    VoiceBook book;
    // Every voice taken, each by a sound of its own, 1 ms apart.
    for (int v = 0; v < kVoiceCount; ++v) book.Start(v, 10 * kSecond, 3, Ms(v));
    const int64_t now = Ms(kVoiceCount);
    VoiceStart start = book.Start(kVoiceCount, 10 * kSecond, 3, now);
    EXPECT_EQ(start.kind, VoiceStart::Started);
    EXPECT_EQ(start.voice, 0);
    EXPECT_EQ(start.letGo, -1);
    EXPECT_EQ(book[0].slot, kVoiceCount);
    EXPECT_EQ(book[0].startedAt, now);
    // The next cut takes the next oldest, and the sound cut before has no
    // copy left to let go.
    start = book.Start(0, 10 * kSecond, 1, now + Ms(40));
    EXPECT_EQ(start.voice, 1);
    EXPECT_EQ(start.letGo, -1);
    // A copy let go that is also the oldest voice is cut, not faded.
    VoiceBook full;
    for (int v = 0; v < kVoiceCount; ++v) full.Start(v == 0 ? 7 : 100 + v, 10 * kSecond, 3, 0);
    start = full.Start(7, 10 * kSecond, 1, Ms(50));
    EXPECT_EQ(start.voice, 0);
    EXPECT_EQ(start.letGo, -1);
    EXPECT_FALSE(full[0].leaving());
}

TEST(VoiceBook, ALetGoCopyFadesOutOverTenMilliseconds) {
    VoiceBook book;
    book.Start(3, kSecond, 1, 0);
    book.Start(3, kSecond, 1, Ms(100));  // lets voice 0 go at 100 ms
    const int64_t letGo = Ms(100);
    ASSERT_EQ(kLetGoFrames, Ms(10));
    struct Case {
        int64_t at;
        float fade;
    };
    for (const Case c :
         {Case{Ms(50), 1.0f}, Case{letGo, 1.0f}, Case{letGo + 147, 2.0f / 3.0f},
          Case{letGo + kLetGoFrames - 1, 1.0f / kLetGoFrames}, Case{letGo + kLetGoFrames, 0.0f}}) {
        SCOPED_TRACE(c.at);
        EXPECT_FLOAT_EQ(book.Fade(0, c.at), c.fade);
    }
    EXPECT_FLOAT_EQ(book.Fade(1, Ms(200)), 1.0f);
    book.Retire(letGo + kLetGoFrames - 1);
    EXPECT_EQ(book[0].slot, 3);
    book.Retire(letGo + kLetGoFrames);
    EXPECT_EQ(book[0].slot, -1);
    EXPECT_EQ(book[1].slot, 3);
    // A changed sound takes its voices with it.
    book.Forget(3);
    EXPECT_EQ(book[1].slot, -1);
}

}  // namespace
