// Texture animations as the object drawing sees them: the texture to bind
// for a material's texture id (global animation slots 0x8000ssff, the local
// range of the sprite being drawn, or the id itself).
#pragma once

#include "base/types.h"

u32 ZXtexResolve(u32 materialTexture);
