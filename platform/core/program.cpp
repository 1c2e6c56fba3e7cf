// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life: start-up, the event loop with its frame timer, the
// replay harness around each frame, and the end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/harness.h"
#include "platform/core/output_file.h"
#include "platform/core/overlay.h"
#include "platform/core/platform.h"
#include "platform/core/practice.h"
#include "platform/core/screen.h"
#include "platform/core/screenshot_key.h"
#include "platform/core/startup_messages.h"
#include "platform/core/stop_signals.h"
#include "platform/core/trace.h"
#include "platform/sprites.h"

namespace platform {

namespace {

// The game's next frame, for the recorder.
long NextFrame() {
    return core.run.frame + 1;
}

void Record(const std::string& what) {
    RecordLine(std::to_string(NextFrame()) + " " + what);
}

unsigned ButtonBit(MouseButton button) {
    return 1u << static_cast<unsigned>(button);
}

bool OverSurface(int sx, int sy) {
    return sx >= 0 && sy >= 0 && sx < core.run.backBuffer.width && sy < core.run.backBuffer.height;
}

// Writes an event in the script's form, so that --input replays it: device
// events while playing, and a script's own events when a replay records.
// Holds are written with the frame's input states, seeds when the reseed
// happens; the practice words never (the recording is the game as it was
// finally played). The game's recording is kept with or without --record.
void RecordEvent(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Escape:
            Record("key escape");
            break;
        case ScriptEvent::Mouse:
            Record("mouse " + std::to_string(e.x) + " " + std::to_string(e.y));
            break;
        case ScriptEvent::Press:
        case ScriptEvent::Release:
            Record(std::string(e.kind == ScriptEvent::Press ? "press " : "release ") +
                   ButtonWord(e.button));
            break;
        case ScriptEvent::Hold:
        case ScriptEvent::Seed:
        case ScriptEvent::Rewind:
        case ScriptEvent::Save:
        case ScriptEvent::Load:
            break;
    }
}

void PollBackend(const GameHandlers& h);

// What a practice action says: a short note over the picture in a window, and
// a refusal on standard error too.
void Tell(const std::string& said, bool done, const char* note) {
    if (!done) std::fprintf(stderr, "obrana: %s\n", said.c_str());
    if (core.run.windowOpen) ShowNote(done ? note : said, !done);
}

void SaveNow() {
    std::string said;
    const bool done = QuickSave(said);
    Tell(said, done, "Hra uložena (F9 ji nahraje)");
}

void LoadNow(const GameHandlers& h) {
    std::string said;
    const bool done = QuickLoad(h, said);
    Tell(said, done, "Uložená hra nahrána");
    if (done) PresentAgain();
}

// The game `back` frames back, as far as it keeps them; a recording that
// cannot be cut back (a pipe) keeps the game from going back.
bool GoBack(const GameHandlers& h, long back) {
    if (!RecordingCanGoBack()) {
        static bool told = false;
        if (!told)
            Tell("the game cannot go back: the recording goes to " + core.run.options.recordFile +
                     ", which cannot be cut back",
                 false, "");
        told = true;
        return false;
    }
    return RewindBy(h, back);
}

// One input event, from the devices or the script, recorded and handed to
// the game's handler. Mouse positions are display-surface coordinates.
void Deliver(const ScriptEvent& e, const GameHandlers& h) {
    RecordEvent(e);
    switch (e.kind) {
        case ScriptEvent::Hold:
            core.replay.heldStates = e.states;
            break;
        case ScriptEvent::Escape:
            if (h.keyDown) h.keyDown(kKeyEscape);
            break;
        case ScriptEvent::Mouse:
            if (h.mouseMove) h.mouseMove(e.x, e.y);
            break;
        case ScriptEvent::Press:
            if (h.mouseDown) h.mouseDown(e.button, e.x, e.y);
            break;
        case ScriptEvent::Release:
            if (h.mouseUp) h.mouseUp(e.button, e.x, e.y);
            break;
        case ScriptEvent::Seed:
            core.replay.seedThisFrame = true;
            core.replay.seed = e.seed;
            break;
        case ScriptEvent::Rewind:
            GoBack(h, e.rewind);
            break;
        case ScriptEvent::Save:
            SaveNow();
            break;
        case ScriptEvent::Load:
            LoadNow(h);
            break;
    }
}

ScriptEvent MouseEvent(ScriptEvent::Kind kind, const DeviceEvent& d) {
    ScriptEvent e;
    e.kind = kind;
    e.x = d.x - core.run.areaLeft;
    e.y = d.y - core.run.areaTop;
    e.button = d.button;
    return e;
}

// With the window in the background the game stands still (a replay
// plays on): its sounds and music are held where they are, and the picture
// says why nothing moves until the window is active again.
void StandStill(bool still) {
    if (haveScript) return;
    core.run.backend->PauseAudio(still);
    SetBanner(still ? "PAUZA – hra čeká, až se okno vrátí" : "");
    PresentAgain();
}

// A device event from the back-end; device input is ignored while a script
// plays. Moves count over the display surface, or anywhere while a button
// that went down over it is held; a release counts when its button went down
// over the surface.
void HandleDeviceEvent(const DeviceEvent& d, const GameHandlers& h) {
    const bool scripted = haveScript;
    switch (d.kind) {
        case DeviceEvent::Quit:
            core.run.closeRequested = true;
            break;
        case DeviceEvent::FocusGained:
            core.run.focused = true;
            StandStill(false);
            break;
        case DeviceEvent::FocusLost:
            // Keys let go in the background never come back up here, and
            // presses made there count for nothing.
            core.run.focused = false;
            core.practice.rewindHeld = false;
            core.run.keys.ReleaseAll();
            core.run.keys.ForgetPresses();
            StandStill(true);
            core.run.padPresses = 0;
            break;
        case DeviceEvent::TuneEnded:
            if (core.run.music.TuneEnded() && h.musicNotify) h.musicNotify();
            break;
        case DeviceEvent::KeyDown:
            core.run.keys.Down(d.key, d.alt, d.label);
            if (d.key == key::F12 && core.run.windowOpen) TakeScreenshotKey();
            if (d.key == key::Escape && !scripted) Deliver({.kind = ScriptEvent::Escape}, h);
            // Practice: Backspace runs the game back while held, F5 saves
            // it, F9 loads it, each between two frames.
            if (!scripted && d.key == key::Backspace) core.practice.rewindHeld = true;
            if (!scripted && d.key == key::F5) core.practice.saveAsked = true;
            if (!scripted && d.key == key::F9) core.practice.loadAsked = true;
            if (scripted && core.practice.viewer.on) ViewerKey(d.key);
            break;
        case DeviceEvent::KeyUp:
            core.run.keys.Up(d.key);
            if (d.key == key::Backspace) core.practice.rewindHeld = false;
            break;
        case DeviceEvent::KeysReleased:
            core.run.keys.ReleaseAll();
            core.practice.rewindHeld = false;
            break;
        case DeviceEvent::PadPressed:
            // Latched as buttons: what they give depends on the screen at
            // the next sample.
            core.run.padPresses |= d.buttons;
            if ((d.buttons & kPadBackButtons) && !scripted)
                Deliver({.kind = ScriptEvent::Escape}, h);
            break;
        case DeviceEvent::PadRemoved:
            core.run.padLost = true;
            break;
        case DeviceEvent::MouseMove: {
            ScriptEvent e = MouseEvent(ScriptEvent::Mouse, d);
            if (!scripted && (OverSurface(e.x, e.y) || core.run.capturedButtons != 0))
                Deliver(e, h);
            break;
        }
        case DeviceEvent::MouseDown: {
            ScriptEvent e = MouseEvent(ScriptEvent::Press, d);
            if (scripted || !OverSurface(e.x, e.y)) break;
            core.run.capturedButtons |= ButtonBit(d.button);
            Deliver(e, h);
            break;
        }
        case DeviceEvent::MouseUp:
            if (scripted || !(core.run.capturedButtons & ButtonBit(d.button))) break;
            core.run.capturedButtons &= ~ButtonBit(d.button);
            Deliver(MouseEvent(ScriptEvent::Release, d), h);
            break;
    }
}

// The devices' events, then the music requests that StopMusic ended before
// this look (one made while these events are handled is told at the next),
// then the pointer looked at again.
void PollBackend(const GameHandlers& h) {
    static std::vector<DeviceEvent> events;
    events.clear();
    core.run.backend->PollEvents(events);
    const int ends = core.run.music.TakeEnds();
    for (const DeviceEvent& e : events) HandleDeviceEvent(e, h);
    ReportScreenshotKey();
    for (int i = 0; i < ends; ++i)
        if (h.musicNotify) h.musicNotify();
    ApplyCrossHair();
}

// The input states of the frame from the devices: the keys held and pressed
// since the last frame, and every controller's buttons pressed since then
// and held now, by the rules of the screen shown. A controller pulled out
// during play holds the pause state until the game has paused (it may have
// to wait for the pause lock); on any other screen it asks for nothing.
unsigned SampleDevices(const GameHandlers& h) {
    if (!core.run.focused) return 0;
    const ShownScreen screen = h.screen ? h.screen() : ShownScreen::Other;
    const bool menu = screen == ShownScreen::Menu;
    unsigned states = core.run.keys.Sample(menu) | PadButtonStates(core.run.padPresses, menu);
    core.run.padPresses = 0;
    PadReading pads[kMostPads];
    const int count = core.run.backend->SamplePads(pads);
    const int deadZone = DeadZoneOfPercent(core.run.options.gamepadDeadZone);
    for (int i = 0; i < count && i < kMostPads; ++i) states |= PadStates(pads[i], deadZone, menu);
    if (core.run.padLost) {
        if (screen == ShownScreen::Play)
            states |= inPause;
        else
            core.run.padLost = false;
    }
    return states;
}

// The script's events for frame F, in file order, just before the F-th call.
void DeliverScriptEvents(long f, const GameHandlers& h) {
    core.replay.seedThisFrame = false;
    while (core.replay.nextEvent < script.size() && script[core.replay.nextEvent].frame <= f) {
        const ScriptEvent& e = script[core.replay.nextEvent++];
        if (e.frame < f) continue;
        Deliver(e, h);
        // A music stop in a handler gives its notify before the frame.
        PollBackend(h);
    }
}

// Whether a controller's left shoulder is held, which runs the game back as
// Backspace does.
bool LeftShoulderHeld() {
    if (!core.run.focused) return false;
    PadReading pads[kMostPads];
    const int count = core.run.backend->SamplePads(pads);
    for (int i = 0; i < count && i < kMostPads; ++i)
        if (pads[i].buttons & padLeftShoulder) return true;
    return false;
}

// While Backspace is held the game runs back one frame a tick, silent, under
// a banner; letting go plays on from there. True when the tick went back (or
// stood at the oldest frame kept) instead of running a frame.
bool RewindTick(const GameHandlers& h) {
    Practice& p = core.practice;
    const bool wanted = !haveScript && h.saveGame && (p.rewindHeld || LeftShoulderHeld());
    if (wanted == p.rewinding) {
        if (!wanted) return false;
    } else {
        p.rewinding = wanted;
        SetBanner(wanted ? "Čas běží zpět" : "");
        // The tune stands while time runs back and plays on where it stood.
        if (core.run.music.Running()) {
            if (wanted) {
                core.run.backend->StopMusic();
            } else {
                core.run.backend->PlayMusic();
            }
        }
        if (!wanted) return false;
    }
    if (!GoBack(h, 1)) PresentAgain();
    FlushRecording();
    return true;
}

void RunFrame(const GameHandlers& h) {
    const long f = core.run.framesRun + 1;
    TraceFrame(NextFrame());
    if (haveScript) DeliverScriptEvents(f, h);
    PollBackend(h);
    if (core.practice.saveAsked) SaveNow();
    if (core.practice.loadAsked) LoadNow(h);
    core.practice.saveAsked = core.practice.loadAsked = false;
    if (RewindTick(h)) return;
    // The game's frame, after whatever went back or was loaded.
    const long g = NextFrame();
    TraceFrame(g);
    if (core.run.inputSource) {
        HoldRecording(true);
        core.frame.sampledInput = core.run.inputSource(g);
        HoldRecording(false);
    } else {
        core.frame.sampledInput = haveScript ? core.replay.heldStates : SampleDevices(h);
    }
    if (core.frame.sampledInput != core.record.states) {
        RecordLine(HoldLine(g, core.frame.sampledInput));
        core.record.states = core.frame.sampledInput;
    }
    KeepFrame(h, g, core.frame.sampledInput);
    core.run.frame = g;
    core.run.framesRun = f;
    h.frame();
    KeptFrameDone();
    if (h.afterFrame) h.afterFrame(g);
    ViewerFrameDone(h);
    ForgetFrameCalls();
    WriteScreenshots(f);
    FlushRecording();
}

}  // namespace

