/*
 * Takes a gate from closed through opening and open to closing. Init places it closed and
 * inactive; level_exit_activate starts the opening animation and sets active, and main waits for
 * that animation to finish before it changes to the idle state. The touch of a player figure on an
 * active gate pays the points, informs the world and enters the closing state. The flag
 * animationFinished links the animations to the states, so both must be changed together.
 */
#include "game/arena/level_exit.h"

#include "engine/script/shared_ops.h"
#include "engine/sound/sound.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"

namespace {

constexpr u32 kSoundOpening = 0x30000020;
constexpr u32 kSoundTouched = 0x30000200;

void level_exit_main(level_exit* self) {
  // The exit leaves the object grid (it stays in the arena's object list).
  if (world* w = world_get(); w && w->arena) {
    arena* a = static_cast<arena*>(w->arena);
    // The grid entry is cleared only while it is this exit, so another object in the cell stays.
    if (arena_objectAt(a, self->cellX, self->cellY) == self) arena_takeObject(a, self->cellX, self->cellY);
  }
  // Testing active as well keeps the end of the closed animation from opening the gate.
  if (self->active && (self->flags & animationFinished)) {
    base_setAnimation(self, level_exit_animOpen);
    ZS_state_set(self, level_exit_slotIdle, level_exit_stateIdle);
  }
}

i32 level_exit_hiddenItem(level_exit* self) { return self->hiddenItem; }

void level_exit_announce(level_exit* self) {
  if (self->announced) return;
  // Set before the sound check: if the sound is already playing at this moment, later calls do not
  // start it again.
  self->announced = 1;
  if (!ZXsoundIsPlaying(kSoundOpening)) ZXsoundPlay(kSoundOpening, -100, 0, 0, 1);
}

void level_exit_touch(level_exit* self, ZS_object* other) {
  // Once closing, the level is ending: a further touch scores nothing.
  if (!self->active || self->stateId == level_exit_stateClosing || other == nullptr ||
      !ZS_obj_isa(other, player_figure_class().id()))
    return;
  ZXsoundPlay(kSoundTouched, -100, 0, 0, 1);
  // The points are added before the round's points are stored, and both stores come before the
  // world handles the exit.
  ZS_slotAs<void(ZS_object*, i32)>(other, player_figure_slotAddScore)(other, level_exit_points);
  ZS_slotAs<void(ZS_object*)>(other, player_figure_slotStoreRoundPoints)(other);
  ZS_slotAs<void(ZS_object*)>(other, player_figure_slotStoreRoundBombs)(other);
  if (world* w = world_get()) ZS_slotAs<void(ZS_object*, ZS_object*)>(w, world_slotHandleLevelExit)(w, other);
  base_setAnimation(self, level_exit_animClosing);
  self->frame = self->firstFrame;
  // A flag left over from the previous animation would make level_exit_closing jump to the last
  // picture on its first step.
  self->flags &= ~animationFinished;
  ZS_state_set(self, level_exit_slotClosing, level_exit_stateClosing);
}

void level_exit_idle(level_exit*) {}

// The closing animation holds its last picture.
void level_exit_closing(level_exit* self) {
  if (!(self->flags & animationFinished)) return;
  self->frame = self->lastFrame;
  // With both ends of the range on the same frame, playback has no earlier picture to return to.
  self->firstFrame = self->lastFrame;
}

// A further state needs its id here as well as its slot in the class table.
i32 level_exit_lookupState(u32 stateId) {
  if (stateId == level_exit_stateIdle) return level_exit_slotIdle;
  if (stateId == level_exit_stateClosing) return level_exit_slotClosing;
  return ZS_state_lookup_default(stateId);
}

}  // namespace

ZS_object* level_exit_init(level_exit* self, ZS_object* parent, i32 cellX, i32 cellY) {
  // The exit stands at the cell's centre: cell 8 gives 8.5.
  const f32 at[3] = {static_cast<f32>(cellX) + 0.5f, 0.0f, static_cast<f32>(cellY) + 0.5f};
  base_init(self, level_exit_model, at, 0.1f);
  ZS_objref_assign(&self->parent, parent);
  self->hiddenItem = -1;
  self->cellX = cellX;
  self->cellY = cellY;
  base_setAnimation(self, level_exit_animClosed);
  self->active = 0;
  return self;
}

// The round check calls it every frame once no monster is left: the opening
// animation starts once, so that the open loop can follow it.
void level_exit_activate(level_exit* self) {
  if (!self->active) {
    base_setAnimation(self, level_exit_animOpening);
    self->active = 1;
  }
  // Called on repeated activations too; the announced flag makes the later calls do nothing.
  level_exit_announce(self);
}

const ZS_class& level_exit_class() {
  static const ZS_class cls("level_exit", sizeof(level_exit), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<level_exit_main>()},
                                {ZS_slotInit, ZS_fn<level_exit_init>()},
                                {ZS_slotLookupState, ZS_fn<level_exit_lookupState>()},
                                {base_slotTouch, ZS_fn<level_exit_touch>()},
                                {level_exit_slotActivate, ZS_fn<level_exit_activate>()},
                                {level_exit_slotHiddenItem, ZS_fn<level_exit_hiddenItem>()},
                                {level_exit_slotAnnounce, ZS_fn<level_exit_announce>()},
                                {level_exit_slotIdle, ZS_fn<level_exit_idle>()},
                                {level_exit_slotClosing, ZS_fn<level_exit_closing>()},
                            });
  return cls;
}
