// The window's message queue, driven by real SDL events: keys with their
// virtual-key codes and auto-repeat, characters from text input and the four
// control characters, activation only on a change, the window's close and
// Alt+F4, the quit message last.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/virtual_keys.h"
#include "platform/video/messages.h"
#include "platform/video/window_sdl.h"

namespace {

// Checks how SDL events become window messages. A test pushes events into SDL's queue, then pump()
// takes messages out and dispatches them to record(), which notes them here and hands them on to
// the default window procedure. The list is global because the window procedure is a plain
// function without access to the fixture. Some tests depend on state the window keeps between
// events, such as whether it is active, so the order of their steps matters.
std::vector<PLmessage> g_seen;

PLresult record(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam) {
  // Noted before it is passed on, so that a message the default procedure sends in response comes
  // after its cause in the list: Alt+F4 gives the key first, then the close.
  g_seen.push_back({window, message, wParam, lParam});
  return PLdefWindowProc(window, message, wParam, lParam);
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = PLwindowCreate("messages test", record);
    ASSERT_NE(window_, nullptr) << PLwindowError();
    // The events made below carry this id, which ties them to the window under test.
    id_ = SDL_GetWindowID(PLwindowSdl(window_));
    // Creating a window can queue events of its own; they are drained here so that a test sees
    // only what it pushed.
    pump();
    g_seen.clear();
  }
  void TearDown() override { PLwindowDestroy(window_); }

  // Dispatches what is queued; returns it.
  std::vector<PLmessage> pump() {
    // Each call starts empty, so the result holds only the messages since the last pump. It is
    // returned as a copy, which stays valid when a later call clears the list.
    g_seen.clear();
    PLmessage msg;
    while (PLpeekMessage(&msg)) {
      // The quit message is noted here directly, because it is not dispatched and so does not
      // reach record().
      if (msg.message == PLmsgQuit) g_seen.push_back(msg);
      else PLdispatchMessage(msg);
    }
    return g_seen;
  }

  // Scancode (the place on the keyboard) and sym (what the layout puts there) are passed
  // separately, so a test can imitate a foreign layout. Only the press is pushed, not a release.
  void key(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.windowID = id_;
    ev.key.state = SDL_PRESSED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.scancode = scancode;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  void windowEvent(SDL_WindowEventID event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = id_;
    ev.window.event = static_cast<Uint8>(event);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  PLwindow* window_ = nullptr;
  Uint32 id_ = 0;
};

}  // namespace

// The physical Z key with the sym for y gives 'Y', so letters follow the sym, while the 1 key with
// an ampersand as its sym still gives '1', so digits follow the scancode.
TEST_F(Messages, KeysGiveVirtualKeyCodes) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    PLwparam vk;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 'A'},
      {SDL_SCANCODE_Z, SDLK_y, 'Y'},  // a German layout: the letter follows the layout
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},  // a French layout: digits by position
      {SDL_SCANCODE_APOSTROPHE, 0xE4, PLvkOem7},  // the German 'ä' key
      {SDL_SCANCODE_F1, SDLK_F1, PLvkF1},
      {SDL_SCANCODE_F24, SDLK_F24, 0x87},
      {SDL_SCANCODE_UP, SDLK_UP, PLvkUp},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, PLvkNumpad0},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, PLvkNumLock},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, PLvkShift},
      {SDL_SCANCODE_LGUI, SDLK_LGUI, PLvkLeftWin},
  };
  for (const Case& c : cases) {
    key(c.scancode, c.sym);
    auto seen = pump();
    // Exactly one message: a letter key gives no character by itself, since characters come from
    // SDL's separate text input event.
    ASSERT_EQ(seen.size(), 1u) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(seen[0].message, PLmsgKeyDown);
    EXPECT_EQ(seen[0].wParam, c.vk) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(seen[0].window, window_);
  }
}

TEST_F(Messages, AutoRepeatSetsThePreviousStateBit) {
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  key(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
  auto seen = pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].lParam & PLkeyRepeat, 0);
  EXPECT_NE(seen[1].lParam & PLkeyRepeat, 0);
  EXPECT_EQ(seen[1].wParam, PLvkLeft);
  // The count stays 1 for a repeat too, because each repeat arrives as its own message; only the
  // flag tells them apart.
  EXPECT_EQ(seen[1].lParam & 0xFFFF, 1) << "repeat count";
}

