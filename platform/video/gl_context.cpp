#include "platform/video/gl_context.h"

#include <cstring>

#include "platform/video/dd_present.h"
#include "platform/video/gl_headers.h"
#include "platform/video/window_sdl.h"

// Builds with the leak checker: Mesa's software rasteriser leaves one block
// unreleased at exit once a program without discard has drawn; it is the
// driver's, not ours, and would fail every run of the game.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libgallium\n"; }

namespace {

enum class State { untried, ready, failed };

State g_state = State::untried;
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
std::string g_renderer;
// The last window the context could not draw into.
SDL_Window* g_refused = nullptr;

bool create() {
  if (!PLvideoInit()) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  g_window = SDL_CreateWindow("Knallfix GL", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (g_window != nullptr) g_context = SDL_GL_CreateContext(g_window);
  // Later contexts of other windows are made with SDL's defaults again.
  SDL_GL_ResetAttributes();
  if (g_context == nullptr) {
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    return false;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  g_renderer = renderer ? renderer : "";
  return true;
}

}  // namespace

bool PLglMakeCurrent() {
  if (g_state == State::untried) g_state = create() ? State::ready : State::failed;
  if (g_state != State::ready) return false;
  if (SDL_GL_GetCurrentContext() != g_context) SDL_GL_MakeCurrent(g_window, g_context);
  return true;
}

const std::string& PLglRenderer() {
  PLglMakeCurrent();
  return g_renderer;
}

bool PLglHasExtension(const char* name) {
  if (!PLglMakeCurrent()) return false;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

bool PLglShow(PLwindow* window, u32 framebuffer, u32 width, u32 height, bool fullscreen) {
  SDL_Window* sdl = PLwindowSdl(window);
  if (sdl == nullptr || sdl == g_refused || !PLwindowHasOpenGL(window) || !PLglMakeCurrent()) return false;
  // The context stays on the window from then on (its framebuffer objects
  // are drawn alike on any window): a change of window makes the driver
  // allocate the window's buffers anew.
  if (SDL_GL_GetCurrentWindow() != sdl) {
    if (SDL_GL_MakeCurrent(sdl, g_context) != 0) {
      g_refused = sdl;
      SDL_GL_MakeCurrent(g_window, g_context);
      return false;
    }
    // Flips are paced by the show, not by the swap.
    SDL_GL_SetSwapInterval(0);
  }
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(sdl, &ww, &wh);
  PLrect place = {0, 0, static_cast<i32>(width), static_cast<i32>(height)};
  if (fullscreen) place = PLddFitRect(width, height, ww, wh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, ww, wh);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // The window's row 0 is its bottom: the frame is turned over on the way.
  glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), place.left, wh - place.top,
                    place.right, wh - place.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  PLddPace(window);
  SDL_GL_SwapWindow(sdl);
  return true;
}

std::vector<u32> PLglWindowPixels(PLwindow* window, i32* width, i32* height) {
  SDL_Window* sdl = PLwindowSdl(window);
  *width = *height = 0;
  if (sdl == nullptr || g_state != State::ready || SDL_GL_GetCurrentWindow() != sdl) return {};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl, &w, &h);
  std::vector<u32> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h)), out(bottomUp.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[static_cast<size_t>(y) * w + x] = bottomUp[static_cast<size_t>(h - 1 - y) * w + x] & 0xFFFFFF;
  *width = w, *height = h;
  return out;
}
