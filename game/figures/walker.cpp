/*
 * Steers a grid walker by writing its velocity and heading; other code turns the velocity into
 * movement. planPath stores a list of cells leading to a player figure, and followPath, called
 * after it, consumes that list from the front and hands a unit direction to setDirection through
 * the class table, so a derived class can replace the steering. setDirection scales the direction
 * by the arena's monster timers and by the speed that updateSpeed derives from the settings.
 */
#include "game/figures/walker.h"

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/script/script_math.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "game/arena/arena.h"
#include "game/figures/path_search.h"
#include "game/figures/player_figure.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kStopBelow = 0.1f;       // |dx| and |dz| at most this: the walker stands
constexpr f32 kLaneStill = 0.01f;      // a velocity below this counts as not moving on the axis
constexpr f32 kLaneRate = 2.0f;        // units per second toward the lane's middle
constexpr f32 kWaypointReached = 0.1f;

void walker_main(walker*) {}

// What the walker reads of the settings and the arena.
i32 gameSettingPower() {
  settings* s = settings_get();
  // Without settings the power is 5, which updateSpeed turns into a speed of 5 * 0.1 + 0.5 = 1.0.
  return s ? s->game_power : 5;
}
i32 gameSettingPolycount() {
  settings* s = settings_get();
  return s ? s->polycount : 0;
}
arena* currentArena() {
  world* w = world_get();
  return w ? static_cast<arena*>(w->arena) : nullptr;
}
// With no arena the timer counts as stopped, so the walker keeps its plain speed.
bool arenaTimerRuns(int slot) {
  arena* a = currentArena();
  return a && ZS_slotAs<i32(ZS_object*)>(a, slot)(a) != 0;
}

}  // namespace

// Cell indices become cell centres, so cell (3, 4) gives x 3.5 and z 4.5; the height is not
// written here. The speed is set through the class table, so a derived class's own updateSpeed
// runs already during init.
ZS_object* walker_init(walker* self, ZS_object* parent, u32 model, i32 cellX, i32 cellY) {
  base_init(self, model, self->position, walker_radius);
  if (gameSettingPolycount() != 0) self->model += walker_lowDetailOffset;
  ZS_objref_assign(&self->parent, parent);
  self->position[0] = static_cast<f32>(cellX) + 0.5f;
  self->position[2] = static_cast<f32>(cellY) + 0.5f;
  self->flags |= followGround;
  ZS_slotAs<void(ZS_object*)>(self, walker_slotUpdateSpeed)(self);
  return self;
}

void walker_destroy(walker* self) {
  // Erases the full count of waypoints while the walker's own fields are still valid, before the
  // base part is torn down.
  ZS_vec_shrink(&self->path, gridCellElem.words(), ZS_vec_count(self->path));
  base_destroy(self);
}

// Maps the one state a walker adds; every other id goes to the shared lookup.
i32 walker_lookupState(u32 stateId) {
  if (stateId == walker_stateDying) return walker_slotDying;
  return ZS_state_lookup_default(stateId);
}

namespace {
// A hit only switches the state; the removal happens when the dying slot runs.
void walker_hit(walker* self) { ZS_state_set_by_id(self, walker_lookupState, walker_stateDying); }
}  // namespace

// A walker moving along x has no z velocity, so only z is corrected: at z 4.7 the target is
// trunc(4.7) + 0.5 = 4.5. One that stands still is pulled on both axes, toward the centre of its
// cell. The step grows with the frame time, 0.04 units for a 0.02 s frame, which keeps the rate
// independent of the frame rate.
void keepToLane(base* obj) {
  const f32 step = kLaneRate * ZS_frame_dt;
  if (std::fabs(obj->velocity[0]) < kLaneStill)
    approachValue(&obj->position[0], std::trunc(obj->position[0]) + 0.5f, step);
  if (std::fabs(obj->velocity[2]) < kLaneStill)
    approachValue(&obj->position[2], std::trunc(obj->position[2]) + 0.5f, step);
}

void walker_keepToLane(walker* self) { keepToLane(self); }

void walker_updateSpeed(walker* self) {
  self->speed = static_cast<f32>(gameSettingPower()) * 0.1f + 0.5f;
}

