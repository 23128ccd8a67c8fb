#include "platform/video/show_565.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Each 565 value in the window's format, as SDL's conversion gives it.
struct Colours {
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<u32> of;
};

// Which source column (or row) SDL's nearest-neighbour scaling takes for
// each destination one.
struct Picks {
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  int from = 0;
  int to = 0;
  std::vector<i32> source;
};

Colours g_colours;
Picks g_columns, g_rows;

// Pixels in memory for SDL to read or write.
struct Pixels {
  void* data;
  int width;
  int height;
  Uint32 format;
};

// SDL's own copy of one into the other (scaled where their sizes differ), as
// SDL copies a frame.
bool sdlCopy(const Pixels& from, const Pixels& to) {
  auto wrap = [](const Pixels& p) {
    const int bytes = SDL_BYTESPERPIXEL(p.format);
    return SDL_CreateRGBSurfaceWithFormatFrom(p.data, p.width, p.height, 8 * bytes, p.width * bytes, p.format);
  };
  SDL_Surface* source = wrap(from);
  SDL_Surface* target = wrap(to);
  bool ok = source && target;
  if (ok) {
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    ok = (from.width == to.width && from.height == to.height ? SDL_BlitSurface(source, nullptr, target, nullptr)
                                                              : SDL_BlitScaled(source, nullptr, target, nullptr)) == 0;
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
  return ok;
}

bool makeColours(Uint32 format) {
  if (g_colours.format == format) return true;
  g_colours.format = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<u16> every(65536);
  for (u32 v = 0; v < every.size(); ++v) every[v] = static_cast<u16>(v);
  g_colours.of.assign(65536, 0);
  if (!sdlCopy({every.data(), 256, 256, SDL_PIXELFORMAT_RGB565}, {g_colours.of.data(), 256, 256, format})) return false;
  g_colours.format = format;
  return true;
}

// SDL scales a line of `from` pixels numbered 0, 1, ... to `to` pixels; the
// numbers it puts there are the picks (the same for columns and rows: SDL's
// nearest-neighbour steps each direction alike).
bool makePicks(Picks& p, Uint32 format, int from, int to) {
  if (p.format == format && p.from == from && p.to == to) return true;
  p.format = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<u32> numbers(static_cast<size_t>(from));
  for (int i = 0; i < from; ++i) numbers[static_cast<size_t>(i)] = static_cast<u32>(i);
  p.source.assign(static_cast<size_t>(to), 0);
  // One to one, each pixel is its own pick.
  bool ok = from == to ? (std::copy(numbers.begin(), numbers.end(), p.source.begin()), true)
                       : sdlCopy({numbers.data(), from, 1, format}, {p.source.data(), to, 1, format});
  // The numbers are below 2^24: the format's colour bits hold them whole.
  for (i32& s : p.source) s &= 0xFFFFFF;
  for (const i32 s : p.source) ok = ok && s < from;
  if (ok) p.format = format, p.from = from, p.to = to;
  return ok;
}

}  // namespace

bool PLddShow565(const PLsurface& frame, SDL_Surface* target, const SDL_Rect& place) {
  const PLpixelFormat& f = frame.format();
  if (f.bitCount != 16 || f.redMask != 0xF800 || f.greenMask != 0x7E0 || f.blueMask != 0x1F) return false;
  if (target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) return false;
  const Uint32 format = target->format->format;
  const int width = static_cast<int>(frame.width()), height = static_cast<int>(frame.height());
  // Where the place passes the window's edges, SDL clips it; one to one,
  // SDL's conversion is one pass already and as fast: both left to SDL.
  if (place.x < 0 || place.y < 0 || place.x + place.w > target->w || place.y + place.h > target->h) return false;
  if (place.w == width && place.h == height) return false;
  if (!makeColours(format) || !makePicks(g_columns, format, width, place.w) ||
      !makePicks(g_rows, format, height, place.h))
    return false;
  const u32* colour = g_colours.of.data();
  const i32* column = g_columns.source.data();
  const u8* pixels = frame.pixelsForReading();
  u8* out = static_cast<u8*>(target->pixels) + static_cast<size_t>(place.y) * target->pitch + size_t{4} * place.x;
  const u32* previous = nullptr;
  for (int y = 0; y < place.h; ++y, out += target->pitch) {
    auto* row = reinterpret_cast<u32*>(out);
    // A source row shown twice is copied the second time.
    if (y > 0 && g_rows.source[static_cast<size_t>(y)] == g_rows.source[static_cast<size_t>(y) - 1]) {
      std::memcpy(row, previous, size_t{4} * place.w);
    } else {
      const auto* source =
          reinterpret_cast<const u16*>(pixels + static_cast<size_t>(g_rows.source[static_cast<size_t>(y)]) * frame.pitch());
      for (int x = 0; x < place.w; ++x) row[x] = colour[source[column[x]]];
    }
    previous = row;
  }
  return true;
}
