// What the platform layer's own modules know of a window: its SDL window
// and its state. Only platform/ and tests include this.
#pragma once

#include <SDL.h>

#include "platform/video/window.h"

struct PLwindow {
  SDL_Window* sdl;
  u32 id;
  PLwindowProc proc;
  bool openGl;
  // The application is active while the window has the focus and is not
  // minimised; PLmsgActivateApp is sent when that changes.
  bool focused;
  bool minimized;
  bool active;
};

SDL_Window* PLwindowSdl(PLwindow* window);
// Starts SDL's video once, with the hints the game's windows need; false
// (PLwindowError tells why) when there is no video.
bool PLvideoInit();
// The window of an SDL window id; the first window for an id that is not
// one of ours (events pushed without a window); null when there is no window.
PLwindow* PLwindowOfSdlId(u32 id);

// Called by the window module when its first window is made and when a
// window goes away.
void PLmessagesAttach();
void PLmessagesForget(PLwindow* window);
