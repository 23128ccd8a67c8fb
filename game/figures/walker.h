// walker: everything that walks the arena grid (player figures, monsters).
// It places itself at a cell centre, takes its speed from the difficulty,
// steers by a direction, keeps to the middle of its lane and follows a path
// to the nearest player figure. The physics step moves it by its velocity.
#pragma once

#include "engine/script/classes/base.h"
#include "engine/script/vectors.h"

struct walker : base {
  ZS_vector path;          // gridCell waypoints, the next one first
  f32 speed;               // units per second
  f32 pathDirection[3];    // unit direction toward the current waypoint (x, z written)
};

// Operations after those of "base".
constexpr int walker_slotHit = base_slotCount + 0;          // void (object)
constexpr int walker_slotKeepToLane = base_slotCount + 1;   // void (object)
constexpr int walker_slotUpdateSpeed = base_slotCount + 2;  // void (object)
constexpr int walker_slotSetDirection = base_slotCount + 3; // i32 (object, f32 dx, f32 dz)
constexpr int walker_slotPlanPath = base_slotCount + 4;     // i32 (object, i32 search limit)
constexpr int walker_slotFollowPath = base_slotCount + 5;   // i32 (object)
constexpr int walker_slotDying = base_slotCount + 6;        // state: the walker deletes itself
constexpr int walker_slotCount = base_slotCount + 7;

constexpr u32 walker_stateDying = 0xE747D52E;

constexpr f32 walker_radius = 0.4f;
constexpr u32 walker_lowDetailOffset = 0x30;  // added to the model id with the setting `polycount`
constexpr i32 walker_maxTargets = 10;         // player figures that planPath looks at

// init (object, parent, model, cell x, cell y).
ZS_object* walker_init(walker* self, ZS_object* parent, u32 model, i32 cellX, i32 cellY);
void walker_destroy(walker* self);
i32 walker_lookupState(u32 stateId);
void walker_keepToLane(walker* self);
// The lane keeper for any "base" object (the conveyor bomb uses it): an axis
// along which it does not move pulls it toward the middle of its lane at 2
// units per second.
void keepToLane(base* obj);
void walker_updateSpeed(walker* self);
i32 walker_setDirection(walker* self, f32 dx, f32 dz);
i32 walker_planPath(walker* self, i32 searchLimit);
i32 walker_followPath(walker* self);

const ZS_class& walker_class();
