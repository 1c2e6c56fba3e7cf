// SPDX-License-Identifier: GPL-3.0-or-later
// The game's mix rendered through the same code the audio device runs: the
// built-in sounds at the times the real program asks for them, over the tune
// rendered with the soundfont the game ships with.
#include "platform/sdl/audio_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "game/assets/builtin.h"
#include "loudness.h"
#include "platform/formats/tune_check.h"
#include "platform/sdl/tune_render.h"
#include "run_program.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr size_t kFrameSamples = platform::kMixRate / 20;  // one 50 ms game frame in play

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's tune, rendered once for all tests.
const platform::RenderedTune& Tune() {
    static std::unique_ptr<platform::RenderedTune> tune = [] {
        auto t = std::make_unique<platform::RenderedTune>();
        const auto midi = ReadBytes(std::string(OBRANA_TEST_DATA) + "/back/hra.mid");
        platform::TuneFacts facts;
        std::string error;
        EXPECT_TRUE(platform::CheckTune(midi.data(), midi.size(), facts, error)) << error;
        EXPECT_TRUE(
            platform::RenderTune(midi, facts.seconds, kSoundfont, platform::kMixRate, *t, error))
            << error;
        return t;
    }();
    return *tune;
}

// A mix with the built-in sounds and, when asked, the tune playing. Each end
// of the tune is counted; Render answers it as the game does.
struct Mix : platform::AudioMix {
    int ends = 0;
    int answered = 0;
};

std::unique_ptr<Mix> MakeMix(bool sounds, bool music) {
    auto mix = std::make_unique<Mix>();
    mix->SetTuneEndCall([](void* self) { ++static_cast<Mix*>(self)->ends; }, mix.get());
    if (sounds) {
        for (int slot = 0; slot < kSoundSlots; ++slot) {
            std::vector<float> pcm;
            std::string error;
            EXPECT_TRUE(platform::DecodeWavForMix(kBuiltinSounds[slot].data,
                                                  kBuiltinSounds[slot].size, pcm, error))
                << error;
            mix->SetSound(slot, std::move(pcm),
                          {kSoundTable[slot].level, kSoundTable[slot].copies});
        }
    }
    if (music) {
        mix->SetTune(&Tune(), platform::kTuneGain);
        mix->PlayTune();
    }
    return mix;
}

// The sound slots the real program started in each frame of a headless run.
// (Only the "sounds" member of each dump line is read: parsing whole lines
// of a long run would take most of the test's time.)
std::vector<std::vector<int>> SoundsOfRun(const std::string& script, long frames,
                                          const std::string& extra) {
    const std::string input = ScratchPath("input.txt");
    const std::string dump = ScratchPath("dump.jsonl");
    std::ofstream(input) << script;
    const std::string command = std::string(OBRANA_EXE) + " --headless --data " + OBRANA_TEST_DATA +
                                " --input " + input + " --dump-state " + dump + " --frames " +
                                std::to_string(frames) + " " + extra;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<int>> starts;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"sounds\":[");
        EXPECT_NE(at, std::string::npos) << line.substr(0, 80);
        if (at == std::string::npos) break;
        starts.push_back(
            Json::parse(line.substr(at + 9, line.find(']', at) - at - 8)).get<std::vector<int>>());
    }
    EXPECT_EQ(starts.size(), static_cast<size_t>(frames + 1));
    return starts;
}

std::string ReplayScript(const std::string& name) {
    std::ifstream in(std::string(OBRANA_REPLAYS) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Renders the frames' sound starts, one game frame at a time. The game's
// rule: the end of a play request raises the notification, whose handler
// asks to play on, here in the next frame.
// The limiter's gain after each frame goes to `gains` when given.
std::vector<int16_t> Render(Mix& mix, const std::vector<std::vector<int>>& starts,
                            std::vector<float>* gains = nullptr) {
    std::vector<int16_t> out(starts.size() * kFrameSamples * 2);
    for (size_t f = 0; f < starts.size(); ++f) {
        if (mix.ends > mix.answered) {
            ++mix.answered;
            mix.PlayTune();
        }
        for (int slot : starts[f]) mix.StartSound(slot);
        mix.Render(out.data() + f * kFrameSamples * 2, kFrameSamples);
        if (gains) gains->push_back(mix.LimiterGain());
    }
    return out;
}

long ClippedSamples(const std::vector<int16_t>& pcm) {
    return std::count_if(pcm.begin(), pcm.end(),
                         [](int16_t s) { return s >= 32767 || s <= -32767; });
}

double Rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(std::max<size_t>(to - from, 1)));
}

