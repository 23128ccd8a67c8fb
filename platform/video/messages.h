// The message queue of the game's windows, with the semantics of a Windows
// message loop: window events of SDL become queued messages that a pump
// removes one by one and dispatches to the window's procedure.
//
// Messages: PLmsgClose when the window manager closes the window, on Alt+F4
// (through PLdefWindowProc), on SIGINT and SIGTERM, and on SDL's quit event;
// PLmsgActivateApp (wParam 1 active, 0 inactive) when focus or minimising
// change whether the application is active, only on a change; PLmsgKeyDown
// (PLmsgSysKeyDown while Alt is held, and for F10) with the virtual-key code
// in wParam and PLkeyRepeat set in lParam for auto-repeat; PLmsgChar with a
// Windows-1252 character from text input, and 8, 9, 13 and 27 for Backspace,
// Tab, Enter and Escape. PLmsgQuit (posted by PLpostQuitMessage) is handed
// out once the queue is otherwise empty.
//
// The pump takes every SDL event from SDL's queue; other modules that need
// SDL events observe them with SDL_AddEventWatch.
#pragma once

#include "platform/video/window.h"

constexpr u32 PLmsgClose = 0x0010;
constexpr u32 PLmsgQuit = 0x0012;
constexpr u32 PLmsgActivateApp = 0x001C;
constexpr u32 PLmsgKeyDown = 0x0100;
constexpr u32 PLmsgChar = 0x0102;
constexpr u32 PLmsgSysKeyDown = 0x0104;

// lParam bits of key and character messages (the repeat count, bits 0-15, is 1).
constexpr PLlparam PLkeyAltDown = PLlparam{1} << 29;
constexpr PLlparam PLkeyRepeat = PLlparam{1} << 30;  // the key was already down

struct PLmessage {
  PLwindow* window;  // null for PLmsgQuit
  u32 message;
  PLwparam wParam;
  PLlparam lParam;
};

// Removes the next message; false when there is none.
bool PLpeekMessage(PLmessage* out);
// Blocks until there is a message and removes exactly that one; false when
// it is PLmsgQuit.
bool PLgetMessage(PLmessage* out);
// Waits until a message is queued or the time is up; removes none.
void PLwaitForMessage(u32 timeoutMs);
// Hands the message to its window's procedure and returns its result.
PLresult PLdispatchMessage(const PLmessage& msg);
// What a window procedure does with a message it does not handle itself:
// Alt+F4 (PLmsgSysKeyDown of F4 with Alt held) sends PLmsgClose to the
// window; everything else is ignored.
PLresult PLdefWindowProc(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam);
void PLpostMessage(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam);
void PLpostQuitMessage(i32 exitCode);