TEST_F(Messages, TextInputGivesWindows1252Characters) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  ev.text.windowID = id_;
  // Six UTF-8 bytes become three messages: 'a' is one byte, C3 A4 becomes E4, and E2 82 AC becomes
  // 80, the euro sign's place in Windows-1252.
  SDL_strlcpy(ev.text.text, "a\xC3\xA4\xE2\x82\xAC", sizeof ev.text.text);  // "aä€"
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  auto seen = pump();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, PLmsgChar);
  EXPECT_EQ(seen[0].wParam, 'a');
  EXPECT_EQ(seen[1].wParam, 0xE4u);
  EXPECT_EQ(seen[2].wParam, 0x80u);
}

TEST_F(Messages, ControlKeysAlsoGiveTheirCharacters) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    PLwparam vk;
    PLwparam character;
  } cases[] = {
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, PLvkBack, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, PLvkTab, 9},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, PLvkReturn, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, PLvkReturn, 13},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, PLvkEscape, 27},
  };
  for (const Case& c : cases) {
    // Pushed as a repeat so that the flag can be checked on the character as well as on the key.
    key(c.scancode, c.sym, true);
    auto seen = pump();
    ASSERT_EQ(seen.size(), 2u) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(seen[0].message, PLmsgKeyDown);
    EXPECT_EQ(seen[0].wParam, c.vk);
    EXPECT_EQ(seen[1].message, PLmsgChar);
    EXPECT_EQ(seen[1].wParam, c.character);
    EXPECT_NE(seen[1].lParam & PLkeyRepeat, 0) << "a held key repeats its character";
  }
}

// The window counts as active while it has the focus and is not minimised, and a message goes out
// when that combination changes. Focus gained while minimised is remembered without a message, so
// the restore after it gives the activation. The later minimise and restore change the state
// without any focus event.
TEST_F(Messages, ActivationIsSentOnlyOnAChange) {
  struct Step {
    SDL_WindowEventID event;
    int activation;  // -1: no message
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, -1},  // active from the start
      {SDL_WINDOWEVENT_FOCUS_LOST, 0},
      {SDL_WINDOWEVENT_FOCUS_LOST, -1},
      {SDL_WINDOWEVENT_MINIMIZED, -1},
      {SDL_WINDOWEVENT_FOCUS_GAINED, -1},  // still minimised
      {SDL_WINDOWEVENT_RESTORED, 1},
      {SDL_WINDOWEVENT_FOCUS_GAINED, -1},
      {SDL_WINDOWEVENT_MINIMIZED, 0},
      {SDL_WINDOWEVENT_RESTORED, 1},
  };
  int i = 0;
  for (const Step& s : steps) {
    windowEvent(s.event);
    auto seen = pump();
    if (s.activation < 0) {
      EXPECT_TRUE(seen.empty()) << "step " << i;
    } else {
      ASSERT_EQ(seen.size(), 1u) << "step " << i;
      EXPECT_EQ(seen[0].message, PLmsgActivateApp);
      EXPECT_EQ(seen[0].wParam, static_cast<PLwparam>(s.activation)) << "step " << i;
    }
    ++i;
  }
}

TEST_F(Messages, WindowCloseAndAltF4GiveClose) {
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  auto seen = pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, PLmsgClose);

  // The window is still there after the close message above and goes on taking keys. The Alt
  // modifier in the event is what makes this a system key.
  key(SDL_SCANCODE_F4, SDLK_F4, false, KMOD_LALT);
  seen = pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, PLmsgSysKeyDown);
  EXPECT_EQ(seen[0].wParam, PLvkF4);
  EXPECT_EQ(seen[1].message, PLmsgClose) << "sent by the default window procedure";

  key(SDL_SCANCODE_F4, SDLK_F4);
  seen = pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, PLmsgKeyDown) << "F4 alone";
}

TEST_F(Messages, QuitComesAfterQueuedMessagesAndEndsTheWait) {
  // Quit is posted first on purpose: it has to wait until the close message posted after it has
  // been handed out.
  PLpostQuitMessage(3);
  PLpostMessage(window_, PLmsgClose, 0, 0);
  PLmessage msg;
  ASSERT_TRUE(PLgetMessage(&msg));
  EXPECT_EQ(msg.message, PLmsgClose);
  // A false result means quit, not an empty queue; the message is still filled in, and wParam
  // carries the exit code given above.
  EXPECT_FALSE(PLgetMessage(&msg));
  EXPECT_EQ(msg.message, PLmsgQuit);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PLpeekMessage(&msg)) << "handed out once";
}