struct WorstCase {
    const char* name;
    std::string script;  // empty: a bomb blast and every other sound in every frame
    long frames;
    const char* options;
    size_t endFrame;  // the stretch rendered ends with this frame
};

// A stretch of 30 s of play, after 2 s in which the sounds started before
// it are let in (the longest sound lasts 2 s).
constexpr size_t kStretchFrames = 600;
constexpr size_t kLeadFrames = 40;

std::vector<std::vector<int>> StretchOf(const std::vector<std::vector<int>>& starts,
                                        size_t endFrame) {
    const size_t span = kLeadFrames + kStretchFrames;
    const size_t end = std::clamp(endFrame + 1, span, starts.size());
    return {starts.begin() + static_cast<long>(end - span),
            starts.begin() + static_cast<long>(end)};
}

// From the menu into the level, then fire held.
const char* const kFireHeld = "16 hold up\n17 hold\n19 hold bomb\n21 hold fire\n";

TEST(AudioMix, WorstCaseMixesNeverClipAndTheMusicStaysHeard) {
    const std::string level12 = ReplayScript("boss-12.txt");
    const WorstCase cases[] = {
        {"fire held on level 5 (machine gun and both missile launchers)", kFireHeld, 1200,
         "--level 5 --seed 1", 1200},
        // In the level-12 replay, four bombs burst over the third wave
        // (frames 2539 to 2940, 10 to 19 sounds a frame) ...
        {"level 12, bombs over a full wave", level12, 5970, "", 2960},
        // ... and six more in the boss fight, beaten in frame 5789.
        {"level 12, the boss fight", level12, 5970, "", 5789},
        {"a bomb blast and every other sound in every frame", "", 640, "", 640},
    };
    std::map<std::string, std::vector<std::vector<int>>> runs;
    for (const WorstCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<int>> starts;
        if (c.script.empty()) {
            std::vector<int> all(20, 0);
            all.insert(all.end(), {1, 2, 3, 4});
            starts.assign(c.frames, all);
        } else {
            auto run = runs.find(c.script);
            if (run == runs.end())
                run = runs.emplace(c.script, SoundsOfRun(c.script, c.frames, c.options)).first;
            starts = StretchOf(run->second, c.endFrame);
        }
        auto full = MakeMix(true, true);
        std::vector<float> gains;
        const std::vector<int16_t> mixed = Render(*full, starts, &gains);
        // The effects at a quarter of their level, where the limiter leaves
        // them alone, and the music alone.
        auto effects = MakeMix(true, false);
        effects->SetVolumes(25, 100);
        const std::vector<int16_t> effectsQuarter = Render(*effects, starts);
        const std::vector<int16_t> musicAlone =
            Render(*MakeMix(false, true), std::vector<std::vector<int>>(starts.size()));

        EXPECT_EQ(ClippedSamples(mixed), 0);
        // The limiter only catches the peaks: over the stretch it takes off
        // less than 1 dB on average, and more than 3 dB in under 2% of it.
        double cut = 0;
        size_t deep = 0;
        for (float g : gains) {
            cut += 20 * std::log10(g);
            deep += g < 0.708f;
        }
        cut /= double(gains.size());
        // (Beyond what the game makes, only the limiter's ceiling counts.)
        if (!c.script.empty()) {
            EXPECT_GT(cut, -1.0) << "the limiter's mean cut, dB";
            EXPECT_LT(double(deep) / double(gains.size()), 0.02) << "share cut by more than 3 dB";
        }
        // Loudness (BS.1770) over the stretch after its lead-in: the effects
        // (four times their quarter), the music, and the loudest 3 s of
        // effects against the music then.
        const size_t lead = kLeadFrames * kFrameSamples;
        const size_t frames = mixed.size() / 2 - lead;
        const double four = 20 * std::log10(4.0);
        const std::vector<double> effectSteps =
            KWeightedSteps(effectsQuarter.data() + lead * 2, frames, platform::kMixRate);
        const std::vector<double> musicSteps =
            KWeightedSteps(musicAlone.data() + lead * 2, frames, platform::kMixRate);
        const double effectsLu = IntegratedLoudness(effectSteps) + four;
        const double musicLu = IntegratedLoudness(musicSteps);
        const double mixedLu =
            IntegratedLoudness(KWeightedSteps(mixed.data() + lead * 2, frames, platform::kMixRate));
        double loudest = -200, musicThen = -200;
        for (size_t at = 0; at + 30 <= effectSteps.size(); ++at) {
            const std::vector<double> e(effectSteps.begin() + at, effectSteps.begin() + at + 30);
            const std::vector<double> m(musicSteps.begin() + at, musicSteps.begin() + at + 30);
            const double lu = IntegratedLoudness(e) + four;
            if (lu > loudest) {
                loudest = lu;
                musicThen = IntegratedLoudness(m);
            }
        }
        if (!c.script.empty()) {
            // Heard through the loudest moments of the fight.
            EXPECT_LT(loudest - musicThen, 12.0) << "music under the loudest 3 s of effects, LU";
        }
        if (c.script == kFireHeld) {
            // Under the effects with fire held, and not far under.
            EXPECT_GE(effectsLu - musicLu, 4.0) << "music under the effects, LU";
            EXPECT_LE(effectsLu - musicLu, 6.0) << "music under the effects, LU";
        }
        std::printf(
            "%s: effects %.1f LUFS, music %.1f LUFS (%.1f LU under), both %.1f LUFS; loudest 3 s "
            "of effects %.1f LUFS, music %.1f LU under it; limiter's mean cut %.2f dB, cut over "
            "3 dB %.1f%% of the time\n",
            c.name, effectsLu, musicLu, effectsLu - musicLu, mixedLu, loudest, loudest - musicThen,
            -cut, 100.0 * double(deep) / double(gains.size()));
    }
}

