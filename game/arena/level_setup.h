// The set-up of a level after reading: arena slots 31 to 41.
#pragma once

#include "game/arena/arena.h"

// Declares the steps that put players, monsters and blocks into one arena, hide its upgrades and
// handle waiting and ticking monsters; each function takes that arena as its first argument.
void arena_placePlayers(arena* self);
i32 arena_tooCloseToPlayer(arena* self, f32 x, f32 y);
void arena_placeMonsters(arena* self);
void arena_addWaitingMonster(arena* self, ZS_object* monster);
void arena_thinWaitingMonsters(arena* self);
void arena_wakeRandomMonster(arena* self);
void arena_addTickingMonster(arena* self, ZS_object* monster);
void arena_tickMonsters(arena* self);
void arena_placeBlocks(arena* self);
void arena_hideUpgrades(arena* self);
void arena_randomUpgradeCounts(arena* self);
