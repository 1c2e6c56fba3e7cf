// The harness's state dump (--dump-state): one JSON object per line, for the
// start-up and after every call of the frame procedure.
#pragma once

#include <string>

// Called by the program entry. Returns false when the file cannot be written.
bool OpenStateDump(const std::string& path);
void CloseStateDump();

// Called by the event loop after start-up (frame 0) and after every frame.
void WriteStateDump(long frame);

// The JSON object of the state as it stands, without the platform's
// per-frame lists (the tests use it).
std::string StateJson(long frame);
