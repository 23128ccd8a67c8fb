/*
 * Draws a list of particles as textured quads that face the screen, two triangles each. Every
 * centre goes through the context's scaled matrix, is tested against the depth range and the
 * view's sides, and is then projected and cut at the edges. Render state is set once before the
 * loop, so all quads of a call share it. The quads gather in a file-wide batch that is drawn when
 * full and again at the end, so calls must not overlap.
 */
#include "graphics/sprites/particles.h"

#include "graphics/sprites/sprite_draw.h"

#include <bit>
#include <cstring>

#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "graphics/render/render_table.h"
#include "graphics/render/render_vertex.h"
#include "graphics/surfaces/texture_surface.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"

namespace {

constexpr u32 kTranslucentFormats = 0xC0002;  // texture formats with alpha

ZXrenderVertex g_batch[6 * ZXparticleBatchQuads];
u32 g_batchQuads = 0;

void flush() {
  if (g_batchQuads) ZXrenderDraw2D(ZXprimTriangleList, g_batch, static_cast<i32>(6 * g_batchQuads));
  g_batchQuads = 0;
}

// One axis of the quad on the screen: the normalised extents a < b become
// screen coordinates, cut at the view's edge (-1, +1) with the texture
// coordinates of the part that remains.
struct Span {
  f32 screen[2];
  f32 texture[2];
};
// With a = -1.5, b = 0.5, scale 320 and centre 320, the left edge is cut to screen 0 and texture
// 0.25, while the right edge stays at 480 and 1.
Span span(f32 a, f32 b, f32 scale, f32 centre) {
  Span s{{a * scale + centre, b * scale + centre}, {0.0f, 1.0f}};
  const f32 width = b - a;
  if (a < -1.0f) s.screen[0] = centre - scale, s.texture[0] = (-1.0f - a) / width;
  if (b > 1.0f) s.screen[1] = centre + scale, s.texture[1] = (1.0f - a) / width;
  return s;
}

void setState(u32 texture, u32 flags) {
  ZXtextureEntryView tex;
  const bool known = ZXreadTextureEntry(ZXbitLoad(texture, 0, ZXbitTypeTexture, ZXbitVersionTexture), &tex);
  ZXrenderSetZFunc(ZXcmpLessEqual);
  // If the texture entry cannot be read, the flags alone decide. Translucent quads still test
  // depth but do not write it, so they do not hide what is drawn later.
  if ((known && (tex.flags & kTranslucentFormats)) || (flags & ZXparticleFlagTranslucent)) {
    ZXrenderSetZWrite(0);
    ZXrenderSetBlend(ZXblendSrcAlpha, flags & ZXparticleFlagBlended ? ZXblendInvSrcAlpha : ZXblendOne);
  } else {
    ZXrenderSetZWrite(1);
    ZXrenderSetBlend(ZXblendOne, ZXblendZero);
  }
  ZXrenderSetTexture(texture, 0);
  ZXrenderSetGouraud(0);
  ZXrenderSetVertexAlpha(1);
  ZXrenderSetTransMode(2);
  ZXrenderSetAlphaTest(ZXcmpGreater, -1);
  ZXrenderSetFogMode(0);
}

}  // namespace

void ZXdrawParticles(u32 texture, f32 size, u32 colour, u32 flags, ZXxformContext* ctx, i32 count,
                     const void* records, i32 stride) {
  if (count <= 0 || stride <= 0 || !ctx->view) return;
  setState(texture, flags);
  const ZXviewRecord& view = *ctx->view;
  const f32* s = ctx->scaled;
  const u8* base = static_cast<const u8*>(records);
  for (i32 i = count - 1; i >= 0; --i) {
    ZXparticleRecord r;
    // The stride counts units of ZSword, not bytes. Copying the record out avoids any demand on
    // its alignment.
    std::memcpy(&r, base + size_t(i) * size_t(stride) * sizeof(ZSword), sizeof r);
    f32 p[3];
    for (int row = 0; row < 3; ++row)
      p[row] = s[4 * row] * r.position[0] + s[4 * row + 1] * r.position[1] + s[4 * row + 2] * r.position[2] +
               s[4 * row + 3];
    // Written as a negated range test so that a depth that is not a number is skipped too.
    if (!(p[2] >= ZXprojection.nearZ && p[2] <= ZXprojection.farZ)) continue;
    const bool colourFromRecord = colour == ZXparticleColourFromRecord;
    // When word 3 supplies the colour, the half-size moves to word 4.
    const f32 h = size >= 0.0f ? size : std::bit_cast<f32>(colourFromRecord ? r.word4 : r.word3);
    const u32 argb = colourFromRecord ? r.word3 : colour;
    const f32 hy = h * view.aspect;
    // Before the division the view's sides lie at plus and minus the depth. At depth 10 with h =
    // 1, a centre at x = 10.5 is kept because its left edge is at 9.5, but one at 11.5 is dropped.
    if (p[0] + h < -p[2] || p[0] - h > p[2] || p[1] + hy < -p[2] || p[1] - hy > p[2]) continue;

    const f32 w = 1.0f / p[2];
    const Span x = span((p[0] - h) * w, (p[0] + h) * w, view.halfWidth, view.centreX);
    const Span y = span((p[1] - hy) * w, (p[1] + hy) * w, view.halfHeight, view.centreY);
    const f32 z = view.depthScale * w + view.depthBias;
    auto corner = [&](int cx, int cy) {
      return ZXrenderVertex{x.screen[cx], y.screen[cy], z, w, argb, 0, x.texture[cx], y.texture[cy]};
    };
    ZXrenderVertex* v = g_batch + 6 * g_batchQuads;
    v[0] = corner(0, 0), v[1] = corner(1, 0), v[2] = corner(0, 1);
    v[3] = corner(1, 0), v[4] = corner(1, 1), v[5] = corner(0, 1);
    if (++g_batchQuads == ZXparticleBatchQuads) flush();
  }
  // Draws the last, partly filled batch, which would otherwise stay behind for the next call.
  flush();
}
