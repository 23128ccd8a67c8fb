// Frames of the game's logic for tests of gameplay classes: every object of
// run levels 1 to 6 runs its state once a frame, as the frame loop's logic
// step does (overlays of level 8 are stepped by the drawing), at 16 ms steps of a game clock that
// starts at 10,000 ms. The first frame of an object has frame time 0.
#pragma once

#include <cmath>

#include "engine/script/classes/initexit.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

namespace kftest {

struct GameFrames {
  static constexpr i32 kFrameMs = 16;
  i32 nowMs = 10000;

  void step() {
    ZS_run_levels(nowMs, ZS_runLevelMin, 6);
    nowMs += kFrameMs;
  }
  // As many frames as make up the seconds.
  void run(f32 seconds) {
    for (i32 n = static_cast<i32>(std::lround(seconds * 1000.0f / kFrameMs)); n > 0; --n) step();
  }
};

// A fresh object list: object 0, a bare world (no init) as object 1, and a
// bare arena of size x size cells as its current arena.
inline arena* worldWithArena(i32 size) {
  ZS_obj_delete_all();
  ZS_obj_create(initexit_class());
  world* w = static_cast<world*>(ZS_obj_create(world_class()));
  arena* a = static_cast<arena*>(ZS_obj_create(arena_class()));
  a->width = a->height = size;
  ZS_objref_assign(&w->arena, a);
  return a;
}

}  // namespace kftest
