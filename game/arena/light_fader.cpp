/*
 * Moves the nine colour values of a light toward three target colours, driven by a small state
 * machine. Main sets the slow first rate and enters ease; ease and dim run until all nine values
 * have arrived, then go to idle, which sets the faster rate for later fades. Restore starts ease
 * from outside.
 */
#include "game/arena/light_fader.h"

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"

namespace {

constexpr f32 kFirstFadeRate = 0.1f;
constexpr f32 kRate = 2.0f;
constexpr f32 kDimShare = 0.4f;

void light_fader_main(light_fader* self) {
  self->easeRate = kFirstFadeRate;
  ZS_state_set(self, light_fader_slotEase, light_fader_stateEase);
  ZS_state_leave();
}

// Moves the nine colour values toward share x their targets by step; true
// once every one of them is there.
bool easeColours(light_fader* self, f32 share, f32 step) {
  f32* values[3] = {self->data.colour1, self->data.colour2, self->data.colour3};
  const f32* targets[3] = {self->targetAmbient, self->targetDiffuse, self->targetSpecular};
  // A flag instead of an early return: a value that is still on its way must not keep the others
  // from being stepped in the same call.
  bool all = true;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k)
      if (!approachValue(&values[c][k], share * targets[c][k], step)) all = false;
  return all;
}

// The rate changes only here, so the first fade keeps 0.1 to its end: a value going from 0 to 1
// needs ten seconds then, half a second later on.
void light_fader_idle(light_fader* self) { self->easeRate = kRate; }

void light_fader_ease(light_fader* self) {
  if (easeColours(self, 1.0f, self->easeRate * ZS_frame_dt)) {
    ZS_state_set(self, light_fader_slotIdle, light_fader_stateIdle);
  }
}

void light_fader_dim(light_fader* self) {
  // Uses kRate and not easeRate, so a dim that interrupts the slow first fade still runs at 2.0.
  if (easeColours(self, kDimShare, kRate * ZS_frame_dt)) {
    ZS_state_set(self, light_fader_slotIdle, light_fader_stateIdle);
  }
}

}  // namespace

i32 light_fader_lookupState(u32 stateId) {
  switch (stateId) {
    case ZS_mainStateId: return ZS_slotMain;
    case light_fader_stateIdle: return light_fader_slotIdle;
    case light_fader_stateEase: return light_fader_slotEase;
    case light_fader_stateDim: return light_fader_slotDim;
    default: return ZS_state_lookup_default(stateId);
  }
}

void light_fader_restore(light_fader* self) {
  ZS_state_set_by_id(self, light_fader_lookupState, light_fader_stateEase);
}

const ZS_class& light_fader_class() {
  static const ZS_class cls("light_fader", sizeof(light_fader), 1, &light_class(),
                            {
                                {ZS_slotMain, ZS_fn<light_fader_main>()},
                                {ZS_slotLookupState, ZS_fn<light_fader_lookupState>()},
                                {light_fader_slotRestore, ZS_fn<light_fader_restore>()},
                                {light_fader_slotIdle, ZS_fn<light_fader_idle>()},
                                {light_fader_slotEase, ZS_fn<light_fader_ease>()},
                                {light_fader_slotDim, ZS_fn<light_fader_dim>()},
                            });
  return cls;
}
