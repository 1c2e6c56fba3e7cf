// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and sounds that come with the program. The asset generator
// writes their bytes (BMP pictures, WAV sounds) into a generated source file
// during the build; slots without a built-in picture have size 0.
#pragma once

#include <cstddef>

#include "game/assets/slots.h"
#include "game/assets/sounds.h"

struct BuiltinBlob {
    const unsigned char* data;
    size_t size;
};

extern const BuiltinBlob kBuiltinImageList[kImageSlotCount];    // by ImageList slot
extern const BuiltinBlob kBuiltinImageList2[kImage2SlotCount];  // by ImageList2 slot
extern const BuiltinBlob kBuiltinFramePicture;                  // boky, 640 x 482, 24-bit
extern const BuiltinBlob kBuiltinSounds[kSoundSlots];           // by sound slot
extern const BuiltinBlob kBuiltinIcon;  // window icon, 32-bit BMP with alpha
