// SPDX-License-Identifier: GPL-3.0-or-later
// Practice: the ring of frames kept for going back, the quick save file and
// the recording that follows the game back.
#include "platform/core/practice.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/harness.h"
#include "platform/core/input_file.h"
#include "platform/core/output_file.h"
#include "platform/core/overlay.h"
#include "platform/core/platform.h"
#include "platform/core/screen.h"
#include "platform/core/trace.h"
#include "platform/core/xdg.h"
#include "platform/formats/little_endian.h"

namespace platform {

namespace {

// A quick save file: the magic and version, the game's frame, what the
// platform holds beside the game (the recorded input states, the music
// request, the cross-hair), the game's recording, the play area's picture
// (a paused frame draws over it), the game's image; then a check sum
// (FNV-1a, 64 bits) of all before it. Numbers are little-endian.
constexpr char kQuickMagic[8] = {'O', 'B', 'R', 'A', 'N', 'A', 'Q', 'S'};
// Takes the game back to an earlier state in three ways, all built on the game's saveGame and
// loadGame handlers and on the state in core.practice. While playing, KeepFrame stores the game
// before each frame and KeptFrameDone completes the entry after it, so that RewindBy can load an
// entry and run its frame again. While a replay is watched, ViewerFrameDone stores sparser
// keyframes, from which LandBefore lets the script run on. QuickSave and QuickLoad do the same
// through a file guarded by a check sum. Each way back also brings the recording, the music and
// the cross-hair to the moment landed on.
constexpr uint32_t kQuickVersion = 1;
// Far more than a whole game's recording and picture.
constexpr size_t kMostQuickSaveBytes = 64u << 20;
// Room for the image of a game kept each frame, taken at the start.
constexpr size_t kImageRoom = 8192;
// Room for the game's recording, taken at the start (a whole game's recording
// takes a few tens of kilobytes).
constexpr size_t kTimelineRoom = 1u << 20;

// Appends the lowest `size` bytes of the value, lowest first: 0x1234 in 2 bytes gives 0x34, 0x12.
// Higher bytes are dropped without a word, and `size` may be 8 at most.
void Put(std::vector<unsigned char>& out, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Needs a ring that is not empty: callers test `kept` or `count` first.
KeptFrame& Newest() {
    return core.practice.kept[core.practice.newest];
}

}  // namespace

// The timeline is started even when no frames are kept, since a quick save stores it too. Where
// nothing can go back, `kept` is left as it is and KeepFrame returns early on an empty ring.
void StartPractice(const GameHandlers& h) {
    Practice& p = core.practice;
    p.timeline.clear();
    p.timeline.reserve(kTimelineRoom);
    if (core.run.options.startLevel)
        p.timeline = "level " + std::to_string(core.run.options.startLevel) + "\n";
    // Frames are kept where something can go back: a window (Backspace), or
    // a script that says rewind.
    bool rewinds = !core.run.options.headless;
    for (const ScriptEvent& e : script) rewinds = rewinds || e.kind == ScriptEvent::Rewind;
    if (!h.saveGame || !rewinds) return;
    p.kept.resize(kFramesKept);
    // Room taken here spares the frames an allocation for as long as the image fits in it.
    for (KeptFrame& k : p.kept) k.image.reserve(kImageRoom);
    p.count = 0;
}

// Must run before the frame does: the image is the game as the frame finds it, and `input` is what
// the frame is about to take up. RewindBy depends on both to play the frame again.
void KeepFrame(const GameHandlers& h, long frame, unsigned input) {
    Practice& p = core.practice;
    p.frameReseeded = false;
    // Cleared even when no frame is kept, because ViewerFrameDone reads this flag as well.
    core.frame.pictureRedrawn = false;
    if (p.kept.empty() || !h.saveGame) return;
    // Once the ring is full, the next slot is the oldest one and is overwritten, while `count`
    // stays at the ring's size.
    p.newest = p.count == 0 ? 0 : (p.newest + 1) % p.kept.size();
    if (p.count < p.kept.size()) ++p.count;
    KeptFrame& k = Newest();
    h.saveGame(k.image);
    k.frame = frame;
    k.input = input;
    k.musicRunning = core.run.music.Running();
    k.crossHair = core.run.crossHair.Wanted();
}

// Must run after the frame that KeepFrame stored, since the seed, the length of the recording and
// whether the picture was redrawn are known only then.
void KeptFrameDone() {
    Practice& p = core.practice;
    if (p.count == 0) return;
    KeptFrame& k = Newest();
    k.reseeded = p.frameReseeded;
    k.seed = p.frameSeed;
    k.recorded = p.timeline.size();
    k.redrawn = core.frame.pictureRedrawn;
}

// Lands on the state after the frame `back` places before the newest. With 10 frames kept and back
// 3, the newest entry moves 3 slots back and 7 stay; the later ones are given up. False, with
// nothing changed, when fewer than two frames are kept, `back` is not positive or the game cannot
// be loaded.
bool RewindBy(const GameHandlers& h, long back) {
    Practice& p = core.practice;
    if (p.count < 2 || back <= 0 || !h.loadGame) return false;
    // Going back too far lands on the oldest kept frame, so at least one entry remains.
    if (static_cast<size_t>(back) > p.count - 1) back = static_cast<long>(p.count - 1);
    const size_t size = p.kept.size();
    // The ring's size is added first because the numbers are unsigned: from slot 1 of 8, going
    // back 3 gives (1 + 8 - 3) % 8 = 6.
    p.newest = (p.newest + size - static_cast<size_t>(back)) % size;
    p.count -= static_cast<size_t>(back);
    // The frames run again, as they ran, seed and all, with nothing heard and
    // nothing recorded or traced: from the last one kept whose picture
    // covered the play area (a paused frame draws over the one before), so
    // that the picture landed on is the one the frame had.
    size_t from = 0;
    while (from + 1 < p.count && !p.kept[(p.newest + size - from) % size].redrawn) ++from;
    std::string error;
    p.rerun = true;
    HoldRecording(true);
    // Counts down to 0, oldest frame first: with `from` 2 it plays the frames 2, 1 and 0 places
    // before the one landed on. If no kept frame covered the play area, it starts from the oldest.
    for (size_t i = from + 1; i-- > 0;) {
        p.rerunAt = (p.newest + size - i) % size;
        const KeptFrame& k = p.kept[p.rerunAt];
        if (!h.loadGame(k.image.data(), k.image.size(), error))
            FatalError("a frame kept for going back cannot be put back: " + error);
        core.run.music.Restore(k.musicRunning);
        WantCrossHair(k.crossHair);
        // The input kept with the frame stands in for a fresh sample, so the frame takes the same
        // course again.
        core.frame.sampledInput = k.input;
        core.run.frame = k.frame;
        h.frame();
    }
    HoldRecording(false);
    p.rerun = false;
    ForgetFrameCalls();
    const KeptFrame& k = Newest();
    // `recorded` is the timeline's length after this frame, so the lines of the frame itself stay
    // and those of later frames go.
    CutRecording(k.recorded);
    // The states written last are again those of the frame landed on; the next change of input is
    // compared with them.
    core.record.states = k.input;
    return true;
}

// Keyframe i is for frame i * kKeyframeEvery, and room for all of them is taken here. `lastFrame`
// is raised to at least 1 because ViewerFrameDone divides by it.
void StartViewer(long lastFrame, bool canSeek) {
    Viewer& v = core.practice.viewer;
    v.on = true;
    v.canSeek = canSeek;
    v.lastFrame = std::max(lastFrame, 1L);
    v.keyframes.resize(static_cast<size_t>(v.lastFrame / kKeyframeEvery) + 2);
    for (Keyframe& k : v.keyframes) k.image.reserve(kImageRoom);
    v.taken = 0;
}

// How long the progress line stays after a key of the viewer's.
constexpr double kProgressShownMs = 3000;

// Pause and speed change at once, while steps, seeks and the take-over are only noted as requests.
// Seeks add up: PageUp twice asks for 2 * kSeekFrames back, and a PageDown takes one of them off
// again.
void ViewerKey(KeyId key) {
    Viewer& v = core.practice.viewer;
    const int last = static_cast<int>(std::size(kSpeedQuarters)) - 1;
    if (PlatformReadsKey(key) && core.run.backend)
        v.progressUntil = core.run.backend->MonotonicMs() + kProgressShownMs;
    switch (key) {
        case key::P:
        case key::Space:
            v.paused = !v.paused;
            break;
        case key::Right:
            // A step counts only while paused; in a running replay the key does nothing but bring
            // up the progress line.
            if (v.paused) ++v.stepsAsked;
            break;
        case key::Equals:
        case key::KeypadPlus:
            v.speed = std::min(v.speed + 1, last);
            break;
        case key::Minus:
        case key::KeypadMinus:
            v.speed = std::max(v.speed - 1, 0);
            break;
        case key::PageUp:
            v.seekAsked -= kSeekFrames;
            break;
        case key::PageDown:
            v.seekAsked += kSeekFrames;
            break;
        case key::T:
            v.takeOverAsked = true;
            break;
        default:
            break;
    }
}

// Speeds above normal run more frames in each tick; slower ones keep one frame a tick, and
// ViewerInterval stretches the tick instead. A table entry four times the normal one gives 4
// frames.
int ViewerFramesPerTick() {
    const Viewer& v = core.practice.viewer;
    if (!v.on || v.paused || v.speed <= kNormalSpeed) return 1;
    return kSpeedQuarters[v.speed] / kSpeedQuarters[kNormalSpeed];
}

// An entry half the normal one doubles the interval. Only slow speeds change it, so the two
// functions never act on the same speed.
double ViewerInterval(double interval) {
    const Viewer& v = core.practice.viewer;
    if (!v.on || v.speed >= kNormalSpeed) return interval;
    return interval * kSpeedQuarters[kNormalSpeed] / kSpeedQuarters[v.speed];
}

// Runs after the frame, so a keyframe holds the game as its frame left it, unlike KeepFrame's
// image, which is taken before.
void ViewerFrameDone(const GameHandlers& h) {
    Viewer& v = core.practice.viewer;
    if (!v.on) return;
    const long frame = core.run.frame;
    // Tells LandBefore whether the frame right after the keyframe painted the whole play area and
    // can therefore be started from.
    if (v.taken > 0 && v.keyframes[v.taken - 1].frame == frame - 1)
        v.keyframes[v.taken - 1].nextRedrawn = core.frame.pictureRedrawn;
    // Keyframes are taken in order from frame 0, each once: after a seek back the slot number is
    // below `taken`, so frames run again do not take theirs anew.
    if (h.saveGame && frame % kKeyframeEvery == 0 &&
        static_cast<size_t>(frame / kKeyframeEvery) == v.taken && v.taken < v.keyframes.size()) {
        Keyframe& k = v.keyframes[v.taken++];
        h.saveGame(k.image);
        k.frame = frame;
        k.recordedStates = core.record.states;
        k.musicRunning = core.run.music.Running();
        k.crossHair = core.run.crossHair.Wanted();
        k.recorded = core.practice.timeline.size();
    }
    // Keyframes are still taken while quiet; only the progress line is left alone.
    if (v.quiet) return;
    const bool shown = v.paused || v.speed != kNormalSpeed ||
                       (core.run.backend && core.run.backend->MonotonicMs() < v.progressUntil);
    if (!shown) {
        SetProgress(-1);
        return;
    }
    // Indexed by the same speed as kSpeedQuarters, so the two tables must keep the same length and
    // order.
    static constexpr const char* kSpeedNames[] = {"1/4×", "1/2×", "1×", "2×", "4×", "8×", "16×"};
    char label[128];
    std::snprintf(label, sizeof label, "snímek %ld z %ld · level %d · %s%s", frame, v.lastFrame,
                  h.currentLevel ? h.currentLevel() : 0, kSpeedNames[v.speed],
                  v.paused ? " · pauza (P hraje, šipka vpravo krok, T převzít)" : "");
    SetProgress(static_cast<double>(frame) / static_cast<double>(v.lastFrame), label);
}

// Goes to a keyframe before `frame`, not to the frame itself; the frames between are still to be
// run. For frame 2 * kKeyframeEvery the division gives slot 1, not 2, so that the frame asked for
// is itself run and drawn. Without a keyframe or a loadGame handler nothing happens.
void LandBefore(const GameHandlers& h, long frame) {
    Viewer& v = core.practice.viewer;
    if (v.taken == 0 || !h.loadGame) return;
    size_t at =
        std::min(static_cast<size_t>(std::max(frame - 1, 0L) / kKeyframeEvery), v.taken - 1);
    // From a keyframe whose next frame draws the whole play area (not one
    // in a pause, whose frames draw over the picture before them).
    while (at > 0 && !v.keyframes[at].nextRedrawn) --at;
    const Keyframe& k = v.keyframes[at];
    std::string error;
    if (!h.loadGame(k.image.data(), k.image.size(), error))
        FatalError("a keyframe of the replay cannot be put back: " + error);
    core.run.music.Restore(k.musicRunning);
    WantCrossHair(k.crossHair);
    CutRecording(k.recorded);
    core.record.states = k.recordedStates;
    // Unlike RewindBy, this also sets back the count of frames run, since the replay starts over
    // from the keyframe.
    core.run.frame = core.run.framesRun = k.frame;
    // The ring's entries belong to the play left behind, so none of them may be gone back to.
    core.practice.count = 0;
    // The replay goes on from the frame after the keyframe's.
    const auto next = std::upper_bound(script.begin(), script.end(), k.frame,
                                       [](long f, const ScriptEvent& e) { return f < e.frame; });
    // The search for the next event needs the script sorted by frame. Events of the keyframe's own
    // frame are passed over, because its image already holds their effect.
    core.replay.nextEvent = static_cast<size_t>(next - script.begin());
    core.replay.heldStates = 0;
    // The last Hold before that point says what is held now; with none, nothing is.
    for (size_t i = core.replay.nextEvent; i-- > 0;)
        if (script[i].kind == ScriptEvent::Hold) {
            core.replay.heldStates = script[i].states;
            break;
        }
}

// Ends the replay and leaves the game running from where it stands. The script's held states are
// cleared with it, or its last Hold would go on steering.
void TakeOver() {
    Viewer& v = core.practice.viewer;
    v = Viewer();  // the keyframes go: the game goes otherwise from here
    haveScript = false;
    core.replay.heldStates = 0;
    // The viewer's keys pressed meanwhile are no input of the game's.
    core.run.keys.ForgetPresses();
    SetProgress(-1);
    ShowNote("Teď hrajete vy");
}

// The path has a slash in it even when there is no state folder, and QuickSave relies on that to
// split off the folder.
std::string QuickSavePath() {
    const std::string home = StateHome();
    return (home.empty() ? std::string(".") : home) + "/obrana/quicksave";
}

// `said` gets the message for the player whether the save succeeds or not. The new file replaces
// the old one only once it is complete, so a failure leaves the earlier save in place.
bool QuickSave(std::string& said) {
    const std::string path = QuickSavePath();
    const GameHandlers& h = core.run.drivenHandlers;
    if (!h.saveGame) {
        said = "this game cannot be saved";
        return false;
    }
    QuickSaveParts parts;
    h.saveGame(parts.image);
    parts.frame = core.run.frame;
    parts.recordedStates = core.record.states;
    parts.musicRunning = core.run.music.Running();
    parts.crossHair = core.run.crossHair.Wanted();
    parts.timeline = core.practice.timeline;
    parts.width = core.run.backBuffer.width;
    parts.height = core.run.backBuffer.height;
    parts.pixels = core.run.backBuffer.pixels;
    std::vector<unsigned char> out;
    WriteQuickSave(parts, out);

    const size_t slash = path.rfind('/');
    std::string reason;
    if (!MakeFolders(path.substr(0, slash))) {
        said = "cannot write the quick save " + path + ": the folder " + path.substr(0, slash) +
               " cannot be made";
        return false;
    }
    const std::string temporary = TemporaryBeside(path);
    const int fd = OpenForWriting(temporary, reason);
    bool written = fd >= 0;
    for (size_t done = 0; written && done < out.size();) {
        // A write may take only part of the bytes, so the loop goes on from `done`; one
        // interrupted by a signal is tried again.
        const ssize_t wrote = ::write(fd, out.data() + done, out.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk.
            reason = SystemReason(wrote < 0 ? errno : ENOSPC);
            written = false;
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    // An error may show up only at closing and then spoils the save too, but it does not replace
    // the reason of an earlier failed write.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        reason = SystemReason(errno);
        written = false;
    }
    // Called after a failure as well, since it then removes the temporary file and leaves `reason`
    // as it is.
    if (!PutInPlace(temporary, path, written, reason)) {
        said = "cannot write the quick save " + path + ": " + reason;
        return false;
    }
    core.run.backend->FileKept(path);
    said = "saved the game at frame " + std::to_string(core.run.frame) + " to " + path;
    return true;
}

// Multiplication wraps at 64 bits, as the hash intends. Changing either constant would make
// existing saves fail their check.
uint64_t QuickSaveCheckSum(const unsigned char* bytes, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// ReadQuickSave takes the fields in exactly this order and with these widths, so a change here
// needs the same change there and a new kQuickVersion.
void WriteQuickSave(const QuickSaveParts& parts, std::vector<unsigned char>& out) {
    out.assign(kQuickMagic, kQuickMagic + sizeof kQuickMagic);
    // The fields of fixed size take 46 bytes, check sum included, so 64 covers them and the buffer
    // does not grow while it is filled.
    out.reserve(64 + parts.timeline.size() + parts.pixels.size() * 2 + parts.image.size());
    Put(out, kQuickVersion, 4);
    Put(out, static_cast<uint64_t>(parts.frame), 8);
    Put(out, parts.recordedStates, 4);
    Put(out, parts.musicRunning ? 1 : 0, 1);
    Put(out, parts.crossHair ? 1 : 0, 1);
    Put(out, parts.timeline.size(), 4);
    out.insert(out.end(), parts.timeline.begin(), parts.timeline.end());
    Put(out, static_cast<uint64_t>(parts.width), 2);
    Put(out, static_cast<uint64_t>(parts.height), 2);
    for (uint16_t pixel : parts.pixels) Put(out, pixel, 2);
    Put(out, parts.image.size(), 4);
    out.insert(out.end(), parts.image.begin(), parts.image.end());
    // The sum is worked out before Put appends it, so it covers all the bytes before it and not
    // itself.
    Put(out, QuickSaveCheckSum(out.data(), out.size()), 8);
}

// On false, `why` completes a sentence about the file, and `out` may already hold some of the
// numbers, so the caller must not use it.
bool ReadQuickSave(const unsigned char* bytes, size_t size, QuickSaveParts& out, std::string& why) {
    if (size < sizeof kQuickMagic || std::memcmp(bytes, kQuickMagic, sizeof kQuickMagic) != 0) {
        why = "it is not a quick save of Obrana";
        return false;
    }
    LittleEndianReader t{bytes, size, sizeof kQuickMagic};
    const uint64_t version = t.Take(4);
    if (t.cut) {
        why = "it is cut short";
        return false;
    }
    if (version != kQuickVersion) {
        why = "it was saved by another version of the game (quick save version " +
              std::to_string(version) + "; this game reads version " +
              std::to_string(kQuickVersion) + ")";
        return false;
    }
    out.frame = static_cast<long>(t.Take(8));
    out.recordedStates = static_cast<unsigned>(t.Take(4));
    const uint64_t music = t.Take(1), crossHair = t.Take(1);
    out.musicRunning = music != 0;
    out.crossHair = crossHair != 0;
    const size_t timelineSize = t.Take(4);
    // The spans are only noted here; nothing is read through them until the tests for a cut file
    // and the check sum have passed.
    const unsigned char* timeline = t.Span(timelineSize);
    out.width = static_cast<int>(t.Take(2));
    out.height = static_cast<int>(t.Take(2));
    const size_t pixelCount = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    const unsigned char* pixels = t.Span(pixelCount * 2);
    const size_t imageSize = t.Take(4);
    const unsigned char* image = t.Span(imageSize);
    // Eight bytes must be left for the check sum.
    if (t.cut || size - t.at < 8) {
        why = "it is cut short";
        return false;
    }
    if (QuickSaveCheckSum(bytes, t.at) != LittleEndianReader{bytes, size, t.at}.Take(8)) {
        why = "it is spoiled (its check sum does not match)";
        return false;
    }
    // Tested after the sum, which does not cover bytes added behind it.
    if (size - t.at != 8) {
        why = "it goes on after its end";
        return false;
    }
    if (music > 1 || crossHair > 1) {
        why = "it is spoiled (a flag is neither 0 nor 1)";
        return false;
    }
    // A stored number with its top bit set turns negative in the cast and is refused here too.
    if (out.frame < 0 || out.frame > kMaxFrame) {
        why = "its frame number " + std::to_string(out.frame) + " is out of range";
        return false;
    }
    out.timeline.assign(reinterpret_cast<const char*>(timeline), timelineSize);
    out.pixels.resize(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i)
        out.pixels[i] = static_cast<uint16_t>(pixels[2 * i] | (pixels[2 * i + 1] << 8));
    out.image.assign(image, image + imageSize);
    return true;
}

// The tests that can refuse come first, and loadGame is the last of them; the platform's own state
// changes only after it succeeds.
bool QuickLoad(const GameHandlers& h, std::string& said) {
    const std::string path = QuickSavePath();
    const std::string refused = "cannot load the quick save " + path + ": ";
    if (!h.loadGame) {
        said = refused + "this game cannot be loaded";
        return false;
    }
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadRegularFile(path, kMostQuickSaveBytes, bytes, why)) {
        said = refused + why;
        return false;
    }
    QuickSaveParts parts;
    if (!ReadQuickSave(bytes.data(), bytes.size(), parts, why)) {
        said = refused + why;
        return false;
    }
    // The saved game's recording must be a script of this game.
    std::vector<ScriptEvent> events;
    // The events are parsed only as a test and then dropped; the text itself becomes the timeline
    // below.
    if (!ParseScriptText(parts.timeline, path, events, why)) {
        said = refused + "its recording is spoiled: " + why;
        return false;
    }
    // Asked before the game is loaded: afterwards the game would have gone back while its
    // recording could not follow.
    if (!RecordingCanGoBack()) {
        said = refused + "the recording goes to " + core.run.options.recordFile +
               ", which cannot be cut back to the saved game's";
        return false;
    }
    if (!h.loadGame(parts.image.data(), parts.image.size(), why)) {
        said = refused + why;
        return false;
    }
    core.run.music.Restore(parts.musicRunning);
    WantCrossHair(parts.crossHair);
    Surface565& area = core.run.backBuffer;
    // The saved picture is used only when the play area still has its size. It is also copied to
    // the screen, so the loaded game can be seen before a frame runs.
    if (area.width == parts.width && area.height == parts.height) {
        area.pixels = parts.pixels;
        core.run.backdrop.Forget();
        Blit(core.run.screen, area, core.run.areaLeft, core.run.areaTop, false);
    }
    core.run.frame = parts.frame;
    core.record.states = parts.recordedStates;
    core.practice.timeline = parts.timeline;
    core.practice.count = 0;  // the loaded game's past is not kept
    // Comes after the timeline and the recorded states are those of the loaded game.
    RewriteRecording();
    said = "loaded the game saved at frame " + std::to_string(parts.frame) + " from " + path;
    return true;
}

}  // namespace platform
