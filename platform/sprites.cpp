// Sprite lists: built-in pictures, pictures loaded from the data folder, and
// drawing through the rasteriser.
#include "platform/sprites.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/shared.h"
#include "platform/system.h"
#include "platform/trace.h"

namespace {

platform::SpriteSlot* Slot(SpriteList list, int slot) {
    int l = list == ImageList ? 0 : list == ImageList2 ? 1 : -1;
    if (l < 0 || slot < 0 || slot >= static_cast<int>(platform::core.lists[l].size()))
        return nullptr;
    return &platform::core.lists[l][slot];
}

}  // namespace

using platform::core;

bool SetBuiltinPicture(SpriteList list, int slot, const unsigned char* bmp, size_t size,
                       const char* name) {
    platform::SpriteSlot* s = Slot(list, slot);
    if (!s) return false;
    s->name = name;
    if (!bmp || size == 0) return true;  // a slot that starts without a picture
    std::string error;
    if (!platform::DecodeBmp(bmp, size, s->current, error)) {
        std::string msg = std::string("built-in picture \"") + name + "\": " + error;
        platform::SetLastError(msg);
        return false;
    }
    return true;
}

bool SetFramePicture(const unsigned char* bmp, size_t size) {
    if (!bmp || size == 0) return true;  // no frame picture: black around the play area
    std::string error;
    if (!platform::DecodeBmp(bmp, size, core.framePicture, error)) {
        platform::SetLastError("built-in frame picture: " + error);
        return false;
    }
    return true;
}

void SetSpriteTransparent(SpriteList list, int slot, bool transparent) {
    platform::Trace("\"transparent\",%d,%d,%d", static_cast<int>(list), slot, transparent ? 1 : 0);
    if (platform::SpriteSlot* s = Slot(list, slot)) s->transparent = transparent;
}

void LoadSpritePicture(SpriteList list, int slot, const char* name) {
    if (Tracing())
        platform::Trace("\"load\",%d,%d,%s", static_cast<int>(list), slot,
                        platform::JsonString(name).c_str());
    platform::SpriteSlot* s = Slot(list, slot);
    if (!s) FatalError(std::string("no sprite slot ") + std::to_string(slot) + " for " + name);
    std::string path = platform::ResolveDataPath(name);
    std::string error;
    if (!platform::DecodeBmpFile(path, s->pending, error))
        platform::DataFileFailed(name, path, error);
    s->hasPending = true;
}

void DrawSprite(SpriteList list, int slot, int x, int y) {
    platform::Trace("\"sprite\",%d,%d,%d,%d", static_cast<int>(list), slot, x, y);
    if (!core.displayStarted) return;
    if (platform::SpriteSlot* s = Slot(list, slot))
        platform::Blit(core.backBuffer, s->current, x, y, s->transparent);
}

void DrawSpriteRotated(SpriteList list, int slot, int x, int y, int width, int height, int angle,
                       int alpha, double centreX, double centreY) {
    if (Tracing())
        platform::Trace("\"rotated\",%d,%d,%d,%d,%d,%d,%d,%d,%s,%s", static_cast<int>(list), slot,
                        x, y, width, height, angle, alpha, platform::JsonNumber(centreX).c_str(),
                        platform::JsonNumber(centreY).c_str());
    if (!core.displayStarted) return;
    if (platform::SpriteSlot* s = Slot(list, slot))
        platform::BlitRotated(core.backBuffer, s->current, x, y, width, height, angle, alpha,
                              centreX, centreY, s->transparent);
}

int SpriteWidth(SpriteList list, int slot) {
    platform::SpriteSlot* s = Slot(list, slot);
    return s ? s->current.width : 0;
}

int SpriteHeight(SpriteList list, int slot) {
    platform::SpriteSlot* s = Slot(list, slot);
    return s ? s->current.height : 0;
}