// Returns 0 when the walker is told to stand and 1 when it moves. Standing leaves the heading
// alone, so the figure keeps facing the way it last went.
i32 walker_setDirection(walker* self, f32 dx, f32 dz) {
  if (std::fabs(dx) <= kStopBelow && std::fabs(dz) <= kStopBelow) {
    self->velocity[0] = 0.0f;
    self->velocity[2] = 0.0f;
    return 0;
  }
  self->velocity[0] = dx;
  self->velocity[2] = dz;
  // Turns an angle measured from the x axis into a heading measured from z: moving along +x gives
  // 90 and along +z gives 0, as g_aheadDirection expects.
  self->angle[1] = 90.0f - ZS_vector_angle(dx, dz) * ZS_radiansToDegrees;
  // The two timers are tested separately, so when both run their factors 2 and 0.5 cancel out.
  if (arenaTimerRuns(arena_slotFastMonstersActive)) {
    self->velocity[0] *= 2.0f;
    self->velocity[2] *= 2.0f;
  }
  if (arenaTimerRuns(arena_slotSlowMonstersActive)) {
    self->velocity[0] *= 0.5f;
    self->velocity[2] *= 0.5f;
  }
  self->velocity[0] *= self->speed;
  self->velocity[2] *= self->speed;
  return 1;
}

// Returns 1 when the search gives a non-negative result. With no player figure it returns before
// touching the old path, so the walker can go on following it; past that point the old path is
// gone even if the search fails.
i32 walker_planPath(walker* self, i32 searchLimit) {
  gridCell targets[walker_maxTargets];
  i32 count = 0;
  const u32 figureClass = player_figure_class().id();
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    const ZS_object* obj = ZS_obj_by_index(i);
    if (obj == nullptr || !ZS_obj_isa(obj, figureClass)) continue;
    const base* figure = static_cast<const base*>(obj);
    // The index is checked before the write because the target array has a fixed size.
    ZS_index_check(count, walker_maxTargets);
    targets[count++] = {ZXtruncToI32(figure->position[0]), ZXtruncToI32(figure->position[2])};
  }
  if (count == 0) return 0;
  ZS_vec_shrink(&self->path, gridCellElem.words(), ZS_vec_count(self->path));
  const arena* a = currentArena();
  if (a == nullptr) return 0;
  const i32 reached = findPath(a, ZXtruncToI32(self->position[0]), ZXtruncToI32(self->position[2]), count,
                               targets, 1, searchLimit, &self->path);
  return reached >= 0 ? 1 : 0;
}

// Returns 1 once the path is used up and the walker has been stopped, and 0 while waypoints
// remain. At most one waypoint is dropped per call.
i32 walker_followPath(walker* self) {
  auto stop = [self] {
    self->velocity[0] = 0.0f;
    self->velocity[2] = 0.0f;
    return 1;
  };
  if (ZS_vec_count(self->path) == 0) return stop();
  auto offsetTo = [self](f32* ox, f32* oz) {
    const gridCell& next = ZS_vec_at<gridCell>(self->path, 0);
    *ox = static_cast<f32>(next.x) + 0.5f - self->position[0];
    *oz = static_cast<f32>(next.y) + 0.5f - self->position[2];
  };
  f32 ox = 0.0f, oz = 0.0f;
  offsetTo(&ox, &oz);
  if (std::fabs(ox) < kWaypointReached && std::fabs(oz) < kWaypointReached) {
    ZS_vec_erase(&self->path, gridCellElem.words(), 0);
    if (ZS_vec_count(self->path) == 0) return stop();
    // The offset has to be taken again, since the front of the path is now a different cell.
    offsetTo(&ox, &oz);
  }
  const f32 lengthSquared = ox * ox + oz * oz;
  // Guards the division below. A walker closer than 0.001 to its new waypoint keeps its velocity
  // for this call, and the next call drops that waypoint if it is still in reach.
  if (lengthSquared <= 0.000001f) return 0;
  const f32 length = std::sqrt(lengthSquared);
  ox /= length;
  oz /= length;
  // From (3.5, 4.5) to cell (5, 4) the offset (2, 0) becomes (1, 0). A unit vector has a component
  // of at least 0.7, so walker_setDirection never takes it for a stop.
  ZS_slotAs<i32(ZS_object*, f32, f32)>(self, walker_slotSetDirection)(self, ox, oz);
  self->pathDirection[0] = ox;
  self->pathDirection[2] = oz;
  return 0;
}

const ZS_class& walker_class() {
  static const ZS_class cls("walker", sizeof(walker), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<walker_main>()},
                                {ZS_slotInit, ZS_fn<walker_init>()},
                                {ZS_slotDestroy, ZS_fn<walker_destroy>()},
                                {ZS_slotLookupState, ZS_fn<walker_lookupState>()},
                                {walker_slotHit, ZS_fn<walker_hit>()},
                                {walker_slotKeepToLane, ZS_fn<walker_keepToLane>()},
                                {walker_slotUpdateSpeed, ZS_fn<walker_updateSpeed>()},
                                {walker_slotSetDirection, ZS_fn<walker_setDirection>()},
                                {walker_slotPlanPath, ZS_fn<walker_planPath>()},
                                {walker_slotFollowPath, ZS_fn<walker_followPath>()},
                                {walker_slotDying, ZS_fn<ZS_state_remove>()},
                            },
                            {ZS_pointerField(&walker::path)});
  return cls;
}
