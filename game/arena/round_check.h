// The round check of the arena, the Hero rules and their helpers: arena
// slots 51, 54 and 55.
#pragma once

#include "game/arena/arena.h"

// Slot 51: the round check, every frame of play.
i32 arena_checkRoundEnd(arena* self);
// Slot 54: whether a figure waiting in "Hero of the day" may come back.
i32 arena_mayHeroReturn(arena* self, ZS_object* figure);
// Slot 55: player figures out of play that this figure captured.
i32 arena_victimCount(arena* self, ZS_object* figure);