// A seek of the replay watched: back from the keyframe before the frame
// sought, or forward, through the frames on the way unseen and unheard.
static void Seek(const GameHandlers& h, long by) {
    Viewer& v = core.practice.viewer;
    if (!v.canSeek) {
        ShowNote("Tento skript vrací hru zpět: přetáčet nelze", true);
        return;
    }
    const long target = std::clamp(core.run.frame + by, 1L, std::max(v.lastFrame, core.run.frame));
    if (target == core.run.frame) return;
    if (target < core.run.frame) LandBefore(h, target);
    v.quiet = true;
    while (core.run.frame < target - 1 && !core.run.closeRequested) RunFrame(h);
    v.quiet = false;
    if (core.run.frame < target) RunFrame(h);
}

bool ViewerTick(const GameHandlers& h) {
    Viewer& v = core.practice.viewer;
    if (!v.on) return false;
    if (v.takeOverAsked) {
        TakeOver();
        return false;
    }
    if (v.seekAsked != 0) {
        const long by = v.seekAsked;
        v.seekAsked = 0;
        Seek(h, by);
        return true;
    }
    if (v.paused && v.stepsAsked == 0) {
        ViewerFrameDone(h);  // the progress line says it is paused
        PresentAgain();
        return true;
    }
    if (v.paused) --v.stepsAsked;
    return false;
}

