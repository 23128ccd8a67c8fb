// What the bomb family shares: its sounds and its calls on the world's arena.
#pragma once

#include "engine/script/names.h"
#include "engine/sound/sound.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

constexpr u32 bomb_soundFuse = 0x30000005;  // a bomb about to go off
constexpr i32 bomb_soundVolume = -100;

inline void bomb_playSound(u32 id, i32 volume) { ZXsoundPlay(id, volume, 0, 0, 1); }

// The world's arena, or null.
inline arena* bomb_worldArena() {
  world* w = world_get();
  return w ? static_cast<arena*>(w->arena) : nullptr;
}

// Monsters are tested by their class's name id: the bombs need none of
// their code.
inline bool isMonster(const ZS_object* obj) { return obj && ZS_obj_isa(obj, ZXnameHash("monster_base")); }
