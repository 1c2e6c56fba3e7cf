// SPDX-License-Identifier: GPL-3.0-or-later
// Status display: the gauges, whose opacity follows the value they show, and
// the shadowed texts. Shadowed texts are drawn black at (x, y), then in
// colour at (x + 2, y + 2). Size and colour carry over from one text to the
// next: a text that sets neither is drawn with those of the text before.
#include <cstdio>

#include "game/assets/slots.h"
#include "game/bosses/bosses.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "platform/platform.h"

const char kContactLine[] = "https://github.com/obrana-game/obrana";

namespace {

constexpr Colour clBlack = 0x000000;
constexpr Colour clYellow = 0xFFFF00;
constexpr Colour clAqua = 0x00FFFF;
constexpr Colour clRed = 0xFF0000;
constexpr Colour clLime = 0x00FF00;
constexpr Colour clFuchsia = 0xFF00FF;

// The canvas keeps its font size between texts.
int fontSize = 10;

// Texts with numbers are composed here; no allocation per frame.
char line[64];

const char* Compose(const char* format, int value) {
    std::snprintf(line, sizeof line, format, value);
    return line;
}

void Plain(int x, int y, const char* text, Colour colour) {
    DrawText(x, y, text, fontSize, colour);
}

void Shadowed(int x, int y, const char* text, Colour colour) {
    DrawTextTwice(x, y, text, fontSize, clBlack, 2, 2, colour);
}

}  // namespace

void DrawBossGauge() {
    DrawSpriteRotated(ImageList, slotBossGauge, 230, 50, 158, 56, 0, bossHealth);
}

void DrawGauges() {
    DrawSpriteRotated(ImageList, slotLifeGauge, 400, 50, 89, 48, 0, game.shipLife);
    DrawSpriteRotated(ImageList, slotWeaponGauge, 50, 50, 82, 44, 0, game.weaponEnergy);
    DrawSpriteRotated(ImageList, slotGateGauge, 230, 450, 175, 48, 0, game.gateStrength);
}

void DrawTexts() {
    if (game.level == 13) {
        if (game.attackTime > 4900) {
            fontSize = 15;
            Plain(2, 100, "TAK TO JE VŠECHNO .....", clYellow);
            Plain(2, 150, "NAPIŠ JAK SE TI TO LÍBILO", clYellow);
            fontSize = 10;
            Plain(2, 200, kContactLine, clAqua);
        }
        return;
    }
    fontSize = 10;
    Plain(132, 0, "Prepinani Klavesnice/Mys - F1", clYellow);
    fontSize = 15;
    Shadowed(0, 440, Compose("Doba utoku %d", game.attackTime), clYellow);
    // With bombs in stock the hint is drawn in 12 and the two texts after it
    // keep that size; without, they stay at 15.
    if (game.bombs > 0) {
        fontSize = 12;
        Shadowed(0, 370, "Bomby = ENTER nebo MYSprave", clRed);
    }
    Shadowed(360, 440, Compose("Level %d z 12", game.level), clYellow);
    Shadowed(358, 200, "Pause = P", clLime);
    fontSize = 12;
    Shadowed(373, 8, Compose("%d %% zivot", game.shipLife), clAqua);
    Shadowed(13, 8, Compose("%d %% zbrane", game.weaponEnergy), clFuchsia);
    Shadowed(168, 403, Compose("%d %% pevnost brany", game.gateStrength), clYellow);
    if (game.attackTime < 100 && (game.level == 6 || game.level == 12))
        Shadowed(218, 8, Compose("%d %%", bossHealth), clYellow);
}
