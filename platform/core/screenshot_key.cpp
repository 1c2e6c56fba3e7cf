// SPDX-License-Identifier: GPL-3.0-or-later
// F12: obrana-YYYYMMDD-HHMMSS.png in the pictures folder (a second shot
// within the same second gets -2, -3, ...), named with its whole path;
// written beside its name and renamed into place when whole, so that a full
// disk leaves nothing behind.
#include "platform/core/screenshot_key.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/data_folder.h"
#include "platform/core/output_file.h"
#include "platform/core/overlay.h"
#include "platform/core/platform.h"
#include "platform/core/xdg.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace platform {
namespace {

struct ScreenshotKey {
    Surface565 picture;  // the copy being written
    std::string path;
    std::string error;
    std::atomic<bool> done{false};  // the writer has finished (path and error are its)
    bool reported = true;
#ifndef __EMSCRIPTEN__
    std::thread writer;
#endif
} shot;

std::string Absolute(const std::string& folder) {
    if (!folder.empty() && folder[0] == '/') return folder;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return folder;
    return folder == "." ? std::string(cwd) : std::string(cwd) + "/" + folder;
}

void Write() {
    std::string error;
    const std::string temporary = TemporaryBeside(shot.path);
    if (!PutInPlace(temporary, shot.path, WritePng(temporary, shot.picture, error), error))
        shot.error = error.empty() ? "it could not be written" : error;
    shot.done = true;
}

void Join() {
#ifndef __EMSCRIPTEN__
    if (shot.writer.joinable()) shot.writer.join();
#endif
}

}  // namespace

void ReportScreenshotKey() {
    if (shot.reported || !shot.done) return;
    Join();
    shot.reported = true;
    if (shot.error.empty()) {
        std::fprintf(stderr, "obrana: screenshot %s\n", shot.path.c_str());
        ShowNote("Snímek obrazovky: " + shot.path);
    } else {
        std::fprintf(stderr, "obrana: the screenshot %s was not written: %s\n", shot.path.c_str(),
                     shot.error.c_str());
        ShowNote("Snímek obrazovky se nepodařilo zapsat: " + shot.error, true, 6000);
    }
    std::fflush(stderr);
    PresentAgain();
}

void FinishScreenshotKey() {
    Join();
    ReportScreenshotKey();
}

void TakeScreenshotKey() {
#ifdef __EMSCRIPTEN__
    // The page has no pictures folder; the browser takes its own.
    return;
#endif
    if (!core.run.displayStarted) return;
    FinishScreenshotKey();
    shot.picture = core.run.screen;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = Absolute(PicturesFolder()) + "/obrana-" + stamp;
    shot.path = stem + ".png";
    for (int n = 2; UnreadableReason(shot.path).empty(); ++n)
        shot.path = stem + "-" + std::to_string(n) + ".png";
    shot.error.clear();
    shot.done = false;
    shot.reported = false;
#ifndef __EMSCRIPTEN__
    shot.writer = std::thread(Write);
#else
    Write();
#endif
}

}  // namespace platform
