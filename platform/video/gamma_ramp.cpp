#include "platform/video/gamma_ramp.h"

#include "platform/video/window_sdl.h"

bool PLgammaAvailable(PLwindow* window) {
  SDL_Window* sdl = window ? PLwindowSdl(window) : nullptr;
  Uint16 r[256], g[256], b[256];
  // SDL answers a read with a linear ramp even where nothing can be set:
  // setting the ramp it reads is the test that changes nothing.
  return sdl != nullptr && SDL_GetWindowGammaRamp(sdl, r, g, b) == 0 && SDL_SetWindowGammaRamp(sdl, r, g, b) == 0;
}

bool PLgammaSetRamp(PLwindow* window, const u16* red, const u16* green, const u16* blue) {
  SDL_Window* sdl = window ? PLwindowSdl(window) : nullptr;
  return sdl != nullptr && SDL_SetWindowGammaRamp(sdl, red, green, blue) == 0;
}
