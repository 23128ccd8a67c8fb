// Lays out a font image: the texture header of one level, the cell height,
// the glyph table, then the texels.

#include "graphics/entries/font_image.h"
#include "tools/bitpack/byte_writer.h"
#include "tools/bitpack/entry_kinds.h"

namespace bitpack {

Bytes fontImageData(const FontImage& f) {
  const u32 glyphs = f.flags & ZXfontFlagUnmapped ? ZXfontUnmappedGlyphs : ZXfontMappedGlyphs;
  ByteWriter w;
  w.u16v(f.width);
  w.u16v(f.height);
  w.u16v(1);  // one level
  w.u32v(f.flags);
  w.u32v(ZXfontGlyphTableAt + ZXfontGlyphSize * glyphs);  // the texels, behind the table
  w.u8v(f.cellHeight);
  w.u8v(0);
  for (u32 g = 0; g < glyphs; ++g) {
    const Glyph none;
    const Glyph& glyph = g < f.glyphs.size() ? f.glyphs[g] : none;
    w.u32v(glyph.advance);
    w.u32v(glyph.x);
    w.u32v(glyph.y);
  }
  w.bytes(f.texels);
  return w.take();
}

}  // namespace bitpack
