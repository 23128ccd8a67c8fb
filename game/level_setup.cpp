#include "game/level_setup.h"

void arena_placePlayers(arena*) {}
i32 arena_tooCloseToPlayer(arena*, f32, f32) { return 0; }
void arena_placeMonsters(arena*) {}

// The monster lists are kept by nobody: these operations have no effect.
void arena_addWaitingMonster(arena*, ZS_object*) {}
void arena_thinWaitingMonsters(arena*) {}
void arena_wakeRandomMonster(arena*) {}
void arena_addTickingMonster(arena*, ZS_object*) {}
void arena_tickMonsters(arena*) {}

void arena_placeBlocks(arena*) {}
void arena_hideUpgrades(arena*) {}
void arena_randomUpgradeCounts(arena*) {}
