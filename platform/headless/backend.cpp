// SPDX-License-Identifier: GPL-3.0-or-later
// The headless back-end: no window, no audio device. Frames run back to back;
// sounds and music are checked when loaded but never heard.

#include <chrono>
#include <cstdio>

#include "platform/core/devices.h"

namespace platform {
namespace {

class HeadlessBackend : public Backend {
   public:
    bool Open(const Options&, const std::vector<KeyBinding>&, std::string&) override {
        return true;
    }
    void Close() override {}
    void Present(const uint16_t*) override {}
    void PollEvents(std::vector<DeviceEvent>&) override {}
    int SamplePads(PadReading (&)[kMostPads]) override { return 0; }
    void WaitUntil(double) override {}
    double MonotonicMs() override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }
    bool RunsFlatOut() const override { return true; }
    bool PointerAt(int&, int&) override { return false; }
    void ShowCrossHair(bool) override {}
    void SetIcon(const unsigned char*, size_t) override {}
    void ShowError(const std::string&) override {}

    bool LoadSound(int, const unsigned char* wav, size_t size, std::string& error) override {
        return CheckWavBytes(wav, size, error);
    }
    void PlaySound(int) override {}

    // The tune has been checked before it gets here (OpenMusic); it never
    // plays, so it never ends.
    bool OpenMusic(const std::string&, std::string&) override { return true; }
    void PlayMusic() override {}
    void StopMusic() override {}
};

}  // namespace

Backend* CreateHeadlessBackend() {
    return new HeadlessBackend();
}

}  // namespace platform
