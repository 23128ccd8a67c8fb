/*
 * Egg monster that wanders, chases and hatches in three animation stages. The main state adds up
 * hatchTimer, and the first move to end after 2.5 s leads to hatching or to a long pause, both of
 * which finish in a chase. Hatching raises the shield and slows the egg, each stage hands over to
 * the next when its animation is done, and the last one drops the shield.
 */
#include "game/monsters/g_ei.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kWander = 1.8f;
constexpr f32 kHatchAfter = 2.5f;
// Given to g_chase in the class table below, where the ghost makes do with the template's default.
constexpr i32 kChaseLimit = 40;
constexpr u32 kStage1 = 0x2f436ad8, kStage2 = 0x27838b17, kStage3 = 0x90f48d34;
constexpr u32 kAnimStage1 = 0x4dba1784, kAnimStage2 = 0x330b6b39, kAnimStage3 = 0x4ad7d39d;

void g_ei_main(g_ei* self) {
  // Counted ahead of the early return, so it grows on every frame of this state although it is
  // compared only when a move ends.
  self->hatchTimer += ZS_frame_dt;
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  if (self->hatchTimer > kHatchAfter) {
    self->hatchTimer = 0.0f;
    // With hatchTimer at 2.6 the counter goes back to 0, then one draw in three hatches and the
    // other two pause, so no plain move follows a full timer.
    if (ZXrandom() % 3 == 0) return ZS_slotAs<void(ZS_object*)>(self, g_ei_slotHatch)(self);
    return g_pauseLong(self);
  }
  g_wanderMove(self, kWander);
}

void g_ei_pauseLong(g_ei* self) {
  monster_stop(self);
  // Compared with timeInState in g_ei_longPause: a draw of 0.5 gives 0.9, and the pause still runs
  // on if the animation takes longer than that.
  self->pauseEnd = ZXrandomFloat() + 0.4f;
  monster_setAnimation(self, monster_animLongPause);
  ZS_state_set(self, monster_base_slotLongPause, monster_stateLongPause);
  ZS_state_leave();
}

// After its long pause the egg hunts.
void g_ei_longPause(g_ei* self) {
  if (self->timeInState < self->pauseEnd || !(self->flags & animationFinished)) return;
  monster_holdPose(self);
  ZS_state_set(self, g_ei_slotChase, g_stateChase);
}

void g_ei_hatch(g_ei* self) {
  self->shielded = 1;
  monster_setAnimation(self, kAnimStage1);
  // A fifth of the horizontal speed is left, so 1.8 becomes 0.36. The egg drifts on at that pace
  // through the stages, which leave the velocity alone until the third one stops it.
  self->velocity[0] *= 0.2f;
  self->velocity[2] *= 0.2f;
  self->velocity[1] = 0.0f;
  ZS_state_set(self, g_ei_slotStage1, kStage1);
  ZS_state_leave();
}

void g_ei_stage1(g_ei* self) {
  if (!(self->flags & animationFinished)) return;
  // Shortest time for the next stage, drawn here and checked in g_ei_stage2 together with the
  // animation: a draw of 0.5 gives 0.15 s.
  self->stageWait = ZXrandomFloat() * 0.3f;
  monster_setAnimation(self, kAnimStage2);
  ZS_state_set(self, g_ei_slotStage2, kStage2);
}

void g_ei_stage2(g_ei* self) {
  if (self->timeInState < self->stageWait || !(self->flags & animationFinished)) return;
  monster_setAnimation(self, kAnimStage3);
  ZS_state_set(self, g_ei_slotStage3, kStage3);
}

void g_ei_stage3(g_ei* self) {
  if (!(self->flags & animationFinished)) return;
  monster_stop(self);
  // Takes back the shield raised in g_ei_hatch; a new way out of the stages has to do the same, or
  // the egg would go on shielded.
  self->shielded = 0;
  ZS_state_set(self, g_ei_slotChase, g_stateChase);
}

// A further state needs a case here as well as its entry in the class table.
i32 g_ei_lookupState(u32 id) {
  switch (id) {
    case g_stateChase: return g_ei_slotChase;
    case kStage1: return g_ei_slotStage1;
    case kStage2: return g_ei_slotStage2;
    case kStage3: return g_ei_slotStage3;
    default: return monster_base_lookupState(id);
  }
}

}  // namespace

ZS_object* g_ei_init(g_ei* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_ei_kind, cellX, cellY);
}

const ZS_class& g_ei_class() {
  static const ZS_class cls("g_ei", sizeof(g_ei), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_ei_main>()},
                                {ZS_slotInit, ZS_fn<g_ei_init>()},
                                {ZS_slotLookupState, ZS_fn<g_ei_lookupState>()},
                                {monster_base_slotPauseLong, ZS_fn<g_ei_pauseLong>()},
                                {monster_base_slotLongPause, ZS_fn<g_ei_longPause>()},
                                {g_ei_slotHatch, ZS_fn<g_ei_hatch>()},
                                {g_ei_slotChase, ZS_fn<g_chase<g_ei, kChaseLimit, 16>>()},
                                {g_ei_slotStage1, ZS_fn<g_ei_stage1>()},
                                {g_ei_slotStage2, ZS_fn<g_ei_stage2>()},
                                {g_ei_slotStage3, ZS_fn<g_ei_stage3>()},
                            });
  return cls;
}
