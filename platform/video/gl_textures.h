// GL textures of DirectDraw texture surfaces: uploaded on first use and again
// whenever a level's memory was written, converted to 8-bit RGBA on the way
// (palettised surfaces through their palette, index 0 transparent as in the
// converted palettes of the texture classes).
#pragma once

#include "platform/video/direct_draw.h"
#include "platform/video/gl_headers.h"

// The GL texture of the surface (its mip chain as levels); 0 for null.
GLuint PLglTextureOf(PLsurface* surface);
// The number of levels of the surface's GL texture (1 without a mip chain).
u32 PLglTextureLevels(PLsurface* surface);
// Drops every GL texture; each is made again on its next use.
void PLglTexturesEvict();
// The texels of one level as RGBA bytes, top row first (also for tests).
void PLglConvertTexels(const PLsurface& level, u8* rgba);
