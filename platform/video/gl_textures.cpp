/*
 * Keeps one GL texture per surface in a map keyed by the surface's address. PLglTextureOf compares
 * the generations of the mip chain with those stored at the last upload, and uploads the whole
 * chain again when they differ. The map also serves as the surfaces' backing, which is how an
 * entry goes away with its surface. These calls need the GL context current.
 */
#include "platform/video/gl_textures.h"

#include <unordered_map>
#include <vector>

#include "platform/video/pixel_formats.h"

namespace {

struct Texture {
  GLuint name = 0;
  u32 levels = 0;
  u64 generations = 0;  // the levels' generations summed: a change means new texels
};

// Multiplying by 31 makes the order count: generations 2 then 1 give 63, but 1 then 2 give 33. The
// extra reference on the head balances the release that the loop does for each level.
u64 generationsOf(PLsurface* head) {
  u64 sum = 0;
  PLsurface* level = head;
  level->addRef();
  while (level) {
    sum = sum * 31 + level->generation();
    PLsurface* next = nullptr;
    level->getAttachedSurface(PLcapsTexture | PLcapsMipMap, &next);
    level->release();
    level = next;
  }
  return sum;
}

class Textures final : public PLsurfaceBacking {
 public:
  std::unordered_map<PLsurface*, Texture> map;

  void pull(PLsurface&) override {}
  void pushed(PLsurface&) override {}
  void replaced(PLsurface&) override {}
  // Without this, a new surface allocated at the same address would find the old texture.
  void gone(PLsurface& surface) override {
    auto it = map.find(&surface);
    if (it == map.end()) return;
    glDeleteTextures(1, &it->second.name);
    map.erase(it);
  }

  // Leaves the texture bound to GL_TEXTURE_2D on the active unit.
  void upload(PLsurface* head, Texture& t) {
    if (t.name == 0) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<u8> rgba;
    u32 level = 0;
    PLsurface* s = head;
    s->addRef();
    while (s) {
      rgba.resize(size_t{s->width()} * s->height() * 4);
      PLglConvertTexels(*s, rgba.data());
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(s->width()),
                   static_cast<GLsizei>(s->height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      ++level;
      PLsurface* next = nullptr;
      s->getAttachedSurface(PLcapsTexture | PLcapsMipMap, &next);
      s->release();
      s = next;
    }
    t.levels = level;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is 1000, which would leave a short chain incomplete under mipmap
    // filtering. A single level gives 0 here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(level - 1));
    t.generations = generationsOf(head);
  }
};

Textures& textures() {
  static Textures* t = new Textures;  // lives as long as the GL context
  return *t;
}

}  // namespace

void PLglConvertTexels(const PLsurface& level, u8* rgba) {
  const PLpixelFormat& f = level.format();
  const bool palettised = (f.flags & PLpfPalette8) != 0;
  const PLpaletteEntry* palette = level.palette() ? level.palette()->entries() : nullptr;
  static const PLpaletteEntry kGrey[256] = {};
  PLpixelConverter convert(f, PLformatArgb32(), palette ? palette : kGrey);
  const u32 bytes = PLbytesPerPixel(f);
  for (u32 y = 0; y < level.height(); ++y) {
    const u8* row = level.pixelsForReading() + static_cast<size_t>(y) * level.pitch();
    for (u32 x = 0; x < level.width(); ++x, rgba += 4) {
      const u32 v = PLreadPixel(row + static_cast<size_t>(x) * bytes, bytes);
      if (palettised && v == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        continue;
      }
      // A format that can't be converted comes out opaque white. Otherwise 0x80FF4020 is stored as
      // the bytes FF, 40, 20, 80, alpha last.
      const u32 argb = convert.possible() ? convert.convert(v) : 0xFFFFFFFF;
      rgba[0] = static_cast<u8>(argb >> 16);
      rgba[1] = static_cast<u8>(argb >> 8);
      rgba[2] = static_cast<u8>(argb);
      rgba[3] = static_cast<u8>(argb >> 24);
    }
  }
}

GLuint PLglTextureOf(PLsurface* surface) {
  if (surface == nullptr) return 0;
  Textures& all = textures();
  // A first use inserts an entry with name 0, which forces the upload below.
  Texture& t = all.map[surface];
  if (surface->backing() == nullptr) surface->setBacking(&all);
  if (t.name == 0 || t.generations != generationsOf(surface)) all.upload(surface, t);
  return t.name;
}

// Reports the last upload and makes none itself, so call PLglTextureOf first; an unknown surface
// gives 1.
u32 PLglTextureLevels(PLsurface* surface) {
  auto it = textures().map.find(surface);
  return it == textures().map.end() ? 1 : it->second.levels;
}

void PLglTexturesEvict() {
  Textures& all = textures();
  for (auto& [surface, t] : all.map) {
    glDeleteTextures(1, &t.name);
    // With the backing cleared, the next PLglTextureOf registers the surface again.
    surface->setBacking(nullptr);
  }
  all.map.clear();
}
