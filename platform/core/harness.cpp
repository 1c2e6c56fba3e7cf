// SPDX-License-Identifier: GPL-3.0-or-later
// The replay harness: scripts of input events per frame, read from a file or
// a pipe, and the recorder that writes the same format while a game is
// played.
#include "platform/core/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/input_file.h"
#include "platform/core/output_file.h"
#include "platform/core/platform.h"
#include "platform/core/stop_signals.h"
#include "platform/input.h"

namespace platform {

std::vector<ScriptEvent> script;
bool haveScript = false;
long scriptEnd = -1;

namespace {

OutputFile recording;
bool recordingHeld = false;
off_t recordingStart = 0;  // the comment line before the game's recording

// Control characters in a path would make a comment line of the recording
// into lines of its own: they are written as \xNN.
std::string PathForComment(const std::string& path) {
    return QuoteForMessage(path, path.size());
}

// The recording's last line: the last frame played, where a headless replay
// of it stops.
std::string RecordingEnd(long frame) {
    return EndLine(frame) + "\n";
}

}  // namespace

int LoadScript(const std::string& path, std::vector<ScriptEvent>& out, int& level, long& end,
               std::string& error) {
    const std::string shown = "the replay script " + path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + shown + ": " + SystemReason(errno);
        return 1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        error = "cannot read " + shown + ": it is " + NotAFileOrPipe(info.st_mode);
        ::close(fd);
        return 1;
    }
    if (S_ISFIFO(info.st_mode) && !WriterCame(fd)) {
        error = "cannot read " + shown + ": no program writes into the pipe (waited " +
                std::to_string(kPipeWriterWaitMs / 1000) +
                " seconds); start the writer first, or give a file";
        ::close(fd);
        return 1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ScriptReader reader(path);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            EndAtAStopSignal();
            continue;
        }
        if (got < 0) {
            error = "cannot read " + shown + ": " + SystemReason(errno);
            ::close(fd);
            return 1;
        }
        if (got == 0) break;
        if (!reader.Feed(buffer, static_cast<size_t>(got))) break;
    }
    ::close(fd);
    if (!reader.Finish()) {
        error = reader.Error();
        return 2;
    }
    out = std::move(reader.Events());
    level = reader.Level();
    end = reader.End();
    return 0;
}

bool OpenRecording(const std::string& path, std::string& error) {
    if (!recording.Open(path, "the recording", error, RecordingEnd)) return false;
    recording.Write("# Obrana replay: play it back with obrana --input " + PathForComment(path) +
                    "\n");
    recordingStart = recording.Size();
    recording.Write(core.practice.timeline);
    recording.Flush();
    return true;
}

// Every line goes into the game's recording (which rewinds and quick saves
// keep), and into the file of --record when there is one.
void RecordLine(const std::string& line) {
    if (recordingHeld) return;
    core.practice.timeline.append(line);
    core.practice.timeline.push_back('\n');
    if (!recording.IsOpen()) return;
    recording.Write(line);
    recording.Write("\n");
}

bool RecordingCanGoBack() {
    return !recording.IsOpen() || recording.CanCutBack();
}

void CutRecording(size_t length) {
    if (length < core.practice.timeline.size()) core.practice.timeline.resize(length);
    if (recording.IsOpen()) recording.CutBack(recordingStart + static_cast<off_t>(length));
}

void RewriteRecording() {
    if (!recording.IsOpen() || !recording.CutBack(recordingStart)) return;
    recording.Write(core.practice.timeline);
}

void HoldRecording(bool held) {
    recordingHeld = held;
}

void FlushRecording() {
    recording.Flush();
}

void CloseRecording() {
    recording.Close();
}

}  // namespace platform
