// Questions to sprite and object entries that need no drawing: boxes,
// markers and check points, animation events, sequences, shots, the
// sprite's own movement, materials, and lines against collision spheres and
// meshes.
//
// Every query loads its entry by id. Types a query does not handle give its
// empty result. Times are wrapped into the entry's duration as the drawing
// wraps them (sprite_timeline.h), so a duration of 0 does not wrap.
#pragma once

#include "base/types.h"
#include "graphics/entries/sprite_motion.h"
#include "graphics/matrix.h"
#include "graphics/sprites/pose_ops.h"
#include "graphics/sprites/sprite_draw.h"

// An event of a sprite's time line (graphics/entries/sprite_motion.h) as the
// physics step plays it.
static_assert(sizeof(animationEvent) == 16, "an animation event is 16 bytes");
constexpr u32 animationEventNoSound = ZXeventSilent;

// Marker keys: (kind - 1) x 256 + id; check points are keys 0-255.
constexpr i32 ZXmarkerKeySpan = 256;

// Boxes. Types 7 and 12: the sprite's box; other types leave the outputs.
void ZXspr3GetSize(u32 entryId, f32 time, f32* min, f32* max);
// The box "spr3getboundingbox" answers: types 7 and 12 their box, type 9 the
// range that the vertex codes of level 0, frame 0 can reach (for float
// vertices, the offset alone); other types leave the outputs.
void ZXspr3GetBoundingBox(u32 entryId, f32* min, f32* max);
// The box of a frame's vertex block in detail level 0.
void ZXobj3GetPartBox(u32 objectId, u32 frame, f32* min, f32* max);

// Check points and markers. Positions are the markers' translations through
// the root context (the natives give the identity: the sprite's own space).
bool ZXspr3CheckExists(u32 entryId, f32 time, u32 checkId);
void ZXspr3CalcCheck(u32 entryId, f32 time, const ZXxformContext& root, i32 n, const i32* keys, f32* positions,
                     u32 paramCount, const ZXposeParam* params);

// The entry's animation events whose time t satisfies t0 <= t < t1, in
// timeline order, at most maximum of them; none when t0 >= t1. Returns the
// number copied.
i32 ZXspr3GetAnimEvents(u32 entryId, f32 t0, f32 t1, animationEvent* events, i32 maximum);
// The first sequence record with the id in the entry's motion data: its
// first frame, last frame and flags (bit 0: the sequence loops). False when
// the entry has no such sequence.
bool ZXspr3GetSequence(u32 entryId, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags);
// The shot times in [t0, t1).
i32 ZXspr3CountShots(u32 entryId, f32 t0, f32 t1);
// How far the sprite's move marker travels from t0 to t1 within the range
// [ta, tb], across its end when t1 < t0. False (and the zero vector) when a
// time lies outside the range or a position was not found.
bool ZXspr3GetMoveVector(u32 entryId, f32 t0, f32 t1, f32 ta, f32 tb, f32* vector);
// Words 0-20 of the first material with the id among the entry's objects
// (type 7: its object table; type 12: its object layers; else the entry itself).
bool ZXspr3GetMaterialData(u32 entryId, u32 materialId, u32* words21);

// Lines. The marker callback (ZXspr3MarkerFn, sprite_draw.h) hears of
// first-callback markers on the way.
// The id of the first collision sphere that the line through p0 and p1
// meets, part by part, or -1; `distance` gets how far along the line from p0
// the point nearest the sphere's centre lies.
i32 ZXspr3LineCollideAny(u32 entryId, f32 time, const ZXxformContext& root, const f32* p0, const f32* p1,
                         u32 paramCount, const ZXposeParam* params, ZXspr3MarkerFn callback, f32* distance);
// The material id of the first triangle that the line meets, or 0.
u32 ZXspr3LineCollideMat(u32 entryId, f32 time, const ZXxformContext& root, const f32* p0, const f32* p1,
                         u32 paramCount, const ZXposeParam* params);
// The same against one object, in its own space.
i32 ZXcollideSpheres(u32 objectId, const f32* p0, const f32* p1, f32* distance);
u32 ZXcollideMesh(u32 objectId, const f32* p0, const f32* p1);
// The point of the line p + t d nearest q, its t, and its distance to q.
f32 ZXclosestPointOnLine(const f32* p, const f32* d, const f32* q, f32* closest, f32* t);
