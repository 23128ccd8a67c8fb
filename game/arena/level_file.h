// The level file reader of the arena: arena slots 29 and 30.
#pragma once

#include "game/arena/arena.h"

// Slot 29: reads sp-W-L.txt or mp-N.txt from the working folder into the
// arena's grids and creates the level's objects.
void arena_loadLevelFile(arena* self, ZS_string* fileName);
// Slot 30: the face bits of the wall just appended and of its neighbours.
void arena_mergeWallFaces(arena* self, i32 x, i32 y);
