/*
 * Runs a bomb that moves freely and has no cell in the grid. Its main state reports the position,
 * runs the timed bomb's frame for the fuse, then tests for standing still. A hit, a spent fuse or
 * too long a standstill all lead through timed_bomb_goOff to the explode slot. The thrown kinds
 * reuse the init and the stuck test but replace the main state.
 */
#include "game/bombs/sliding_bomb.h"

#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/figures/player_figure.h"

ZS_object* sliding_bomb_init(sliding_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                             f32 vx, f32 vz, ZS_object* owner) {
  // The 1 is the not-in-cell flag: it keeps the bomb out of the grid here and makes
  // timed_bomb_destroy leave the grid alone.
  timed_bomb_init(self, placer, cellX, cellY, range, hold, 1, owner);
  self->radius = 0.1f;
  self->velocity[0] = vx;
  self->velocity[1] = 0.0f;
  self->velocity[2] = vz;
  return self;
}

// Returns true on each frame without movement, even before the limit is reached. Movement does not
// reset stuckTime: at 1/60 s a frame, about 19 still frames in total set the bomb off, however
// they are spread.
bool sliding_bomb_stuckTest(sliding_bomb* self) {
  const f32* p = self->position;
  if (p[0] == self->lastPosition[0] && p[1] == self->lastPosition[1] && p[2] == self->lastPosition[2]) {
    self->stuckTime += ZS_frame_dt;
    if (self->stuckTime > sliding_bomb_stuckLimit) timed_bomb_goOff(self);
    return true;
  }
  for (int i = 0; i < 3; ++i) self->lastPosition[i] = p[i];
  return false;
}

void sliding_bomb_recordPosition(sliding_bomb* self) {
  if (arena* a = static_cast<arena*>(self->arena))
    ZS_slotAs<void(ZS_object*, const f32*)>(a, arena_slotRecordBombPosition)(a, self->position);
}

void sliding_bomb_touch(sliding_bomb* self, ZS_object* other) {
  if (other == nullptr || other == self->owner) return;
  const bool monster = isMonster(other);
  if (!monster && !ZS_obj_isa(other, player_figure_class().id())) return;
  if (monster && self->thrower) return;
  // A bomb already going off must not be sent back to the start of its explode state by another
  // contact.
  if (self->stateId == timed_bomb_stateExplode || self->stateId == timed_bomb_stateRemove) return;
  timed_bomb_goOff(self);
}

void sliding_bomb_explode(sliding_bomb* self) {
  // Sets explosionRecorded first, so the record call inside timed_bomb_explode does nothing.
  timed_bomb_recordExploded(self);
  timed_bomb_explode(self);
}

i32 sliding_bomb_lookupState(u32 stateId) { return timed_bomb_lookupState(stateId); }

namespace {

void sliding_bomb_main(sliding_bomb* self) {
  sliding_bomb_recordPosition(self);
  timed_bomb_main(self);
  if (sliding_bomb_stuckTest(self)) ZS_state_leave();
}

void sliding_bomb_destroy(sliding_bomb* self) { timed_bomb_destroy(self); }

}  // namespace

const ZS_class& sliding_bomb_class() {
  static const ZS_class cls("sliding_bomb", sizeof(sliding_bomb), 1, &timed_bomb_class(),
                            {
                                {ZS_slotMain, ZS_fn<sliding_bomb_main>()},
                                {ZS_slotInit, ZS_fn<sliding_bomb_init>()},
                                {ZS_slotDestroy, ZS_fn<sliding_bomb_destroy>()},
                                {ZS_slotLookupState, ZS_fn<sliding_bomb_lookupState>()},
                                {base_slotTouch, ZS_fn<sliding_bomb_touch>()},
                                {timed_bomb_slotExplode, ZS_fn<sliding_bomb_explode>()},
                            });
  return cls;
}
