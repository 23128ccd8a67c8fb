/*
 * Steers the view as a small state machine. The main state chooses between overview and follow;
 * the overview sets a fixed place and then idles, while follow frames the box around the targets
 * and eases angles, distance and position towards it. An impulse raises the shake, which
 * game_camera_settleShake turns into extra base distance, and only the follow state reads that
 * distance. In a game that is neither local nor single, the number of targets decides the state,
 * so they must be added before the main state runs.
 */
#include "game/arena/game_camera.h"

#include <cmath>

#include "engine/script/classes/base.h"
#include "engine/script/script_math.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

namespace {

constexpr f32 kDegToRad = 0.017453292f;  // pi / 180
constexpr f32 kStartDistance = 3.5f;
constexpr f32 kStartTilt = 65.0f;
constexpr f32 kBoxMargin = 4.0f;
constexpr f32 kOverviewTilt = 77.0f;
// The overview of a 17 or 19 arena; a 21 one is seen from the same angle,
// centred and a third further back (1.35 times the 17 view's height and
// distance from the middle), so that with eight players its far and near
// walls stay between the two rows of portraits and its side walls on the
// screen.
constexpr f32 kOverviewPosition[3] = {8.0f, -13.0f, 4.7f};
constexpr f32 kOverviewPositionWide[3] = {10.5f, -17.5f, 5.4f};
constexpr i32 kWideArena = 21;

// o := Ry(-angle y) Rx(-angle x) viewOffset, through the script's 3 x 3 matrices.
void rotatedOffset(const game_camera* self, f32* o) {
  // The tilt is applied before the turn, and the order matters. The second product reads and
  // writes o, so ZS_mat3_mul_vec3 has to cope with its output being its input.
  const f32 ax = -self->angle[0] * kDegToRad, ay = -self->angle[1] * kDegToRad;
  ZS_mat3 tilt, turn;
  ZS_mat3_set(&tilt, 1.0f, 0.0f, 0.0f, 0.0f, std::cos(ax), -std::sin(ax), 0.0f, std::sin(ax), std::cos(ax));
  ZS_mat3_set(&turn, std::cos(ay), 0.0f, std::sin(ay), 0.0f, 1.0f, 0.0f, -std::sin(ay), 0.0f, std::cos(ay));
  ZS_mat3_mul_vec3(&tilt, o, self->viewOffset);
  ZS_mat3_mul_vec3(&turn, o, o);
}

void game_camera_main(game_camera* self) {
  const world* w = world_get();
  const i32 type = w ? w->gameType : 0;
  // A local game gets the overview even with one target, and a single game follows even with none.
  // Otherwise exactly one target is needed to follow.
  const bool follow = type != world_gameLocal && (type == world_gameSingle || ZS_vec_count(self->targets) == 1);
  if (follow) {
    ZS_state_set(self, game_camera_slotFollow, game_camera_stateFollow);
  } else {
    ZS_state_set(self, game_camera_slotOverview, game_camera_stateOverview);
  }
  ZS_state_leave();
}

// Shrinking by the full count drops every target reference; the figures themselves are not deleted
// here.
void game_camera_destroy(game_camera* self) { ZS_vec_shrink(&self->targets, ZS_objrefElem.words(), ZS_vec_count(self->targets)); }

// Turns a state id into the slot of its function; ids not known here go to the default lookup.
i32 game_camera_lookupState(u32 id) {
  switch (id) {
    case ZS_mainStateId: return ZS_slotMain;
    case game_camera_stateOverview: return game_camera_slotOverview;
    case game_camera_stateFollow: return game_camera_slotFollow;
    default: return ZS_state_lookup_default(id);
  }
}

// The overview stays where it is put once the arena is there: its state
// function becomes the empty one.
void game_camera_overview(game_camera* self) {
  const world* w = world_get();
  const arena* a = w ? static_cast<const arena*>(w->arena) : nullptr;
  // Without an arena the narrower view serves for now. The state then stays active and chooses
  // again, until an arena's width is known.
  const f32* at = a && a->width >= kWideArena ? kOverviewPositionWide : kOverviewPosition;
  self->angle[0] = kOverviewTilt;
  self->angle[1] = 0.0f;
  for (int i = 0; i < 3; ++i) self->position[i] = at[i];
  if (a) self->state = ZXnop;
}

void game_camera_follow(game_camera* self) {
  const f32 dt = ZS_frame_dt;
  f32 lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool first = true;
  for (i32 i = 0; i < ZS_vec_count(self->targets); ++i) {
    const base* t = static_cast<const base*>(ZS_vec_at<ZS_objref>(self->targets, i));
    // Deleted figures are skipped. With no live target the box stays at the origin.
    if (t == nullptr) continue;
    for (int k = 0; k < 3; ++k) {
      const f32 p = t->position[k];
      // The first live target sets both corners; otherwise the origin would always be part of the
      // box.
      if (first) {
        lo[k] = hi[k] = p;
      } else if (p < lo[k]) {
        lo[k] = p;
      } else if (p > hi[k]) {
        hi[k] = p;
      }
    }
    first = false;
  }
  // The margin widens the ground plane only, not the height. A single target thus gives an 8 by 8
  // box with a diagonal of 11.31, and a spread of 3.31 below.
  lo[0] -= kBoxMargin;
  lo[2] -= kBoxMargin;
  hi[0] += kBoxMargin;
  hi[2] += kBoxMargin;
  f32 c[3], d[3];
  for (int k = 0; k < 3; ++k) {
    c[k] = (lo[k] + hi[k]) * 0.5f;
    d[k] = lo[k] - hi[k];
  }
  const f32 e = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) - 8.0f;
  self->spread = e;
  // Negative like viewOffset z from the init on. A spread of 3.31 with the base at 3.5 gives
  // -4.83.
  self->wantedDistance = -(self->baseDistance + e * 0.4f);

