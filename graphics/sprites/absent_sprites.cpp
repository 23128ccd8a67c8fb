// Stand-ins for the sprite drawing and the texture animations until they are
// linked: no sprite is drawn, no texture animates, no particle shows. They are
// weak: the real definitions replace them at link time.

#include "graphics/sprites/sprite_draw.h"
#include "graphics/sprites/texture_resolve.h"

__attribute__((weak)) u32 ZXtexResolve(u32 materialTexture) { return materialTexture; }

__attribute__((weak)) void ZXtexAnimUpdate(u32) {}

__attribute__((weak)) void ZXspr3Draw(u32, f32, ZXxformContext*, const f32*, i32, const u32*, ZXspr3MarkerFn,
                                      ZXspr3PartFn, u32, f32) {}

__attribute__((weak)) void ZXdrawParticles(u32, f32, u32, u32, ZXxformContext*, i32, const void*, i32) {}
