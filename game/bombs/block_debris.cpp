/*
 * Launches a debris piece with random spread, speed and target angles, then carries it through two
 * states. The main state turns it, builds up its fall speed and, once it has come down past height
 * 0, stops it and hands over to the fading state, which removes it when its alpha is used up. Both
 * kinds share these states and differ only in their models and launch numbers.
 */
#include "game/bombs/block_debris.h"

#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "game/world/world.h"

namespace {

constexpr f32 kTurnRate = 90.0f;   // degrees per second toward the target angles
constexpr f32 kFadeRate = 2.0f;    // alpha per second once landed
constexpr f32 kTopFallSpeed = 1000.0f;

// Each use of r is a fresh draw.
f32 r() { return ZXrandomFloat(); }

void aimAngles(block_debris* self) {
  for (f32& a : self->targetAngle) a = r() * 180.0f;
}

void block_debris_main(block_debris* self) {
  for (int i = 0; i < 3; ++i) approachAngle(&self->angle[i], self->targetAngle[i], kTurnRate * ZS_frame_dt);
  const f32* p = self->position;
  // An exact match on all three axes means nothing has moved the piece since the last step, so it
  // goes without fading.
  if (p[0] == self->lastPosition[0] && p[1] == self->lastPosition[1] && p[2] == self->lastPosition[2])
    ZS_state_remove(self);
  for (int i = 0; i < 3; ++i) self->lastPosition[i] = p[i];
  approachValue(&self->velocity[1], kTopFallSpeed, self->fallAcceleration * ZS_frame_dt);
  // Heights grow downward: a positive velocity is a fall, and a position above 0 is below the
  // ground. Testing the velocity too keeps a piece that is still rising from landing.
  if (self->velocity[1] > 0.0f && self->position[1] > 0.0f) {
    for (f32& v : self->velocity) v = 0.0f;
    self->position[1] = 0.0f;
    ZS_state_set(self, block_debris_slotFading, block_debris_stateFading);
    ZS_state_leave();
  }
}

void block_debris_fading(block_debris* self) {
  // From an alpha of 1 the fade takes half a second.
  if (approachValue(&self->alpha, 0.0f, kFadeRate * ZS_frame_dt)) ZS_state_remove(self);
}

i32 block_debris_lookupState(u32 stateId) {
  if (stateId == block_debris_stateFading) return block_debris_slotFading;
  return ZS_state_lookup_default(stateId);
}

}  // namespace

ZS_object* block_debris_a_init(block_debris* self, const f32* position) {
  base_init(self, 0, position, 0.0f);
  world* w = world_get();
  const u32 worldIndex = w ? static_cast<u32>(w->worldIndex) : 0u;
  // Each world has its own row of 16 ids: world index 2 with a draw of 1 gives 0xA0006221. Without
  // a world, row 0 is used.
  self->model = 0xA0006200u + static_cast<u32>(ZXrandom() % 3) + worldIndex * 16u;
  aimAngles(self);
  self->position[0] += 0.5f - r();
  self->position[2] += 0.5f - r();
  self->position[1] -= r() + 0.45f;
  self->velocity[0] = 2.0f - r() * 4.0f;
  // Negative is upward. With draws of 0.5 the piece starts at -7 and gains 25 per second, so it
  // turns downward after 0.28 seconds.
  self->velocity[1] = -6.0f - 2.0f * r();
  self->velocity[2] = 2.0f - r() * 4.0f;
  self->fallAcceleration = r() * 20.0f + 15.0f;
  return self;
}

// A gentler launch than the first kind's: draws of 0.5 give -3 and a gain of 7 per second, so it
// rises for about 0.43 seconds. The model does not depend on the world.
ZS_object* block_debris_b_init(block_debris* self, const f32* position) {
  base_init(self, 0, position, 0.0f);
  self->model = 0xA0006240u + static_cast<u32>(ZXrandom() % 3);
  aimAngles(self);
  self->position[0] += 0.5f - r();
  self->position[2] += 0.5f - r();
  self->position[1] -= r() + 0.75f;
  self->velocity[0] = 2.0f - r() * 4.0f;
  self->velocity[1] = -2.0f - 2.0f * r();
  self->velocity[2] = 2.0f - r() * 4.0f;
  self->fallAcceleration = r() * 8.0f + 3.0f;
  return self;
}

#define KF_DEBRIS_SLOTS(INIT)                                         \
  {ZS_slotMain, ZS_fn<block_debris_main>()}, {ZS_slotInit, ZS_fn<INIT>()}, \
      {ZS_slotLookupState, ZS_fn<block_debris_lookupState>()},          \
      {block_debris_slotFading, ZS_fn<block_debris_fading>()}

const ZS_class& block_debris_a_class() {
  static const ZS_class cls("block_debris_a", sizeof(block_debris), 1, &base_class(),
                            {KF_DEBRIS_SLOTS(block_debris_a_init)});
  return cls;
}

const ZS_class& block_debris_b_class() {
  static const ZS_class cls("block_debris_b", sizeof(block_debris), 1, &base_class(),
                            {KF_DEBRIS_SLOTS(block_debris_b_init)});
  return cls;
}