  // The camera looks down more steeply, up to 85 degrees, as the box grows.
  f32 tilt = kStartTilt;
  const f32 s = e - 4.0f;
  // A spread of 4 or less keeps 65 degrees; 12.5 gives s = 8.5 and 75 degrees; from 21 on the cap
  // of 4 holds it at 85.
  if (s > 0.0f) tilt = kStartTilt + 5.0f * std::fmin(s * 4.0f / 17.0f, 4.0f);
  approachValue(&self->angle[0], tilt, 10.0f * dt);
  approachValue(&self->viewOffset[2], self->wantedDistance, 2.0f * dt);

  f32 o[3];
  // This offset still uses the old turn; it yields the sideways gap that the new turn is worked
  // out from. A gap of 2 asks for -1 degree, at 10 degrees a second.
  rotatedOffset(self, o);
  const f32 dx = c[0] + o[0] - self->position[0];
  approachAngle(&self->angle[1], -0.5f * dx, std::fabs(dx) * 5.0f * dt);
  // Repeated because the turn has just changed, and the position must match the new angle.
  rotatedOffset(self, o);
  for (int k = 0; k < 3; ++k) {
    const f32 p = c[k] + o[k];
    // The step grows with the gap, so the camera slows as it arrives: a frame of 0.02 seconds
    // covers 5 percent of it.
    approachValue(&self->position[k], p, std::fabs(p - self->position[k]) * 2.5f * dt);
  }
}

}  // namespace

ZS_object* game_camera_init(game_camera* self) {
  camera_init(self);
  self->halfWidth = 1.333f;
  self->halfHeight = 1.0f;
  self->angle[0] = kStartTilt;
  self->baseDistance = kStartDistance;
  // Starts at the negated base distance, so the first follow frames ease from a valid view.
  self->viewOffset[2] = -kStartDistance;
  return self;
}

void game_camera_addTarget(game_camera* self, ZS_object* figure) {
  // Grows by one entry, then fills it. Nothing filters duplicates, and a figure added twice counts
  // as two targets in the main state.
  ZS_vec_grow(&self->targets, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->targets, ZS_vec_count(self->targets) - 1), figure);
}

void game_camera_settleShake(game_camera* self) {
  // Uses the shake before it decays in the next line. The base distance returns to 3.5 once the
  // shake has run out.
  approachValue(&self->baseDistance, kStartDistance + self->shake, 1.0f * ZS_frame_dt);
  approachValue(&self->shake, 0.0f, 1.0f * ZS_frame_dt);
}

void game_camera_impulse(game_camera* self, f32 distance) {
  self->lastImpulse = distance;
  if (distance < 10.0f) {
    const f32 s = (10.0f - distance) * 0.1f;
    // Impulses don't add up, the strongest wins: one at distance 4 sets 0.6, and a later one at 7,
    // worth 0.3, changes nothing until the shake has sunk below that.
    if (s > self->shake) self->shake = s;
  }
}

const ZS_class& game_camera_class() {
  static const ZS_class cls("game_camera", sizeof(game_camera), 1, &camera_class(),
                            {
                                {ZS_slotMain, ZS_fn<game_camera_main>()},
                                {ZS_slotInit, ZS_fn<game_camera_init>()},
                                {ZS_slotDestroy, ZS_fn<game_camera_destroy>()},
                                {ZS_slotLookupState, ZS_fn<game_camera_lookupState>()},
                                {game_camera_slotAddTarget, ZS_fn<game_camera_addTarget>()},
                                {game_camera_slotSettleShake, ZS_fn<game_camera_settleShake>()},
                                {game_camera_slotImpulse, ZS_fn<game_camera_impulse>()},
                                {game_camera_slotOverview, ZS_fn<game_camera_overview>()},
                                {game_camera_slotFollow, ZS_fn<game_camera_follow>()},
                            },
                            {ZS_pointerField(&game_camera::targets)});
  return cls;
}
