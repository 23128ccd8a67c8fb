#include "graphics/entries/font_image.h"

#include "graphics/entries/entry_problem.h"

namespace {

// Bytes per texel of a texture by its format flags: the texel size of its class.
u32 texelBytes(u32 flags) {
  if (flags & 0x80000) return 4;                       // A8R8G8B8
  if (flags & (0x40000 | 0x20000 | 0x10000)) return 2;  // 16-bit classes
  if (flags & 0x02) return 2;                           // palette index and alpha
  return 1;                                             // palette index
}

}  // namespace

bool ZXfontImageCheck(const ZXentryView& r, ZXentryProblem& p) {
  const ZXfontImage f(r);
  if (!r.fits(0, ZXfontGlyphTableAt)) return ZXentryFail(p, "font header cut off at %u bytes", r.size());
  if (f.levelCount() < 1) return ZXentryFail(p, "font texture without levels");
  if (!r.fits(ZXfontGlyphTableAt, u64{f.glyphCount()} * ZXfontGlyphSize))
    return ZXentryFail(p, "glyph table of %u glyphs cut off", f.glyphCount());
  const u64 texels = u64{f.width()} * f.height() * texelBytes(f.formatFlags());
  if (!r.fits(f.texelsAt(), texels)) return ZXentryFail(p, "%ux%u texels cut off", f.width(), f.height());
  return true;
}
