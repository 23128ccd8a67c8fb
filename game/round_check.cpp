/*
 * Answers each of these arena questions with 0, whatever the arguments.
 */
#include "game/round_check.h"

i32 arena_checkRoundEnd(arena*) { return 0; }

i32 arena_mayHeroReturn(arena*, ZS_object*) { return 0; }

i32 arena_victimCount(arena*, ZS_object*) { return 0; }
