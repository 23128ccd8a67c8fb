// The script natives of the 3D sprite system ("spr3..."): thin adapters over
// the queries (spr3_queries.h) and the global texture-animation slots. Those
// that take a transform context use the natives' own, whose matrix is the
// identity, so that positions are in the sprite's own space.
#pragma once

#include "base/types.h"
#include "graphics/sprites/pose_ops.h"

constexpr u32 ZXspr3NativeCount = 17;
constexpr u32 ZXspr3PicturesPerSecond = 30;  // type 12 reports duration x 30 pictures
constexpr u32 ZXspr3MaterialDataWords = 25;
constexpr u32 ZXspr3MaterialDataFound = 0x1;  // set in output word 20

// Merges the 17 natives into the native table (the sprite system's start).
void ZXspr3RegisterNatives();

i32 spr3getpics(u32 id);
u32 spr3getduration(u32 id);  // the duration float's bits
void spr3preload(u32 id);
void spr3getsize(u32 id, f32 time, f32* min, f32* max);
void spr3getboundingbox(u32 id, f32* min, f32* max);
i32 spr3doescheckexist(u32 id, f32 time, u32 checkId);
void spr3calccheck(u32 id, f32 time, i32 n, const i32* keys, f32* positions);
void spr3calccheckvar(u32 id, f32 time, i32 n, const i32* keys, f32* positions, u32 paramCount,
                      const ZXposeParam* params);
i32 spr3getmovevector(u32 id, f32 t0, f32 t1, f32 ta, f32 tb, f32* vector);
i32 spr3cdlinesprite(u32 id, f32 time, const f32* p0, const f32* p1, f32* distance);
i32 spr3cdlinespritevar(u32 id, f32 time, const f32* p0, const f32* p1, f32* distance, u32 paramCount,
                        const ZXposeParam* params);
u32 spr3cdlinespritemat(u32 id, f32 time, const f32* p0, const f32* p1);
// Slots outside 0-255 are refused with a trace line: the get answers zeros,
// the set changes nothing.
void spr3getglobaltexanim(u32 slot, u32* words5);
void spr3setglobaltexanim(u32 slot, const u32* words5);
i32 spr3getsequence(u32 id, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags);
i32 spr3countshots(u32 id, f32 t0, f32 t1);
i32 spr3getmaterialdata(u32 id, u32 materialId, u32* words25);
