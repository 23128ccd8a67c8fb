#include "platform/video/directx_probe.h"

#include <SDL.h>

#include <string>

#include "platform/system/text_encoding.h"

namespace {

constexpr u32 kNone = 0;
constexpr u32 kWithoutInput = 0x200;
constexpr u32 kWithout3d = 0x600;
constexpr u32 kComplete = 0x700;

// Starts an SDL subsystem for the probe; the destructor stops it again when
// the probe started it.
class Subsystem {
 public:
  explicit Subsystem(Uint32 flag) : flag_(flag) {
    if (SDL_WasInit(flag)) {
      up_ = true;
      return;
    }
    // As the window module starts SDL: the message queue handles the signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    up_ = started_ = SDL_InitSubSystem(flag) == 0;
  }
  ~Subsystem() {
    if (started_) SDL_QuitSubSystem(flag_);
  }
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;
  bool up() const { return up_; }
  // Leaves the subsystem running after the probe.
  void keep() { started_ = false; }

 private:
  Uint32 flag_;
  bool up_ = false;
  bool started_ = false;
};

// SDL's error of the step that failed (Windows-1252, as every text inside
// the programs), kept beyond the next SDL call.
const char* sdlReason() {
  static std::string reason;
  reason = PLutf8ToCp1252(SDL_GetError());
  return reason.c_str();
}

}  // namespace

PLdirectXAnswer PLdirectXProbe() {
  Subsystem video(SDL_INIT_VIDEO);
  if (!video.up()) return {kNone, "Couldn't create DDraw\r\n", sdlReason()};
  // The video stays up for the window that follows: closing the display's
  // connection makes an X server without other clients reset, and for that
  // moment it refuses the next connection.
  video.keep();
  Subsystem events(SDL_INIT_EVENTS);
  if (!events.up()) return {kWithoutInput, "Couldn't LoadLibrary DInput\r\n", sdlReason()};
  if (SDL_GL_LoadLibrary(nullptr) != 0) return {kWithout3d, nullptr, sdlReason()};
  SDL_GL_UnloadLibrary();
  return {kComplete, nullptr, ""};
}
