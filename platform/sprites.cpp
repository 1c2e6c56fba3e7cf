// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite lists: built-in pictures, pictures loaded from the data folder, and
// drawing through the rasteriser.
#include "platform/sprites.h"

#include <cstdio>
#include <vector>

#include "platform/core/data_folder.h"
#include "platform/core/platform.h"
#include "platform/core/trace.h"
#include "platform/formats/pictures.h"
#include "platform/system.h"

namespace {

// Keeps a picture for each slot of the two sprite lists and draws it into the back buffer. The
// state lives in platform::core.run. Start-up registration fills a slot's current and initial
// pictures; a load by the game fills only the pending one, while drawing and the size queries read
// the current one. Restoring a saved slot skips the pending stage and sets the current picture
// directly. The lookup below turns list numbers 1 and 2 into indexes 0 and 1 and gives null for an
// unknown list or slot, which LoadSpritePicture alone treats as fatal.
platform::SpriteSlot* Slot(SpriteList list, int slot) {
    int l = list == ImageList ? 0 : list == ImageList2 ? 1 : -1;
    if (l < 0 || slot < 0 || slot >= static_cast<int>(platform::core.run.lists[l].size()))
        return nullptr;
    return &platform::core.run.lists[l][slot];
}

const platform::Surface565 noPicture;

// The reference points into the slot's own picture, so use it before the slot is given another. A
// slot without one yields the shared empty surface, which spares callers a null test.
const platform::Surface565& PictureOf(const platform::SpriteSlot& s) {
    return s.current ? *s.current : noPicture;
}

// The picture of a data file for a load of the game's, or why it is not one.
platform::Picture LoadDataPicture(const char* name, const std::string& path, std::string& error) {
    platform::Picture picture = platform::LoadPictureFile(path, error);
    if (!picture) return nullptr;
    // A file without an entry here passes at any size. With an entry of 640 x 480, a 640 x 400
    // file is refused and the error gives both sizes.
    for (const auto& r : platform::core.run.requiredSizes)
        if (r.name == name && (picture->width != r.width || picture->height != r.height)) {
            error = "the picture is " + std::to_string(picture->width) + " x " +
                    std::to_string(picture->height) + " pixels, but the game draws it at " +
                    std::to_string(r.width) + " x " + std::to_string(r.height) +
                    " and needs exactly that size";
            return nullptr;
        }
    return picture;
}

}  // namespace

using platform::core;

bool SetBuiltinPicture(SpriteList list, int slot, const unsigned char* bmp, size_t size,
                       const char* name) {
    platform::SpriteSlot* s = Slot(list, slot);
    if (!s) return false;
    s->name = name;
    // The name is already stored by now, and the current and initial pictures stay as they were.
    if (!bmp || size == 0) return true;  // a slot that starts without a picture
    std::string error;
    s->current = platform::DecodePicture(bmp, size, error);
    // Kept so that RestoreSpritePicture can return to it when given an empty file name.
    s->initial = s->current;
    if (!s->current) {
        std::string msg = std::string("built-in picture \"") + name + "\": " + error;
        platform::SetLastError(msg);
        return false;
    }
    return true;
}

bool SetFramePicture(const unsigned char* bmp, size_t size) {
    if (!bmp || size == 0) return true;  // no frame picture: black around the play area
    std::string error;
    platform::Picture picture = platform::DecodePicture(bmp, size, error);
    if (!picture) {
        platform::SetLastError("built-in frame picture: " + error);
        return false;
    }
    core.run.framePicture = *picture;
    return true;
}

void SetSpriteTransparent(SpriteList list, int slot, bool transparent) {
    platform::Trace("\"transparent\",%d,%d,%d", static_cast<int>(list), slot, transparent ? 1 : 0);
    if (platform::SpriteSlot* s = Slot(list, slot)) s->transparent = transparent;
}

void LoadSpritePicture(SpriteList list, int slot, const char* name) {
    // The test avoids building the JSON string when no trace is being written.
    if (Tracing())
        platform::Trace("\"load\",%d,%d,%s", static_cast<int>(list), slot,
                        platform::JsonString(name).c_str());
    platform::SpriteSlot* s = Slot(list, slot);
    if (!s) FatalError(std::string("no sprite slot ") + std::to_string(slot) + " for " + name);
    std::string path = platform::ResolveDataPath(name);
    std::string error;
    // The current picture and the slot's file name stay untouched here, so drawing and
    // SpritePictureFile still go by the old picture. A second load before the swap replaces the
    // first.
    s->pending = LoadDataPicture(name, path, error);
    if (!s->pending) platform::DataFileFailed(name, path, error);
    s->pendingFile = name;
    s->hasPending = true;
}