static bool FramesRun();

// One due tick of the loop: the viewer's keys, then a frame (more at a speed
// above normal, those before the last unseen and unheard). False when no
// frame ran (the viewer paused, a seek, time running back).
static bool RunTick(const GameHandlers& h) {
    if (ViewerTick(h)) return false;
    const long before = core.run.framesRun;
    const int frames = ViewerFramesPerTick();
    for (int i = 0; i < frames && !core.run.closeRequested && !FramesRun(); ++i) {
        core.practice.viewer.quiet = i < frames - 1;
        RunFrame(h);
    }
    core.practice.viewer.quiet = false;
    return core.run.framesRun != before;
}

bool HarnessSeed(unsigned& seed) {
    ++core.run.reseedCount;
    // A frame run again takes the seed it took the first time.
    if (core.practice.rerun) {
        const KeptFrame& k = core.practice.kept[core.practice.rerunAt];
        seed = k.seed;
        return k.reseeded;
    }
    if (core.replay.seedThisFrame) {
        seed = core.replay.seed;
        return true;
    }
    if (core.run.options.haveSeed) {
        seed = static_cast<unsigned>(core.run.options.seed + core.run.reseedCount - 1);
        return true;
    }
    return false;
}

void HarnessRecordSeed(unsigned seed) {
    core.practice.frameReseeded = true;
    core.practice.frameSeed = seed;
    RecordLine(std::to_string(core.run.frame) + " seed " + std::to_string(seed));
}

}  // namespace platform

