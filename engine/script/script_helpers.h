// Small engine helpers that compiled script code calls directly.
#pragma once

#include "engine/script/objects.h"

// Object 1 of the object list when it is of class "world", else null: the
// way of compiled code to all game-wide state.
ZS_object* ZXgetWorld();
// The first object of the list, from index 0, of the class or a class derived from it.
ZS_object* ZXfindObjectOfClass(u32 classId);

// a += b and a -= b for three-float vectors.
void ZXvecAdd(f32* a, const f32* b);
void ZXvecSub(f32* a, const f32* b);

// Absolute values; ZXabs of the lowest i32 answers it unchanged.
i32 ZXabs(i32 value);
f32 ZXfabs(f32 value);

// The size at which the renderers keep textures: 2 full, 1 half, 0 a
// quarter (other values are held to these). Kept here and set as the engine
// variable "render_tex_size".
void ZXsetRenderTexSize(i32 size);
i32 ZXrenderTexSize();
