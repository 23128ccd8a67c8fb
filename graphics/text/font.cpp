/*
 * Measures and draws text one glyph at a time, from the cells of a font image or the frames of a
 * 3D object. load settles which kind, and the other methods branch on what it stored. layout cuts
 * a paragraph into lines and passes each to puts3d, which steps a copy of the matrix along the
 * line; without a matrix it only adds up heights. Image glyphs end in ZXfontDrawGlyph, which
 * transforms, clips and projects a quad.
 */
#include "graphics/text/font.h"

#include <cstdio>
#include <cstring>

#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "graphics/clipper.h"
#include "graphics/entries/entry_view.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/object3d.h"
#include "graphics/fast_math.h"
#include "graphics/objects/obj3_draw.h"
#include "graphics/render/render_table.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/text/code_page_850.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"

namespace {

constexpr u8 kSpace = ' ';
constexpr u8 kLineBreak = 10;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kNoFog = 0xFF000000;
constexpr u32 kClipFlags = ZXclipUv | ZXclipCodesValid;

ZXentryView fontImage(u32 id) {
  return ZXentryView::ofCached(ZXbitLoad(id, 0, static_cast<i32>(ZXbitTypeFontImage), ZXbitVersionFontImage));
}

u32 frameCount(u32 id) {
  const u8* entry = ZXbitLoad(id, 0, static_cast<i32>(ZXbitTypeObject), ZXbitVersionObject);
  return ZXobject3D(ZXentryView::ofCached(entry)).framesPerLevel();
}

f32 frameTop(u32 id, u32 frame, int axis) {
  f32 min[3] = {}, max[3] = {};
  ZXobj3GetPartBox(id, frame, min, max);
  return max[axis];
}

i32 lengthOf(const char* text, i32 length) { return length < 0 ? static_cast<i32>(std::strlen(text)) : length; }

// m := m * translation(x, y, 0), no derived data valid.
void moveBy(CMatrix& m, f32 x, f32 y) {
  const f32 v[3] = {x, y, 0.0f};
  ZXmatTranslateBy(&m, v);
}

}  // namespace

void CFont::load(u32 fontId) {
  if (fontId == 0) return;
  id = fontId;
  u32 type = 0, version = 0;
  ZXbitEntryType(fontId, 0, &type, &version);
  if (type == ZXbitTypeFontImage) {
    is2D = 1;
    unmapped = (ZXfontImage(fontImage(fontId)).formatFlags() & ZXfontFlagUnmapped) != 0;
    return;
  }
  is2D = 0;
  const u32 frames = frameCount(fontId);
  // Exactly 138 frames still make a mapped font; 139 make an unmapped one, which then has to meet
  // the larger demand below.
  unmapped = frames > ZXfontMappedGlyphs;
  // Every glyph the mapping can ask for must be a frame: 138 for a mapped
  // font, one per character code for an unmapped one.
  const u32 needed = unmapped ? ZXfontUnmappedGlyphs : ZXfontMappedGlyphs;
  if (frames < needed) {
    char problem[96];
    std::snprintf(problem, sizeof problem, "a 3D font of %u frames, %u needed", frames, needed);
    ZXbitEntryDamaged(fontId, problem);
  }
}

// In a mapped font the accepted OEM codes 32 to 168 give glyphs 0 to 136, so 'A', code 65, becomes
// 33. Glyph 137 is reached only through the test for 223, which must precede the table.
u32 CFont::mapChar(u8 c) const {
  if (unmapped) return c;
  if (c < 32) return ZXfontFallbackGlyph;
  if (c == 223) return ZXfontSharpSGlyph;
  const u8 oem = ZXansiToOem[c];
  // Codes the OEM page puts below the printable ones have no glyph either.
  return oem >= 32 && oem < 32 + ZXfontSharpSGlyph ? oem - 32u : ZXfontFallbackGlyph;
}

f32 CFont::charHeight(u8 c) const {
  if (is2D) return static_cast<f32>(ZXfontImage(fontImage(id)).cellHeight());
  return frameTop(id, mapChar(c), 1);
}