// The longest run of 10 ms stretches quieter than -50 dBFS within [from, to).
double LongestSilenceMs(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    const size_t window = platform::kMixRate / 100 * 2;
    const int quiet = static_cast<int>(32768 * std::pow(10.0, -50 / 20.0));
    double longest = 0, run = 0;
    for (size_t at = from; at + window <= to; at += window) {
        int peak = 0;
        for (size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
        run = peak < quiet ? run + 10 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(AudioMix, TheTuneLoopsWithoutAHoleWhileEachEndIsAnnounced) {
    auto mix = MakeMix(false, true);
    const size_t length = Tune().body.size() / 2;
    const std::vector<int16_t> out =
        Render(*mix, std::vector<std::vector<int>>((length * 5 / 2) / kFrameSamples));
    EXPECT_EQ(mix->ends, 2);
    for (size_t seam : {length, length * 2}) {
        SCOPED_TRACE("seam at " + std::to_string(seam / platform::kMixRate) + " s");
        const size_t around = platform::kMixRate * 3;
        EXPECT_LT(LongestSilenceMs(out, (seam - around) * 2, (seam + around) * 2), 50.0);
    }

    // Without the answer the tune waits at its start, silent, and the next
    // request starts it from there.
    auto unanswered = MakeMix(false, true);
    std::vector<int16_t> rest(length * 2 + platform::kMixRate * 2 * 2);
    unanswered->Render(rest.data(), rest.size() / 2);
    EXPECT_EQ(unanswered->ends, 1);
    const size_t last = rest.size() - platform::kMixRate * 2;
    EXPECT_EQ(Rms(rest, last, rest.size()), 0.0);
    unanswered->PlayTune();
    std::vector<int16_t> again(platform::kMixRate * 2 * 2);
    unanswered->Render(again.data(), again.size() / 2);
    std::vector<int16_t> first(again.size());
    MakeMix(false, true)->Render(first.data(), first.size() / 2);
    EXPECT_EQ(again, first);
}

// The tune has a shape: the middle (bars 17 to 32) rests under the opening,
// the return (bars 33 to 48) rises above it, and its loudness range
// (EBU Tech 3342) shows it.
TEST(AudioMix, TheTuneRestsInItsMiddleAndRisesIntoItsReturn) {
    const std::vector<float>& body = Tune().body;
    std::vector<int16_t> pcm(body.size());
    for (size_t i = 0; i < body.size(); ++i)
        pcm[i] = static_cast<int16_t>(
            std::lrint(std::clamp(body[i] * platform::kTuneGain, -1.0f, 1.0f) * 32767.0f));
    const std::vector<double> steps =
        KWeightedSteps(pcm.data(), pcm.size() / 2, platform::kMixRate);
    const size_t third = steps.size() / 3;  // 16 bars
    ASSERT_EQ(steps.size(), 900u) << "90 s in steps of 100 ms";
    double part[3];
    for (int k = 0; k < 3; ++k)
        part[k] = IntegratedLoudness(
            std::vector<double>(steps.begin() + k * third, steps.begin() + (k + 1) * third));
    const double range = LoudnessRange(steps);
    std::printf(
        "the tune: opening %.1f LUFS, middle %.1f LUFS, return %.1f LUFS, loudness range "
        "%.1f LU\n",
        part[0], part[1], part[2], range);
    EXPECT_LT(part[1], part[0] - 1.0);
    EXPECT_GT(part[2], part[0] + 1.0);
    EXPECT_GT(range, 2.5);
}

// The browser's tune (obrana-tune-wav, then Ogg Vorbis) is what the mix
// plays from the tune's second round on, sample for sample: the body with
// the tail laid over its start, at the tune's level, as long as the tune.
TEST(AudioMix, TheBrowsersTuneIsTheMixsOwnLoopedRound) {
    const std::string wav = ScratchPath("tune.wav");
    std::remove(wav.c_str());
    const std::string command = std::string(OBRANA_TUNE_WAV) + " " + OBRANA_TEST_DATA +
                                "/back/hra.mid " + kSoundfont + " " + wav;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<unsigned char> bytes = ReadBytes(wav);
    ASSERT_GE(bytes.size(), 44u);
    uint16_t channels, bits;
    uint32_t rate, dataBytes;
    std::memcpy(&channels, &bytes[22], 2);
    std::memcpy(&rate, &bytes[24], 4);
    std::memcpy(&bits, &bytes[34], 2);
    std::memcpy(&dataBytes, &bytes[40], 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, static_cast<uint32_t>(platform::kMixRate));
    EXPECT_EQ(bits, 16);
    const size_t length = Tune().body.size() / 2;
    ASSERT_EQ(dataBytes, length * 4);
    ASSERT_EQ(bytes.size(), 44 + length * 4);
    std::vector<int16_t> page(length * 2);
    std::memcpy(page.data(), bytes.data() + 44, length * 4);

    // Two rounds of the mix, each end answered as the game does.
    auto mix = MakeMix(false, true);
    ASSERT_EQ(length % kFrameSamples, 0u);
    const std::vector<int16_t> out =
        Render(*mix, std::vector<std::vector<int>>(length * 2 / kFrameSamples));
    ASSERT_EQ(mix->ends, 1);
    ASSERT_EQ(ClippedSamples(page), 0);
    size_t differ = 0;
    for (size_t i = 0; i < page.size(); ++i) differ += page[i] != out[length * 2 + i];
    EXPECT_EQ(differ, 0u) << "of " << page.size() << " samples";
    // The first round has no tail over its start: that is where they part.
    EXPECT_FALSE(std::equal(page.begin(), page.begin() + platform::kMixRate, out.begin()));
}

// A return to the menu stops the tune, and the game's notify asks for it
// again at the next look at the devices, after the audio thread may have
// rendered a block or more: the tune goes on as if never stopped.
TEST(AudioMix, AStopAnsweredSoonAfterIsNotHeard) {
    const size_t part = platform::kMixRate * 3;
    std::vector<int16_t> straight(part * 3 * 2);
    MakeMix(false, true)->Render(straight.data(), part * 3);
    for (size_t block : {size_t{0}, size_t{1024}, size_t{4096}}) {
        SCOPED_TRACE("answered after " + std::to_string(block) + " frames");
        auto stopped = MakeMix(false, true);
        std::vector<int16_t> out(straight.size());
        stopped->Render(out.data(), part);
        stopped->StopTune();
        stopped->Render(out.data() + part * 2, block);
        stopped->PlayTune();
        stopped->Render(out.data() + (part + block) * 2, part * 2 - block);
        EXPECT_EQ(out, straight);
    }
}

// The largest step from one sample to the next in out[from, to) beyond what
// the tune itself does there (a cut at full level is as large as the
// sample; a fade over 5 ms moves each sample by under 1% of it more).
int LargestStepBeyond(const std::vector<int16_t>& out, const std::vector<int16_t>& tune,
                      size_t from, size_t to) {
    int worst = 0;
    for (size_t i = std::max<size_t>(from, 2); i < to; ++i) {
        const int step = std::abs(out[i] - out[i - 2]);
        const int own = std::abs(tune[i] - tune[i - 2]) + std::abs(tune[i]) / 100 + 2;
        worst = std::max(worst, step - own);
    }
    return worst;
}

// A stop nobody answers: the tune plays on for a quarter second, fades out
// without a step and falls silent; the next request fades it in again from
// where it faded out.
TEST(AudioMix, AnUnansweredStopFadesOutAndPlaysOnFromWhereItFaded) {
    auto stopped = MakeMix(false, true);
    const size_t part = platform::kMixRate * 3, quarter = platform::kMixRate / 4;
    std::vector<int16_t> straight(part * 4 * 2);
    MakeMix(false, true)->Render(straight.data(), part * 4);
    std::vector<int16_t> a(part * 2), pause(platform::kMixRate * 2), b(part * 2);
    stopped->Render(a.data(), part);
    stopped->StopTune();
    stopped->Render(pause.data(), pause.size() / 2);
    EXPECT_EQ(ClippedSamples(pause), 0);
    EXPECT_TRUE(
        std::equal(pause.begin(), pause.begin() + quarter * 2, straight.begin() + part * 2));
    const size_t fadeEnd = (quarter + platform::kMixRate / 100) * 2;  // the fade is over by 10 ms
    EXPECT_GT(Rms(pause, quarter * 2, quarter * 2 + 100), 0.0);
    const std::vector<int16_t> tuneThen(straight.begin() + part * 2,
                                        straight.begin() + part * 2 + pause.size());
    EXPECT_LE(LargestStepBeyond(pause, tuneThen, quarter * 2, fadeEnd), 0);
    EXPECT_EQ(Rms(pause, fadeEnd, pause.size()), 0.0);

    stopped->PlayTune();
    stopped->Render(b.data(), part);
    // From 10 ms on it is the tune itself, from a place just after the stop's
    // quarter second (within the fade).
    const size_t settled = platform::kMixRate / 100 * 2;
    size_t place = 0;
    for (size_t at = part + quarter; at <= part + quarter + platform::kMixRate / 100; ++at)
        if (std::equal(b.begin() + settled, b.end(), straight.begin() + at * 2 + settled))
            place = at;
    ASSERT_NE(place, 0u) << "the tune did not play on from where it faded out";
    const std::vector<int16_t> tuneNow(straight.begin() + place * 2,
                                       straight.begin() + place * 2 + b.size());
    EXPECT_LE(LargestStepBeyond(b, tuneNow, 0, settled), 0);
}

// A hold (the window in the background, the program's end) fades the whole
// output, tune and effects, out within 5 ms without a step; held, nothing
// sounds and nothing moves on, and let go it plays on from where it faded.
TEST(AudioMix, AHoldFadesEverythingOutAndLetGoPlaysOnFromThere) {
    const size_t part = platform::kMixRate;
    const auto start = [](Mix& m) {
        m.StartSound(0);
        m.StartSound(1);
    };
    auto straight = MakeMix(true, true), held = MakeMix(true, true);
    start(*straight);
    start(*held);
    std::vector<int16_t> whole(part * 3 * 2), a(part / 10 * 2), pause(part * 2), b(part * 2);
    straight->Render(whole.data(), part * 3);
    held->Render(a.data(), a.size() / 2);
    held->Hold(true);
    held->Render(pause.data(), pause.size() / 2);
    EXPECT_TRUE(held->HeldSilent());
    const size_t fadeEnd = platform::kMixRate / 200 * 2;
    const std::vector<int16_t> then(whole.begin() + a.size(),
                                    whole.begin() + a.size() + pause.size());
    EXPECT_LE(LargestStepBeyond(pause, then, 0, fadeEnd), 0);
    EXPECT_EQ(Rms(pause, fadeEnd, pause.size()), 0.0);
    held->Hold(false);
    held->Render(b.data(), b.size() / 2);
    EXPECT_FALSE(held->HeldSilent());
    // Once faded in, it is the straight output from a place at most one
    // rendered block (4,096 frames) after the hold.
    const size_t settled = fadeEnd;
    size_t place = 0;
    for (size_t at = a.size() / 2; at <= a.size() / 2 + 4096; ++at)
        if (std::equal(b.begin() + settled, b.end() - settled, whole.begin() + at * 2 + settled))
            place = at;
    EXPECT_NE(place, 0u) << "the output did not play on from where it was held";
}

TEST(AudioMix, CopiesOfOneSoundBeyondItsShareFadeOutOldestFirst) {
    // Four quick starts of the missile launch with a share of three: after
    // the fourth start, three copies sound and the oldest has faded out.
    auto many = MakeMix(true, false);
    auto three = MakeMix(true, false);
    const std::vector<std::vector<int>> starts = {{3}, {3}, {3}, {3}, {}, {}};
    std::vector<std::vector<int>> lastThree = {{}, {3}, {3}, {3}, {}, {}};
    ASSERT_EQ(kSoundTable[vos].copies, 3);
    const std::vector<int16_t> a = Render(*many, starts);
    const std::vector<int16_t> b = Render(*three, lastThree);
    // 10 ms after the fourth start the first copy is gone.
    const size_t from = (3 * kFrameSamples + platform::kMixRate / 50) * 2;
    EXPECT_TRUE(std::equal(a.begin() + from, a.end(), b.begin() + from));
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + from, b.begin()));

    // Four explosions in one frame are one copy at twice the level (still
    // under the limiter's ceiling); one more, a frame later, a copy of its own.
    auto together = MakeMix(true, false);
    auto once = MakeMix(true, false);
    const std::vector<int16_t> four = Render(*together, {{0, 0, 0, 0}, {}, {}});
    const std::vector<int16_t> one = Render(*once, {{0}, {}, {}});
    for (size_t i = 0; i < four.size(); ++i) ASSERT_NEAR(four[i], 2 * one[i], 1) << i;
}

TEST(AudioMix, ThePlayersVolumesScaleTheEffectsAndTheMusicApart) {
    struct Case {
        int sound, music;
    };
    // An explosion, and the music, each alone (below the limiter's ceiling).
    const std::vector<std::vector<int>> starts = {{0}, {}, {}, {}};
    const size_t all = starts.size() * kFrameSamples * 2;
    const double musicRms = Rms(Render(*MakeMix(false, true), starts), 0, all);
    const double effectsRms = Rms(Render(*MakeMix(true, false), starts), 0, all);
    for (const Case c : {Case{50, 100}, Case{100, 25}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.sound) + "% sound, " + std::to_string(c.music) + "% music");
        auto music = MakeMix(false, true);
        music->SetVolumes(c.sound, c.music);
        auto sound = MakeMix(true, false);
        sound->SetVolumes(c.sound, c.music);
        EXPECT_NEAR(Rms(Render(*music, starts), 0, all), musicRms * c.music / 100, 2.0);
        EXPECT_NEAR(Rms(Render(*sound, starts), 0, all), effectsRms * c.sound / 100, 2.0);
    }
}

