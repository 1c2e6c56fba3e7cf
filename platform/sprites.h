// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite lists: numbered slots holding pictures that the rasteriser draws
// into the back buffer.
#pragma once

#include <cstddef>
#include <string>

// The two sprite lists of the game, numbered as the replay trace writes them.
enum SpriteList { ImageList = 1, ImageList2 = 2 };

constexpr int kImageListSlots = 42;
constexpr int kImageList2Slots = 9;

// Called by the asset catalogue at start-up, before FormCreate. Gives a slot
// its built-in picture (BMP bytes, which must stay alive) and its colour-key
// flag. Returns false with a message in LastError() when the bytes do not
// decode.
bool SetBuiltinPicture(SpriteList list, int slot, const unsigned char* bmp, size_t size,
                       const char* name);
// Called by the asset catalogue at start-up: the window's frame picture.
bool SetFramePicture(const unsigned char* bmp, size_t size);

// Called by the catalogue at start-up and by the game when it switches a
// slot's colour key. A transparent slot skips pixels that are black in RGB565.
void SetSpriteTransparent(SpriteList list, int slot, bool transparent);

// Called by the screens' loaders. Replaces the slot's picture by a BMP file
// named as the game names it ("back\vrata1.bmp"); the new picture is drawn
// after the next RestoreDisplay. A missing or undecodable file stops the
// program with a message that names it.
void LoadSpritePicture(SpriteList list, int slot, const char* name);

// Called by the asset catalogue at start-up for each file that the game draws
// at one size only (a background that must cover its surface). A load of a
// file of another size stops the program with a message that names it.
void RequirePictureSize(const char* name, int width, int height);

// Called by the asset catalogue at start-up for the pictures the game will
// load: decodes the file now, so that its LoadSpritePicture later costs no
// decoding (unless the file changes in between). Not a load of the game's:
// no slot changes, and a missing or broken file is reported only when the
// game loads it.
void PreparePicture(const char* name);

// Natural size at top-left (x, y), no blending.
void DrawSprite(SpriteList list, int slot, int x, int y);

// Scaled to width x height, turned clockwise by angle * 360 / 256 degrees
// about its point at fractions (centreX, centreY) of the drawn size, which
// lands on (x, y); alpha 0 or less draws nothing, 255 or more is opaque.
void DrawSpriteRotated(SpriteList list, int slot, int x, int y, int width, int height, int angle,
                       int alpha, double centreX = 0.5, double centreY = 0.5);

// Picture size of the slot as currently drawn (0 when it has none).
int SpriteWidth(SpriteList list, int slot);
int SpriteHeight(SpriteList list, int slot);

// For saved games: the data file whose picture the slot shows ("" for its
// start-up picture) and its colour key; and a slot given such a picture and
// colour key again, drawn at once (a file that cannot be read stops the
// program as a load does).
const std::string& SpritePictureFile(SpriteList list, int slot);
bool SpriteTransparent(SpriteList list, int slot);
void RestoreSpritePicture(SpriteList list, int slot, const std::string& file, bool transparent);
