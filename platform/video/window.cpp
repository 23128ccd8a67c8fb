#include "platform/video/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video/display.h"
#include "platform/video/window_sdl.h"

namespace {

std::vector<PLwindow*> g_windows;
std::string g_error;
i32 g_cursorCount = 0;

// SDL, left to choose, takes its offscreen driver when the desktop's display
// cannot be opened (a server not yet up or refusing us): the game would then
// run unseen at full speed. Where a desktop is expected and no driver is
// asked for by name, only a desktop driver will do.
bool desktopDriverMissing() {
  if (!PLdisplayAvailable() || std::getenv("SDL_VIDEODRIVER") != nullptr) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0);
}

std::string displayName() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return x ? x : wayland ? wayland : "";
}

}  // namespace

bool PLvideoInit() {
  // The message queue turns SIGINT and SIGTERM into a close of the window
  // itself; SDL is not to install its own handlers, nor to make a quit event
  // out of the last window's close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_error = SDL_GetError();
    return false;
  }
  // Also when the DirectX probe started the video.
  if (desktopDriverMissing()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_error = "the display \"" + displayName() + "\" could not be opened";
    return false;
  }
  return true;
}

PLwindow* PLwindowCreate(const char* title, PLwindowProc proc) {
  if (!PLvideoInit()) return nullptr;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    g_error = SDL_GetError();
    return nullptr;
  }
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  bool openGl = true;
  SDL_Window* sdl = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags | SDL_WINDOW_OPENGL);
  if (sdl == nullptr) {
    // A machine without OpenGL still runs the software renderer.
    openGl = false;
    sdl = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags);
  }
  if (sdl == nullptr) {
    g_error = SDL_GetError();
    return nullptr;
  }
  auto* window = new PLwindow{sdl, SDL_GetWindowID(sdl), proc, openGl, true, false, true};
  g_windows.push_back(window);
  PLmessagesAttach();
  return window;
}

void PLwindowDestroy(PLwindow* window) {
  if (window == nullptr) return;
  PLmessagesForget(window);
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), window), g_windows.end());
  SDL_DestroyWindow(window->sdl);
  delete window;
}

const char* PLwindowError() { return g_error.c_str(); }

void PLwindowShow(PLwindow* window) {
  if (window) SDL_ShowWindow(window->sdl);
}
void PLwindowHide(PLwindow* window) {
  if (window) SDL_HideWindow(window->sdl);
}
void PLwindowMinimize(PLwindow* window) {
  if (window) SDL_MinimizeWindow(window->sdl);
}

bool PLwindowVisible(const PLwindow* window) {
  return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool PLwindowHasOpenGL(const PLwindow* window) { return window && window->openGl; }

void PLwindowSize(const PLwindow* window, i32* width, i32* height) {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window->sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

i32 PLcursorShow(bool show) {
  g_cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_cursorCount;
}

SDL_Window* PLwindowSdl(PLwindow* window) { return window ? window->sdl : nullptr; }

PLwindow* PLwindowOfSdlId(u32 id) {
  for (PLwindow* w : g_windows)
    if (w->id == id) return w;
  return g_windows.empty() ? nullptr : g_windows.front();
}