// The real program's output through SDL's disk driver, for the script.
std::vector<int16_t> ProgramOutput(const std::string& name, const std::string& script,
                                   const std::string& options) {
    const std::string input = ScratchPath(name + ".txt");
    const std::string output = ScratchPath(name + ".raw");
    std::ofstream(input) << script;
    std::remove(output.c_str());
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + output + " " +
        OBRANA_EXE + " --window --data " + OBRANA_TEST_DATA + " --input " + input + " " + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<unsigned char> bytes = ReadBytes(output);
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

// The real program in a window with fire held on level 5, its audio written
// by SDL's disk driver three times over: the effects alone, the music alone
// and both. What leaves the device never clips, and with fire held the
// music sits 4 to 6 LU under the effects (BS.1770, from the first shot on).
TEST(AudioMix, TheProgramsOwnOutputThroughTheDeviceNeverClips) {
    const std::string options = "--level 5 --seed 1 --frames 150";
    auto effects = std::async(std::launch::async, ProgramOutput, "effects", kFireHeld,
                              options + " --music-volume 0");
    auto music = std::async(std::launch::async, ProgramOutput, "music", kFireHeld,
                            options + " --sound-volume 0");
    const std::vector<int16_t> pcm = ProgramOutput("both", kFireHeld, options);
    const std::vector<int16_t> effectsAlone = effects.get(), musicAlone = music.get();
    ASSERT_GT(pcm.size(), size_t(platform::kMixRate) * 2 * 5) << "at least 5 s of sound";
    EXPECT_EQ(ClippedSamples(pcm), 0);
    // From the first shot (about 1.5 s in) to half a second before the end.
    const auto loudness = [](const std::vector<int16_t>& out) {
        const size_t from = platform::kMixRate * 3 / 2,
                     to = out.size() / 2 - platform::kMixRate / 2;
        return IntegratedLoudness(
            KWeightedSteps(out.data() + from * 2, to > from ? to - from : 0, platform::kMixRate));
    };
    const double effectsLu = loudness(effectsAlone), musicLu = loudness(musicAlone),
                 bothLu = loudness(pcm);
    std::printf(
        "through the device: effects %.1f LUFS, music %.1f LUFS (%.1f LU under), both "
        "%.1f LUFS\n",
        effectsLu, musicLu, effectsLu - musicLu, bothLu);
    EXPECT_GE(effectsLu - musicLu, 4.0);
    EXPECT_LE(effectsLu - musicLu, 6.0);
    // Both together: louder than the effects, not louder than the two summed.
    EXPECT_GT(bothLu, effectsLu);
    EXPECT_LT(bothLu,
              10 * std::log10(std::pow(10, effectsLu / 10) + std::pow(10, musicLu / 10)) + 0.5);
}

// The longest run of frames that are exactly zero on both channels within
// [from, to) (stereo samples).
size_t LongestDigitalSilence(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    size_t longest = 0, run = 0;
    for (size_t i = from; i + 1 < to; i += 2) {
        run = pcm[i] == 0 && pcm[i + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Four returns to the menu (Escape in a level, the same return as the end
// screen's) in the real program: the music, once it has begun, never drops
// out, neither into digital silence nor into a 10 ms quieter than -50 dBFS,
// and it sounds to the program's end, where it fades out (the device may
// play a block of silence after that, before it closes).
TEST(AudioMix, TheReturnsToTheMenuKeepTheMusicGoing) {
#ifdef OBRANA_SANITIZED_PROGRAM
    // The checked program renders the tune on its worker several times
    // slower; on a busy machine a block comes late and is played as silence,
    // which says nothing of the return (the test in-process above holds it).
    GTEST_SKIP() << "the tune's real-time rendering is timed in the normal build";
#endif
    std::string script;
    for (int start : {16, 51, 86, 121})
        script += std::to_string(start) + " hold up\n" + std::to_string(start + 1) + " hold\n" +
                  std::to_string(start + 3) + " hold bomb\n" + std::to_string(start + 4) +
                  " hold\n" + std::to_string(start + 24) + " key escape\n";
    const std::vector<int16_t> pcm = ProgramOutput("returns", script, "--frames 200");
    ASSERT_GT(pcm.size(), size_t(platform::kMixRate) * 2 * 4) << "at least 4 s of sound";
    const size_t begun = static_cast<size_t>(
        std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; }) - pcm.begin());
    ASSERT_LT(begun + platform::kMixRate, pcm.size());
    const size_t from = begun / 2 * 2 + platform::kMixRate / 10 * 2;
    // The end of the sound: the last frame that is not silent.
    size_t end = pcm.size() / 2 * 2;
    while (end > from && pcm[end - 1] == 0 && pcm[end - 2] == 0) end -= 2;
    // An unanswered stop would fade the music out a quarter of a second
    // after the last return (frame 145), more than a second before the end
    // at frame 200; the device may play a block or two of silence after
    // the end's fade.
    EXPECT_LT((pcm.size() - end) / 2, size_t(platform::kMixRate / 4))
        << "frames of silence before the program's end";
    EXPECT_LT(LongestDigitalSilence(pcm, from, end), size_t(platform::kMixRate / 1000))
        << "frames of digital silence";
    EXPECT_EQ(LongestSilenceMs(pcm, from, end), 0.0);
    // The end is a fade: the last quarter millisecond of sound is far
    // quieter than the 20 ms before the fade began.
    const auto peak = [&](size_t a, size_t b) {
        int p = 0;
        for (size_t i = a; i < b; ++i) p = std::max(p, std::abs(int(pcm[i])));
        return p;
    };
    const size_t quarterMs = platform::kMixRate / 4000 * 2, fade = platform::kMixRate / 200 * 2;
    const int before = peak(end - fade - platform::kMixRate / 50 * 2, end - fade);
    EXPECT_LT(peak(end - quarterMs, end) * 8, before) << "the sound is cut off at the end";
}

}  // namespace
