// A small scene for physics tests: an arena made from rows of characters,
// attached to the "world" (object 1), and movers whose touch operation logs
// its calls and does what its plan says.
#pragma once

#include <initializer_list>
#include <ostream>
#include <vector>

#include "engine/script/classes/arena_base.h"
#include "engine/script/classes/base.h"

enum class TouchPlan : i32 {
  none,
  deleteSelf,   // the touch deletes its own object and leaves
  deleteOther,  // the touch deletes the object it was told of
  deleteThird,  // the touch deletes g_thirdObject
  leave,        // the touch leaves its state at once
};

struct mover : base {
  i32 tag;         // names the mover in g_touches
  TouchPlan plan;  // what its touch does
};

struct TouchCall {
  i32 self;
  i32 other;
  bool operator==(const TouchCall&) const = default;
};
inline void PrintTo(const TouchCall& c, std::ostream* os) { *os << c.self << " told of " << c.other; }
extern std::vector<TouchCall> g_touches;  // every touch of a mover, in order
extern ZS_object* g_thirdObject;

// Creates object 0 and the world as object 1 (the physics step's world).
void physicsSceneBegin();
// Deletes every object and empties the log.
void physicsSceneEnd();

// An arena of the rows' size attached to object 1; row z, character x:
// '.' floor, '#' wall block, 'o' level object, 'b' settled bomb, 'B' the bomb
// bit on a free cell, '^' 'v' '>' '<' ramps.
arena_base* physicsArena(std::initializer_list<const char*> rowsByZ);

// A mover with a model, at height 0, tagged with the next number from 1.
mover* physicsMover(f32 x, f32 z, f32 radius, f32 vx = 0.0f, f32 vz = 0.0f, u32 flags = 0);
