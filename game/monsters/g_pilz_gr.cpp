/*
 * Drives a walking monster that turns only when blocked and has two defences, a timed transform
 * and a shell. The hit and touch handlers do not change state for a defence; they leave a request
 * in mode, which the main step consumes and clears. Both defences raise shielded, wait for an
 * animation to finish, drop the shield and go back to the main state. modeTimer and shellTimer
 * advance only in the main step, so time spent in other states does not count towards them.
 */
#include "game/monsters/g_pilz_gr.h"

#include "game/bombs/destructible_block.h"
#include "game/monsters/g_shared.h"

namespace {

constexpr u32 kStateTransform = 0x27838b17;
constexpr u32 kAnimTransform = 0x4dba1784;
constexpr f32 kReadyAfter = 3.0f;
constexpr f32 kShellAfter = 3.0f;
constexpr i32 kModeNone = 0, kModeTransform = 1, kModeShell = 2;

void g_pilz_gr_main(g_pilz_gr* self) {
  if (self->dying) return monster_setState(self, monster_stateDeath);
  self->shellTimer += ZS_frame_dt;
  self->modeTimer += ZS_frame_dt;
  if (self->mode == kModeTransform) {
    // The timer restarts even when the roll below fails, so a spared monster is open to a kill
    // again for the next 3 s. With modeTimer at 3.2 a hit is survived; 1 s after this reset ready
    // sees 1.0 and the hit kills.
    self->modeTimer = 0.0f;
    self->mode = kModeNone;
    // Remainders 1 and 2 transform, two cases in three; remainder 0 drops through to the ordinary
    // bump step.
    if (ZXrandom() % 3 != 0) return ZS_slotAs<void(ZS_object*)>(self, g_pilz_gr_slotTransform)(self);
  } else if (self->mode == kModeShell) {
    // The request is spent even when the shell is not yet allowed, so a touch that comes too early
    // is forgotten, not delayed.
    self->mode = kModeNone;
    if (self->shellTimer > kShellAfter) {
      monster_stop(self);
      return ZS_state_set(self, g_pilz_gr_slotShell, g_stateShell);
    }
  }
  g_bump(self);
}

// Not a pure query: a yes also books the transform that the next main step rolls for. Exactly 3 s
// still answers no.
i32 g_pilz_gr_ready(g_pilz_gr* self) {
  if (self->modeTimer <= kReadyAfter) return 0;
  self->mode = kModeTransform;
  return 1;
}

// A shielded mushroom ignores hits; one whose mode timer has passed 3 s
// survives the hit, which only makes a transform due.
void g_pilz_gr_hit(g_pilz_gr* self) {
  // Cleared before the early returns, so an ignored or survived hit does not read as a kill.
  self->killed = 0;
  if (self->dying || self->stateId == monster_stateDeath || self->shielded) return;
  if (ZS_slotAs<i32(ZS_object*)>(self, g_pilz_gr_slotReady)(self) != 0) return;
  self->killed = 1;
  monster_setState(self, monster_stateDeath);
}

void g_pilz_gr_touch(g_pilz_gr* self, ZS_object* other) {
  if (other && ZS_obj_isa_name(other, "destructible_block") &&
      static_cast<const base*>(other)->model == destructible_block_modelDebrisB)
    self->mode = kModeShell;
  monster_base_touch(self, other);
}

void g_pilz_gr_transform(g_pilz_gr* self) {
  self->shielded = 1;
  monster_setAnimation(self, kAnimTransform);
  // A finished flag left from the previous animation would let the transform state end on its
  // first step and drop the shield at once.
  self->flags &= ~animationFinished;
  monster_stop(self);
  ZS_state_set(self, g_pilz_gr_slotTransformState, kStateTransform);
}

void g_pilz_gr_transformState(g_pilz_gr* self) {
  if (!(self->flags & animationFinished)) return;
  self->shielded = 0;
  monster_setAnimation(self, monster_animIdle);
  ZS_state_set(self, ZS_slotMain, monster_stateMain);
}

void g_pilz_gr_shell(g_pilz_gr* self) {
  // Restarted on entry, so more than 3 s of main steps must pass before the next shell.
  self->shellTimer = 0.0f;
  monster_stop(self);
  self->shielded = 1;
  monster_playFromStart(self, g_animShellClosing);
  monster_continueWith<g_shellClosedFrame>(self);
}

void openedFrame(g_pilz_gr* self) {
  if (!(self->flags & animationFinished)) return;
  self->shielded = 0;
  ZS_state_set(self, ZS_slotMain, monster_stateMain);
}

void g_pilz_gr_outOfShell(g_pilz_gr* self) {
  monster_playFromStart(self, g_animShellOpening);
  monster_continueWith<openedFrame>(self);
}

// g_shellClosedFrame asks for the out-of-shell state by id, so that id must resolve here for the
// monster to open again.
i32 g_pilz_gr_lookupState(u32 id) {
  switch (id) {
    case kStateTransform: return g_pilz_gr_slotTransformState;
    case g_stateShell: return g_pilz_gr_slotShell;
    case g_stateOutOfShell: return g_pilz_gr_slotOutOfShell;
    default: return monster_base_lookupState(id);
  }
}

}  // namespace

ZS_object* g_pilz_gr_init(g_pilz_gr* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_pilz_gr_kind, cellX, cellY);
}

const ZS_class& g_pilz_gr_class() {
  static const ZS_class cls("g_pilz_gr", sizeof(g_pilz_gr), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_pilz_gr_main>()},
                                {ZS_slotInit, ZS_fn<g_pilz_gr_init>()},
                                {ZS_slotLookupState, ZS_fn<g_pilz_gr_lookupState>()},
                                {base_slotTouch, ZS_fn<g_pilz_gr_touch>()},
                                {walker_slotHit, ZS_fn<g_pilz_gr_hit>()},
                                {g_pilz_gr_slotReady, ZS_fn<g_pilz_gr_ready>()},
                                {g_pilz_gr_slotTransform, ZS_fn<g_pilz_gr_transform>()},
                                {g_pilz_gr_slotTransformState, ZS_fn<g_pilz_gr_transformState>()},
                                {g_pilz_gr_slotShell, ZS_fn<g_pilz_gr_shell>()},
                                {g_pilz_gr_slotOutOfShell, ZS_fn<g_pilz_gr_outOfShell>()},
                            });
  return cls;
}