using platform::core;

void CloseMainWindow() {
    platform::Trace("\"close\"");
    core.run.closeRequested = true;
}

// Standard error first and the recording closed, so that nothing waits on
// the box; then a box only for a person at the window, who can answer it.
// While it shows, a stop signal ends the program at once.
void FatalError(const std::string& message) {
    std::fprintf(stderr, "obrana: %s\n", message.c_str());
    std::fflush(stderr);
    platform::CloseRecording();
    std::fflush(nullptr);
    platform::ReleaseStopSignals();
    if (core.run.windowOpen && core.run.backend && platform::SomeoneCanAnswer())
        core.run.backend->ShowError(platform::WrapForBox(message));
    std::exit(1);
}

namespace platform {

// What the program and the unit tests set up alike: the back-end, the sprite
// lists, the screen, the text and the built-in assets. False with a message.
static bool PrepareCore(const Options& options, bool (*registerAssets)(), std::string& error) {
    core.run.options = options;
    core.run.backend = options.headless ? CreateHeadlessBackend() : CreateWindowBackend();
    core.run.glyphs = CreateGlyphSource();
    core.run.lists[0].resize(kImageListSlots);
    core.run.lists[1].resize(kImageList2Slots);
    core.run.screen.Resize(kScreenWidth, kScreenHeight);
    if (!core.run.glyphs->Open(error)) return false;
    if (registerAssets && !registerAssets()) {
        error = LastError() + "; the program itself is damaged: reinstall the game";
        return false;
    }
    // The settings file's keys replace the game's for their states.
    core.run.keys.Rebind(options.boundKeys);
    return true;
}

// The last frame to play, or -1 for none: --frames, else for a headless
// replay its "end F", else the frame after its last event's (a replay that
// ran out of events would otherwise never end).
static long LastFrame() {
    const Options& o = core.run.options;
    if (o.frames) return o.frames;
    if (!o.headless || !haveScript) return -1;
    if (scriptEnd >= 0) return scriptEnd;
    return script.empty() ? 1 : script.back().frame + 1;
}

static bool FramesRun() {
    const long last = LastFrame();
    return last >= 0 && core.run.framesRun >= last;
}

// Each --screenshot due after a frame that was never played named: the run
// then ends with exit status 1.
static void NameScreenshotsNotTaken() {
    for (const auto& shot : core.run.options.screenshots)
        if (shot.frame > core.run.framesRun) {
            std::fprintf(stderr,
                         "obrana: the screenshot %s was not taken: it was due after frame %ld, "
                         "and the run ended after frame %ld\n",
                         shot.file.c_str(), shot.frame, core.run.framesRun);
            core.run.writeFailed = true;
        }
}

// The end of the event loop: the recording closed with its last frame, the
// screenshots not taken named, the devices shut.
// A run that ends on a file it cannot write while the window is open: the
// message (on standard error already) in the box the fatal errors use, for a
// person at the window, the files written so far handed to the system
// first. While it shows, a stop signal ends the program at once.
static void ShowWriteFailure(const std::string& message) {
    std::fflush(nullptr);
    if (!core.run.windowOpen || !core.run.backend || !SomeoneCanAnswer()) return;
    ReleaseStopSignals();
    core.run.backend->ShowError(WrapForBox(message));
}

static void EndProgram() {
    CloseRecording();
    FinishScreenshotKey();
    NameScreenshotsNotTaken();
    core.run.glyphs->Close();
    delete core.run.glyphs;
    core.run.glyphs = nullptr;
    core.run.backend->Close();
    delete core.run.backend;
    core.run.backend = nullptr;
}

// Whether a frame is due at this look at the clock, by the one pacer of the
// desktop's loop and the page's.
static bool FrameDue(double now) {
    const bool due =
        core.run.pacer.Refresh(now - core.run.lastLook, ViewerInterval(core.run.timerInterval));
    core.run.lastLook = now;
    return due;
}

// The handlers of the loop that a back-end drives (DriveFrames), one pass of
// it (the events, then the frame if the refresh asks for one and the timer
// runs; false once the program is to end) and its end.
static bool DrivenPass(Refresh refresh, bool& ran) {
    PollBackend(core.run.drivenHandlers);
    const double now = core.run.backend->MonotonicMs();
    bool due = false;
    if (refresh == Refresh::FlatOut) {
        due = true;
        core.run.lastLook = now;
    } else if (refresh == Refresh::Paced) {
        due = FrameDue(now);
    } else {
        core.run.lastLook = now;  // the time the page is hidden is not owed
    }
    ran = !core.run.closeRequested && due && (core.run.focused || haveScript);
    if (ran) ran = RunTick(core.run.drivenHandlers);
    return !core.run.closeRequested && !FramesRun();
}
static void DrivenEnd() {
    EndProgram();
    // The state dump and the recording stay readable where the program lives on.
    std::fflush(nullptr);
}

}  // namespace platform

