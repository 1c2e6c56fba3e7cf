// SPDX-License-Identifier: GPL-3.0-or-later
#include "aim.h"

#include "game/state/state.h"
#include "platform/platform.h"

bool InPlay(const TAlien& a) {
    return a.y < 475 && !a.dying && a.life > 0;
}

int ColumnDueFirst(bool shots) {
    int column = game.shipX, due = 1 << 30;
    ForEachAttacker([&](const TAlien& a) {
        // A speed of zero or less counts as 1, so the divisions below stay defined; on a tie the
        // first one visited wins.
        const int speed = a.speed > 0 ? a.speed : 1;
        if (InPlay(a) && a.y > -40 && a.y < game.shipY && (400 - a.y) / speed < due) {
            due = (400 - a.y) / speed;
            column = a.x;
        }
        // Tested apart from InPlay, so a shot counts even when its alien no longer does. At alien
        // speed 5, a shot at 300 is due in 100 / 10 = 10 frames.
        if (shots && a.shotFlying && !a.shotBurst && a.shotY < 400 &&
            (400 - a.shotY) / (2 * speed) < due) {
            due = (400 - a.shotY) / (2 * speed);
            column = a.shotX;
        }
    });
    return column;
}

// For x = 100, no sideways key is held from 94 to 106 inclusive.
unsigned KeysToward(int x, int y) {
    unsigned states = inFire;
    if (game.shipX < x - 6) states |= inRight;
    if (game.shipX > x + 6) states |= inLeft;
    if (game.shipY < y - 6) states |= inDown;
    if (game.shipY > y + 6) states |= inUp;
    return states;
}
