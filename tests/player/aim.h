// SPDX-License-Identifier: GPL-3.0-or-later
// What both ways of the test player share: the attackers in play, the column
// of the one due at the gate first, and the keys that fly the ship to a
// place.
#pragma once

#include "game/aliens/aliens.h"

// An attacker that can still be shot and still strike: not parked, not
// exploding, with life left.
bool InPlay(const TAlien& a);

// Every rock and alien record, in the game's order.
template <class Visit>
void ForEachAttacker(Visit&& visit) {
    for (const TAlien& a : rocks) visit(a);
    for (const TAlien& a : wave1Aliens) visit(a);
    for (const TAlien& a : wave2Aliens) visit(a);
    for (const TAlien& a : wave3Aliens) visit(a);
}

// The column of the attacker above the ship that is due at the gate first,
// or of the alien shot due first when shots count; the ship's own column
// when there is none.
int ColumnDueFirst(bool shots);

// Fire held, and the keys that take the ship towards (x, y): the ship moves
// 12 pixels a frame, so it stops once it is within 6.
unsigned KeysToward(int x, int y);
