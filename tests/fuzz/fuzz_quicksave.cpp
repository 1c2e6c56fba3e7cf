// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the quick save's reader: any bytes as a quick save file, once as
// they are and once with the check sum made right, so that the fields behind
// it are read too. A file refused says why in a short line free of control
// bytes; a file taken is the very file its parts write again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/practice.h"

namespace {

void ReadOne(const unsigned char* bytes, size_t size) {
    platform::QuickSaveParts parts;
    std::string why;
    if (!platform::ReadQuickSave(bytes, size, parts, why)) {
        if (why.empty() || why.size() > 200) std::abort();
        for (unsigned char c : why)
            if (c < 0x20 || c == 0x7F) std::abort();
        return;
    }
    std::vector<unsigned char> again;
    platform::WriteQuickSave(parts, again);
    if (again.size() != size || std::memcmp(again.data(), bytes, size) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadOne(data, size);
    if (size < 8) return 0;
    std::vector<unsigned char> summed(data, data + size);
    const uint64_t sum = platform::QuickSaveCheckSum(summed.data(), size - 8);
    for (int i = 0; i < 8; ++i) summed[size - 8 + i] = static_cast<unsigned char>(sum >> (8 * i));
    ReadOne(summed.data(), size);
    return 0;
}