const std::string& SpritePictureFile(SpriteList list, int slot) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    platform::SpriteSlot* s = Slot(list, slot);
    return s ? s->file : none;
}

bool SpriteTransparent(SpriteList list, int slot) {
    platform::SpriteSlot* s = Slot(list, slot);
    return s && s->transparent;
}

void RestoreSpritePicture(SpriteList list, int slot, const std::string& file, bool transparent) {
    platform::SpriteSlot* s = Slot(list, slot);
    if (!s) return;
    s->transparent = transparent;
    // A load still waiting is dropped even when the file is unchanged; otherwise it would later
    // replace the restored picture.
    s->pending = nullptr;
    s->pendingFile.clear();
    s->hasPending = false;
    // Also covers a slot still on its start-up picture, where both names are empty.
    if (file == s->file) return;
    if (file.empty()) {
        s->current = s->initial;
    } else {
        std::string path = platform::ResolveDataPath(file);
        std::string error;
        s->current = LoadDataPicture(file.c_str(), path, error);
        if (!s->current) platform::DataFileFailed(file, path, error);
    }
    s->file = file;
}

void RequirePictureSize(const char* name, int width, int height) {
    core.run.requiredSizes.push_back({name, width, height});
}

void PreparePicture(const char* name) {
    std::string error;
    // Takes the same path and size check as a real load; both the result and the error are
    // dropped.
    LoadDataPicture(name, platform::ResolveDataPath(name), error);
}

void DrawSprite(SpriteList list, int slot, int x, int y) {
    // Traced before the display test, so the call is recorded even when nothing is drawn.
    platform::Trace("\"sprite\",%d,%d,%d,%d", static_cast<int>(list), slot, x, y);
    if (!core.run.displayStarted) return;
    if (platform::SpriteSlot* s = Slot(list, slot)) {
        const platform::Surface565& picture = PictureOf(*s);
        platform::Surface565& area = core.run.backBuffer;
        // All four edges must be covered. On an area 100 wide, a picture 120 wide at x = -10
        // reaches 110 and covers it; at x = -30 it ends at 90 and does not.
        if (!s->transparent && x <= 0 && y <= 0 && x + picture.width >= area.width &&
            y + picture.height >= area.height) {
            // An opaque picture over the whole play area: the frame's picture
            // no longer depends on what was there before (going back runs
            // again from such a frame).
            core.run.backdrop.Lay(area, s->current, x, y);
            core.frame.pictureRedrawn = true;
        } else {
            platform::Blit(area, picture, x, y, s->transparent);
            core.run.backdrop.Drawn(x, y, picture.width, picture.height);
        }
    }
}

void DrawSpriteRotated(SpriteList list, int slot, int x, int y, int width, int height, int angle,
                       int alpha, double centreX, double centreY) {
    if (Tracing())
        platform::Trace("\"rotated\",%d,%d,%d,%d,%d,%d,%d,%d,%s,%s", static_cast<int>(list), slot,
                        x, y, width, height, angle, alpha, platform::JsonNumber(centreX).c_str(),
                        platform::JsonNumber(centreY).c_str());
    if (!core.run.displayStarted) return;
    if (platform::SpriteSlot* s = Slot(list, slot)) {
        const platform::Box b =
            platform::BlitRotated(core.run.backBuffer, PictureOf(*s), x, y, width, height, angle,
                                  alpha, centreX, centreY, s->transparent);
        // Drawn takes a corner and a size, so the box is converted: x0 = 10 and x1 = 25 give a
        // width of 15.
        core.run.backdrop.Drawn(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
}

int SpriteWidth(SpriteList list, int slot) {
    platform::SpriteSlot* s = Slot(list, slot);
    // A pending load does not count until it becomes the current picture.
    return s ? PictureOf(*s).width : 0;
}

int SpriteHeight(SpriteList list, int slot) {
    platform::SpriteSlot* s = Slot(list, slot);
    return s ? PictureOf(*s).height : 0;
}
