/*
 * Both operations accept their arguments and leave the arena unchanged.
 */
#include "game/level_file.h"

void arena_loadLevelFile(arena*, ZS_string*) {}

void arena_mergeWallFaces(arena*, i32, i32) {}