f32 CFont::advance(u8 c) const {
  if (is2D) return static_cast<f32>(ZXfontImage(fontImage(id)).glyph(mapChar(c)).advance);
  if (c == kSpace) return frameTop(id, mapChar('A'), 0) * ZXfontSpaceShare;
  return frameTop(id, mapChar(c), 0);
}

f32 CFont::lineHeight() const {
  const f32 a = charHeight('A'), y = charHeight('y');
  return a > y ? a : y;
}

f32 CFont::width(const char* text, i32 length, f32 spacing) const {
  length = lengthOf(text, length);
  if (length == 0) return 0.0f;
  f32 sum = 0.0f;
  for (i32 i = 0; i < length; ++i) sum += advance(static_cast<u8>(text[i]));
  return sum + static_cast<f32>(length - 1) * advance('A') * spacing;
}

// The gap follows the last character too, unlike in width: three characters of advance 10, with
// 'A' also 10 and spacing 0.1, return 33 here and 32 there.
f32 CFont::puts3d(const CMatrix& matrix, const char* text, f32 spacing, i32 length) const {
  length = lengthOf(text, length);
  const f32 gap = advance('A') * spacing;
  // A matrix that was never given a view (script code that draws before
  // "vecmatinit") has nothing to project with: the line is only measured.
  const bool drawing = matrix.view != nullptr;
  if (is2D && drawing) {
    ZXrenderSetSpecular(0);
    ZXrenderSetZWrite(1);
    ZXrenderSetTexAddress(1);  // clamp
    ZXrenderSetTexture(id, 0);
    ZXrenderSetZFunc(ZXcmpLessEqual);
    ZXrenderSetVertexAlpha(0);
    ZXrenderSetGouraud(0);
    if (ZXfontImage(fontImage(id)).formatFlags() & ZXfontFlagBlended) {
      // Depth writing is on, so the test drops texels with an alpha of 8 or less; otherwise a
      // glyph's nearly invisible parts would still fill the depth buffer.
      ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
      ZXrenderSetAlphaTest(ZXcmpGreater, 8);
    } else {
      ZXrenderSetBlend(ZXblendOne, ZXblendZero);
    }
    ZXsetProjection(matrix.view);
  }
  CMatrix m;
  m.assign(matrix);
  f32 x = 0.0f;
  for (i32 i = 0; i < length; ++i) {
    const u8 c = static_cast<u8>(text[i]);
    if (c != kSpace && drawing) {
      // moveBy leaves the derived data stale after each character, so it is rebuilt for each glyph
      // drawn; spaces skip the cost.
      m.ensure(ZXmatDrawingAndEye);
      // The entry is asked for again for each glyph: a load in between may have moved it.
      if (is2D) ZXfontDrawGlyph(fontImage(id), mapChar(c), &m);
      else ZXobj3Draw(id, mapChar(c), 0, &m, 1.0f);
    }
    const f32 a = advance(c) + gap;
    x += a;
    moveBy(m, a, 0.0f);
  }
  return x;
}

f32 CFont::prepare(const char* text, f32 width, u32 flags, f32 spacing, i32 length) const {
  return layout(width, nullptr, text, flags, spacing, length);
}

f32 CFont::putsPara(f32 width, const CMatrix& matrix, const char* text, u32 flags, f32 spacing, i32 length) const {
  return layout(width, &matrix, text, flags, spacing, length);
}

