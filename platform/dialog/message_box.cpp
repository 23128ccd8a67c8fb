/*
 * Hands a message to the installed hook if there is one; otherwise converts both strings to UTF-8,
 * prints them to standard error and, where a display exists, also opens a blocking SDL box.
 */
#include "platform/dialog/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/system/text_encoding.h"
#include "platform/video/display.h"

namespace {
PLmessageBoxHook g_hook = nullptr;
}  // namespace

void PLsetMessageBoxHook(PLmessageBoxHook hook) { g_hook = hook; }

void PLmessageBox(const char* text, const char* caption, PLboxIcon icon) {
  // The hook gets the caller's pointers unconverted, null included.
  if (g_hook) {
    g_hook(text, caption, icon);
    return;
  }
  std::string utf8Text = PLcp1252ToUtf8(text ? text : "");
  std::string utf8Caption = PLcp1252ToUtf8(caption ? caption : "");
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
  if (!PLdisplayAvailable()) return;
  // PLboxIcon::none falls through to the information icon.
  Uint32 flags = icon == PLboxIcon::stop      ? SDL_MESSAGEBOX_ERROR
                 : icon == PLboxIcon::warning ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr);
}
