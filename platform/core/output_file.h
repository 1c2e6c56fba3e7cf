// Inside the platform: the files a run writes (the recording, the state
// dump, screenshots). Every write is checked: the first one that fails is
// reported once with the file's name, the file is given up, and the run ends
// after the frame in progress with exit status 1.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class OutputFile {
   public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Close(); }

    // `what` names the file in messages ("the recording"). False with a
    // message when it cannot be created.
    bool Open(const std::string& path, const char* what, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view text);
    // Hands what was written to the system: called at the end of each frame,
    // so that a run cut short keeps every frame it finished.
    void Flush();
    void Close();

   private:
    void Failed(int error);

    std::FILE* file_ = nullptr;
    std::string path_;
    const char* what_ = "";
    bool dirty_ = false;
};

// The message for a file that could not be written, once, and the end of
// the run after the frame in progress with exit status 1.
void WriteFailed(const char* what, const std::string& path, const std::string& reason);
// True once a write of the run has failed.
bool AWriteFailed();

// The system's reason for a failed file operation, as the program's messages
// say it: "the file does not exist", "permission denied", ...
std::string SystemReason(int error);

}  // namespace platform
