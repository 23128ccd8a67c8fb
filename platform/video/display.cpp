/*
 * Tells from environment variables alone whether a visible display exists; no SDL call or window
 * is needed.
 */
#include "platform/video/display.h"

#include <cstdlib>
#include <cstring>

bool PLdisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}