// Lines break at the last space that follows a non-space (or starts the
// text) before the width runs out, or at a line break or the end while width
// remains; a word longer than the width ends the paragraph.
f32 CFont::layout(f32 width, const CMatrix* matrix, const char* text, u32 flags, f32 spacing, i32 length) const {
  length = lengthOf(text, length);
  const f32 gap = advance('A') * spacing;
  const f32 lh = lineHeight();
  f32 height = 0.0f;
  // Each pass consumes text or leaves the loop: brk equals start only at a line break or a leading
  // space, and both are skipped below.
  for (i32 start = 0; start < length;) {
    f32 w = width, remaining = 0.0f;
    i32 brk = -1, i = start;
    for (; i < length && static_cast<u8>(text[i]) != kLineBreak; ++i) {
      // The test comes before the character is charged. With width 50 and 10 per character
      // including its gap, "aaaa bbb" breaks at the space with 10 remaining, while "aaaaa" leaves
      // exactly 0 and finds no break at all.
      if (w <= 0.0f) break;
      const u8 c = static_cast<u8>(text[i]);
      // Only the first space of a run is recorded, so trailing spaces do not reduce the remaining
      // width used for alignment.
      if (c == kSpace && (i == 0 || text[i - 1] != ' ')) brk = i, remaining = w;
      w -= advance(c) + gap;
    }
    if ((i == length || static_cast<u8>(text[i]) == kLineBreak) && w > 0.0f) brk = i, remaining = w;
    if (brk < 0) break;
    if (matrix) {
      CMatrix line;
      line.assign(*matrix);
      const f32 offset = flags & ZXparaRight ? remaining : flags & ZXparaCentre ? remaining / 2 : 0.0f;
      moveBy(line, offset, height);
      // brk is never below start here, so the length may be 0 but not negative, which puts3d would
      // take for a zero-ended text.
      puts3d(line, text + start, spacing, brk - start);
    }
    // Spaces go first, then at most one line break: spaces before a break add no empty line, while
    // two breaks in a row leave one.
    start = brk;
    while (start < length && text[start] == ' ') ++start;
    if (start < length && static_cast<u8>(text[start]) == kLineBreak) ++start;
    height += lh;
  }
  return height;
}

void ZXfontDrawGlyph(const ZXentryView& record, u32 glyph, ZXxformContext* ctx) {
  const ZXfontImage image(record);
  const ZXfontGlyph g = image.glyph(glyph);
  if (g.advance == 0) return;
  const f32 w = static_cast<f32>(g.advance), h = static_cast<f32>(image.cellHeight());
  const f32 corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  // Both texture axes are divided by the width (the image is square).
  const f32 texel = ZXfastRecip(static_cast<f32>(image.width()) - 1.0f);
  // In an image 256 wide a texel is 1/255, so a cell at x 51 with advance 51 spans about 0.2 to
  // 0.4.
  const f32 u0 = static_cast<f32>(g.x) * texel, u1 = (static_cast<f32>(g.x) + w) * texel;
  const f32 v0 = static_cast<f32>(g.y) * texel, v1 = (static_cast<f32>(g.y) + h) * texel;
  const f32 uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

  ZXclipVertex quad[4] = {};
  ZXpolygon polygon;
  polygon.count = 4;
  u32 shared = ZXoutPlanes;
  const f32* s = ctx->scaled;
  for (int k = 0; k < 4; ++k) {
    ZXclipVertex& v = quad[k];
    const f32 x = corners[k][0], y = corners[k][1];
    v.x = s[0] * x + s[1] * y + s[3];
    v.y = s[4] * x + s[5] * y + s[7];
    v.z = s[8] * x + s[9] * y + s[11];
    v.u = uv[k][0];
    v.v = uv[k][1];
    v.outcode = ZXclipOutcode(v.x, v.y, v.z);
    shared &= v.outcode;
    polygon.vertices[k] = &v;
  }
  // A bit survives only if all four corners lie outside the same plane. Corners outside different
  // planes may still span a visible part, so those quads go on to the clipper.
  if (shared) return;
  const ZXpolygon* clipped = ZXclipPolygon(&polygon, kClipFlags);
  if (!clipped) return;
  const ZXviewRecord& view = *ctx->view;
  ZXrenderVertex out[ZXclipPolygonMax];
  for (i32 k = 0; k < clipped->count; ++k) {
    const ZXclipVertex& v = *clipped->vertices[k];
    // With halfWidth and centreX both 320, a vertex whose x is half its z lands at 480.
    const f32 rz = 1.0f / v.z;
    out[k] = {rz * view.halfWidth * v.x + view.centreX, view.halfHeight * v.y * rz + view.centreY,
              view.depthScale * rz + view.depthBias, rz, kWhite, kNoFog, v.u, v.v};
  }
  ZXrenderDraw2D(ZXprimTriangleFan, out, clipped->count);
}
