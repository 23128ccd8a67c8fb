/*
 * Turns SDL events and close signals into Windows-style messages in one queue. Peeking takes from
 * the queue and collects new input only when it is empty; dispatching then calls the window's
 * procedure. The quit request is kept apart from the queue and is delivered after the waiting
 * messages. Apart from the atomic signal flag, the shared state has no locking, so these functions
 * belong on one thread.
 */
#include "platform/video/messages.h"

#include <csignal>

#include <atomic>
#include <deque>
#include <string>

#include "platform/input/virtual_keys.h"
#include "platform/system/text_encoding.h"
#include "platform/video/window_sdl.h"

namespace {

// Entries hold plain window pointers, so PLmessagesForget must run before a window is freed.
std::deque<PLmessage> g_queue;
bool g_quitPosted = false;
i32 g_quitCode = 0;

// Set by SIGINT and SIGTERM; the pump turns it into a close of the window.
std::atomic<bool> g_closeSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// How long a blocking wait sleeps before it looks at the signal flag again.
constexpr int kWaitSliceMs = 50;

// Only sets a lock-free flag, because little else is allowed inside a signal handler.
void onCloseSignal(int) { g_closeSignalled.store(true); }

void installCloseSignals() {
  struct sigaction action = {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  // A second signal ends the process at once, should the orderly end hang.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Drops messages for a null window, so callers can pass on a failed lookup unchecked.
void post(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam) {
  if (window) g_queue.push_back({window, message, wParam, lParam});
}

void setFocusState(PLwindow* window, bool focused, bool minimized) {
  window->focused = focused;
  window->minimized = minimized;
  bool active = focused && !minimized;
  // Only a real change is announced. Minimizing a focused window posts one message with 0; the
  // focus loss that may follow leaves active false and posts nothing.
  if (active == window->active) return;
  window->active = active;
  post(window, PLmsgActivateApp, active ? 1 : 0, 0);
}

// The character that Windows makes of a key that SDL gives no text for.
u8 controlCharOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

void translateKey(const SDL_KeyboardEvent& key) {
  PLwindow* window = PLwindowOfSdlId(key.windowID);
  u8 vk = static_cast<u8>(PLvirtualKeyOf(key.keysym.scancode, key.keysym.sym));
  if (vk == 0) return;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == PLvkMenu;
  bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  // Ctrl+Alt counts as an ordinary key press, while F10 is a system key whatever the modifiers.
  bool sysKey = (alt && !ctrl) || vk == PLvkF10;
  PLlparam lParam = 1;
  if (key.repeat) lParam |= PLkeyRepeat;
  if (alt) lParam |= PLkeyAltDown;
  post(window, sysKey ? PLmsgSysKeyDown : PLmsgKeyDown, vk, lParam);
  // Enter gives a key message and then character 13; Alt+Enter gives only the system key message.
  if (u8 c = controlCharOf(key.keysym.sym); c && !sysKey) post(window, PLmsgChar, c, lParam);
}

void translateText(const SDL_TextInputEvent& text) {
  PLwindow* window = PLwindowOfSdlId(text.windowID);
  // One message per converted byte: "é" is two bytes in UTF-8 but the single byte 0xE9 here. The
  // cast to u8 keeps a signed char from widening to a huge wParam.
  for (char c : PLutf8ToCp1252(text.text)) post(window, PLmsgChar, static_cast<u8>(c), 1);
}

void translateWindowEvent(const SDL_WindowEvent& ev) {
  PLwindow* window = PLwindowOfSdlId(ev.windowID);
  // Needed although post accepts null, since the focus cases read the window's fields.
  if (window == nullptr) return;
  switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE: post(window, PLmsgClose, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: setFocusState(window, true, window->minimized); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: setFocusState(window, false, window->minimized); break;
    case SDL_WINDOWEVENT_MINIMIZED: setFocusState(window, window->focused, true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: setFocusState(window, window->focused, false); break;
    default: break;
  }
}

void translate(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_KEYDOWN: translateKey(ev.key); break;
    case SDL_TEXTINPUT: translateText(ev.text); break;
    case SDL_WINDOWEVENT: translateWindowEvent(ev.window); break;
    case SDL_QUIT: post(PLwindowOfSdlId(0), PLmsgClose, 0, 0); break;
    default: break;
  }
}

// Moves what has arrived (signals, SDL events) into the queue.
void collect() {
  // The exchange reads and clears in one step, so a signal arriving in between isn't lost.
  if (g_closeSignalled.exchange(false)) {
    if (PLwindow* window = PLwindowOfSdlId(0)) post(window, PLmsgClose, 0, 0);
    else g_closeSignalled = true;  // kept until there is a window to close
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) translate(ev);
}

}  // namespace

void PLmessagesAttach() {
  static bool attached = false;
  if (attached) return;
  attached = true;
  installCloseSignals();
  SDL_StartTextInput();
}

// Removes only queued messages; a pending quit stays.
void PLmessagesForget(PLwindow* window) {
  for (auto it = g_queue.begin(); it != g_queue.end();) {
    if (it->window == window) it = g_queue.erase(it);
    else ++it;
  }
}

// Unlike a pure peek, this removes the message it returns.
bool PLpeekMessage(PLmessage* out) {
  if (g_queue.empty()) collect();
  if (!g_queue.empty()) {
    *out = g_queue.front();
    g_queue.pop_front();
    return true;
  }
  if (g_quitPosted) {
    // Cleared so that one request yields one quit message.
    g_quitPosted = false;
    *out = {nullptr, PLmsgQuit, static_cast<PLwparam>(g_quitCode), 0};
    return true;
  }
  return false;
}

// Blocks until there is a message. False means quit, with the exit code in out->wParam.
bool PLgetMessage(PLmessage* out) {
  while (!PLpeekMessage(out)) {
    SDL_Event ev;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
      // The wait takes the event out of SDL's queue, so it must be translated here or be lost. An
      // event that makes no message just sends the loop round again.
      if (SDL_WaitEventTimeout(&ev, kWaitSliceMs)) translate(ev);
    } else {
      SDL_Delay(kWaitSliceMs);
    }
  }
  return out->message != PLmsgQuit;
}

// May return with no message queued, on timeout or after an event that translates to nothing, so
// callers should peek afterwards.
void PLwaitForMessage(u32 timeoutMs) {
  if (!g_queue.empty() || g_quitPosted) return;
  SDL_Event ev;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_Delay(timeoutMs);
  else if (SDL_WaitEventTimeout(&ev, static_cast<int>(timeoutMs))) translate(ev);
}

PLresult PLdispatchMessage(const PLmessage& msg) {
  if (msg.window == nullptr || msg.window->proc == nullptr) return 0;
  return msg.window->proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

PLresult PLdefWindowProc(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam) {
  // Alt+F4 becomes a direct call with PLmsgClose, not a queued message. If the procedure passes
  // that back here, it gets 0, so the two don't recurse endlessly.
  if (message == PLmsgSysKeyDown && wParam == PLvkF4 && (lParam & PLkeyAltDown) && window && window->proc)
    return window->proc(window, PLmsgClose, 0, 0);
  return 0;
}

void PLpostMessage(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam) {
  post(window, message, wParam, lParam);
}

// A second call before delivery replaces the exit code.
void PLpostQuitMessage(i32 exitCode) {
  g_quitPosted = true;
  g_quitCode = exitCode;
}