int RunProgram(const Options& options, bool (*registerAssets)(), const GameHandlers& handlers) {
    std::string error;
    // Before SDL starts, so that it leaves the stop signals to us.
    platform::CatchStopSignals();
    if (!platform::PrepareCore(options, registerAssets, error)) {
        std::fprintf(stderr, "obrana: %s\n", error.c_str());
        return 1;
    }
    if (!core.run.backend->Open(options, core.run.keys.Bindings(), error)) {
        if (!error.empty()) error = " (" + error + ")";
        std::fprintf(stderr, "obrana: %s%s\n", platform::NoDisplayReason().c_str(), error.c_str());
        return 1;
    }
    core.run.windowOpen = !options.headless;
    // After the settings file's own lines: its keys that give two states,
    // by their labels on the layout the window has.
    if (!options.settingsFile.empty()) {
        const std::string shown =
            platform::QuoteForMessage(options.settingsFile, options.settingsFile.size());
        const auto labelOf = [](platform::KeyId key, void*) {
            return core.run.backend->LabelOfKey(key);
        };
        for (const std::string& said :
             platform::KeysOfTwoStates(core.run.keys, options, shown, labelOf, nullptr))
            std::fprintf(stderr, "obrana: %s\n", said.c_str());
    }
    platform::StartPractice(handlers);
    core.run.drivenHandlers = handlers;
    if (!options.recordFile.empty() && !platform::OpenRecording(options.recordFile, error)) {
        error += "; give --record a file in a folder you can write to";
        std::fprintf(stderr, "obrana: %s\n", error.c_str());
        platform::ShowWriteFailure(error);
        return 1;
    }

    platform::ForgetFrameCalls();  // the design-time set-up is not a call of the game's
    handlers.formCreate();
    // The display starts when the window is first shown: the pictures loaded
    // during start-up are taken up now.
    core.run.displayStarted = true;
    platform::RepaintScreen();
    platform::TakeUpLoadedPictures();
    if (handlers.afterFrame) handlers.afterFrame(0);
    // A replay watched in a window is a viewer: it can pause, step, change
    // speed, seek and be taken over.
    if (!options.headless && platform::haveScript && handlers.saveGame) {
        bool canSeek = true;
        for (const platform::ScriptEvent& e : platform::script)
            if (e.kind == platform::ScriptEvent::Rewind || e.kind == platform::ScriptEvent::Save ||
                e.kind == platform::ScriptEvent::Load)
                canSeek = false;
        const long last = platform::scriptEnd >= 0   ? platform::scriptEnd
                          : platform::script.empty() ? 1
                                                     : platform::script.back().frame + 1;
        platform::StartViewer(last, canSeek);
        platform::ViewerFrameDone(handlers);
    }
    platform::WriteScreenshots(0);
    platform::ForgetFrameCalls();

    platform::Backend& b = *core.run.backend;
    if (b.DriveFrames(platform::DrivenPass, platform::DrivenEnd)) return 0;
    core.run.lastLook = b.MonotonicMs();
    while (!core.run.closeRequested && !platform::StopSignal() && !platform::FramesRun()) {
        if (b.RunsFlatOut()) {
            platform::RunTick(handlers);
        } else {
            platform::PollBackend(handlers);
            if (core.run.closeRequested) break;
            const double now = b.MonotonicMs();
            if (!(core.run.focused || platform::haveScript)) {
                // In the background the timer stands still.
                core.run.lastLook = now;
                if (platform::OverlayStale()) platform::PresentAgain();
                b.WaitUntil(now + 100);
                continue;
            }
            if (!platform::FrameDue(now)) {
                b.WaitUntil(now + core.run.pacer.Remaining(
                                      platform::ViewerInterval(core.run.timerInterval)));
                continue;
            }
            platform::RunTick(handlers);
        }
    }
    if (platform::AWriteFailed() && !platform::StopSignal()) {
        platform::CloseRecording();
        platform::ShowWriteFailure(core.run.writeFailure);
    }
    platform::EndProgram();
    if (platform::StopSignal()) return 128 + platform::StopSignal();
    return platform::AWriteFailed() ? 1 : 0;
}

void SetInputSource(InputSource source) {
    platform::core.run.inputSource = source;
}

bool StartPlatformForTests(bool (*registerAssets)(), const Options& options) {
    core.Reset();  // a platform started before starts again from nothing
    Options headless = options;
    headless.headless = true;
    std::string error;
    if (!platform::PrepareCore(headless, registerAssets, error)) {
        platform::SetLastError(error);
        return false;
    }
    core.run.displayStarted = true;
    platform::PlacePlayArea(0, 0, 640, 480);
    return true;
}
