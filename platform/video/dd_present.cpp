#include "platform/video/dd_present.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/video/show_565.h"
#include "platform/video/window_sdl.h"

namespace {

using PaceClock = std::chrono::steady_clock;

constexpr int kUnknownRefreshHz = 60;

enum class Pacing { byOptions, on, off };
Pacing g_pacing = Pacing::byOptions;
PaceClock::time_point g_earliestShow{};
u32 g_pacedWaits = 0;

bool pacingOn() {
  if (g_pacing != Pacing::byOptions) return g_pacing == Pacing::on;
  const char* options = std::getenv("ZXOPTIONS");
  return options == nullptr || std::strstr(options, "nopacing") == nullptr;
}

PaceClock::duration refreshPeriod(SDL_Window* window) {
  int hz = kUnknownRefreshHz;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  return std::chrono::duration_cast<PaceClock::duration>(std::chrono::duration<double>(1.0 / hz));
}

// Waits for the display's next refresh after the previous show, as a flip
// does; a show that comes late waits for nothing.
void waitForRefresh(SDL_Window* window) {
  if (!pacingOn()) return;
  PaceClock::time_point now = PaceClock::now();
  if (now < g_earliestShow) {
    ++g_pacedWaits;
    std::this_thread::sleep_until(g_earliestShow);
    now = g_earliestShow;
  }
  g_earliestShow = now + refreshPeriod(window);
}

// SDL's view of the surface's pixels (no copy); null when SDL has no such format.
SDL_Surface* wrap(const PLsurface& s) {
  void* pixels = const_cast<u8*>(s.pixelsForReading());
  const PLpixelFormat& f = s.format();
  const int w = static_cast<int>(s.width()), h = static_cast<int>(s.height());
  if (f.flags & PLpfPalette8) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 8, s.pitch(), SDL_PIXELFORMAT_INDEX8);
    if (out && s.palette()) {
      SDL_Color colours[256];
      const PLpaletteEntry* e = s.palette()->entries();
      for (int i = 0; i < 256; ++i) colours[i] = {e[i].red, e[i].green, e[i].blue, 255};
      SDL_SetPaletteColors(out->format->palette, colours, 0, 256);
    }
    return out;
  }
  return SDL_CreateRGBSurfaceFrom(pixels, w, h, static_cast<int>(f.bitCount), s.pitch(), f.redMask, f.greenMask,
                                  f.blueMask, 0);
}

// The frame in the window's format, for the scaled show (SDL scales only
// between surfaces of one format): kept from show to show while the size and
// format stay, so that a frame allocates nothing.
SDL_Surface* g_converted = nullptr;

SDL_Surface* convertedFor(SDL_Surface* source, const SDL_PixelFormat* format) {
  if (g_converted == nullptr || g_converted->w != source->w || g_converted->h != source->h ||
      g_converted->format->format != format->format) {
    SDL_FreeSurface(g_converted);
    g_converted = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, format->BitsPerPixel, format->format);
    if (g_converted == nullptr) return nullptr;
    SDL_SetSurfaceBlendMode(g_converted, SDL_BLENDMODE_NONE);
  }
  return SDL_BlitSurface(source, nullptr, g_converted, nullptr) == 0 ? g_converted : nullptr;
}

}  // namespace

PLrect PLddFitRect(u32 width, u32 height, i32 windowWidth, i32 windowHeight) {
  if (width == 0 || height == 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0};
  // The largest size of the surface's aspect that fits, centred.
  i64 w = windowWidth, h = i64{windowWidth} * height / width;
  if (h > windowHeight) h = windowHeight, w = i64{windowHeight} * width / height;
  const i32 left = static_cast<i32>((windowWidth - w) / 2), top = static_cast<i32>((windowHeight - h) / 2);
  return {left, top, left + static_cast<i32>(w), top + static_cast<i32>(h)};
}

void PLddShow(PLwindow* window, const PLsurface& surface, bool fullscreen) {
  SDL_Window* sdl = PLwindowSdl(window);
  if (sdl == nullptr) return;
  // The frame goes to the window's own framebuffer, never through a renderer
  // of SDL's that would take the window's OpenGL for itself.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(sdl);
  if (target == nullptr) return;
  SDL_Surface* source = wrap(surface);
  if (source == nullptr) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect place{0, 0, source->w, source->h};
  if (fullscreen) {
    PLrect r = PLddFitRect(surface.width(), surface.height(), target->w, target->h);
    place = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    // Black beside and above the frame; the frame covers the rest.
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, target->w, place.y},
                              {0, place.y + place.h, target->w, target->h - place.y - place.h},
                              {0, place.y, place.x, place.h},
                              {place.x + place.w, place.y, target->w - place.x - place.w, place.h}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
  }
  // A 565 frame in our own pass; others through SDL: one to one converted
  // straight into the window's pixels, scaled after a conversion.
  if (!PLddShow565(surface, target, place)) {
    if (place.w == source->w && place.h == source->h) SDL_BlitSurface(source, nullptr, target, &place);
    else if (SDL_Surface* converted = convertedFor(source, target->format)) SDL_BlitScaled(converted, nullptr, target, &place);
  }
  SDL_FreeSurface(source);
  waitForRefresh(sdl);
  SDL_UpdateWindowSurface(sdl);
}

void PLddPace(PLwindow* window) {
  if (SDL_Window* sdl = PLwindowSdl(window)) waitForRefresh(sdl);
}

void PLddSetPacing(bool on) { g_pacing = on ? Pacing::on : Pacing::off; }

void PLddPacingByOptions() { g_pacing = Pacing::byOptions; }

u32 PLddPacedWaits() { return g_pacedWaits; }
