// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the files a run writes (the recording, the state
// dump, screenshots). Every write is checked: the first one that fails is
// reported once with the file's name, the file is given up, and the run ends
// after the frame in progress with exit status 1. A file of lines (the
// recording, the state dump) is written whole lines at a time and cut back to
// its last whole line when a write fails; a picture or a settings file is
// written under a temporary name beside it and renamed into place when
// complete, so that each is whole or absent.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/system.h"

namespace platform {

class OutputFile {
   public:
    // The last line of a file of lines, for the last frame that it holds
    // whole (a recording's "end F"); none when null.
    using Ending = std::string (*)(long frame);

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Close(); }

    // `what` names the file in messages ("the recording"). False with a
    // message when it cannot be created.
    bool Open(const std::string& path, const char* what, std::string& error,
              Ending ending = nullptr);
    bool IsOpen() const { return fd_ >= 0; }
    // Whole lines, each with its line end: kept until the next Flush.
    void Write(std::string_view text);
    // Hands what was written to the system: called at the end of each frame,
    // so that a run cut short keeps every frame it finished.
    void Flush();
    // The ending written, then the file closed.
    void Close();
    // The bytes written so far, those not yet handed to the system counted in.
    off_t Size() const { return whole_ + static_cast<off_t>(pending_.size()); }
    // Whether the file can be cut back: a regular file (a pipe or a device
    // keeps what it took).
    bool CanCutBack() const { return fd_ >= 0 && regular_; }
    // The file cut back to its first `size` bytes, written on from there.
    // False when it cannot be (then reported as a failed write).
    bool CutBack(off_t size);

   private:
    bool WriteOut(std::string_view text, int& error);
    void Failed(int error);

    int fd_ = -1;
    std::string path_;
    const char* what_ = "";
    Ending ending_ = nullptr;
    std::string pending_;  // the lines since the last Flush
    off_t whole_ = 0;      // the bytes of the file's whole lines
    long complete_ = -1;   // the last frame whose lines are all in the file
    bool regular_ = false;
};

// The message for a file that could not be written, once, and the end of
// the run after the frame in progress with exit status 1.
void WriteFailed(const char* what, const std::string& path, const std::string& reason);
// True once a write of the run has failed.
bool AWriteFailed();

// The system's reason for a failed file operation, as the program's messages
// say it: "the file does not exist", "permission denied", ...
std::string SystemReason(int error);

// Opens (creates, empties) `path` for writing without waiting on it: a named
// pipe that no program reads is refused at once ("nobody reads the pipe")
// instead of holding the start-up. The descriptor, blocking from then on, or
// -1 with the reason.
int OpenForWriting(const std::string& path, std::string& reason);

// A file written whole or not at all: TemporaryBeside gives the name to
// write it under (a hidden name in the same folder; the path itself when it
// is no regular file, such as /dev/stdout or a pipe), and PutInPlace renames
// it into place when it was `written` whole, or removes it. False with the
// reason when the rename fails; `error` is left as it is when not written.
std::string TemporaryBeside(const std::string& path);
bool PutInPlace(const std::string& temporary, const std::string& path, bool written,
                std::string& error);

// A small file the game keeps for itself (the settings template, the
// window's state) written whole: its folders made, the text written beside
// it and renamed into place. False with the reason; nothing is left of a
// file that could not be finished.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

// Each output's folder (--record, --dump-state, --screenshot) looked at
// before the run starts: -1 to go on, else 1 with a message naming the
// folder that is missing or cannot be written to.
int CheckOutputFolders(const Options& options);

// Descriptors 0, 1 and 2 open (on /dev/null when closed), so that no file the
// program opens becomes its standard error.
void KeepStandardStreamsOpen();

}  // namespace platform
