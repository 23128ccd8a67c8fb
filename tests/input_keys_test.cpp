// SDL scan codes become the keyboard's key codes in the key-down array.

#include "tests/input_harness.h"

namespace {

// Checks the way from SDL scan codes to the game's key codes, forward and back. Raw SDL events are
// pushed here instead of calling PLinjectKey, so that the test picks the scan code itself; the
// next frame() then fills the array that ZXinputKeys() returns. Element 0 of that array holds the
// code of a key that went down in the frame, or 0, and the element at a key's own code becomes 1.
void pushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(InputTest, TheDefaultBindingsKeysArriveAsTheirKeyCodes) {
  struct Key {
    SDL_Scancode scancode;
    u8 code;
  };
  // The game's default bindings, the editor's keys and NumLock (the statistics page).
  const Key keys[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_E, 0x12},
      {SDL_SCANCODE_RETURN, 0x1c}, {SDL_SCANCODE_A, 0x1e},      {SDL_SCANCODE_S, 0x1f},
      {SDL_SCANCODE_D, 0x20},      {SDL_SCANCODE_X, 0x2d},      {SDL_SCANCODE_C, 0x2e},
      {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_RCTRL, 0x9d},  {SDL_SCANCODE_PAUSE, 0xc5},
      {SDL_SCANCODE_UP, 0xc8},     {SDL_SCANCODE_LEFT, 0xcb},   {SDL_SCANCODE_RIGHT, 0xcd},
      {SDL_SCANCODE_DOWN, 0xd0},   {SDL_SCANCODE_INSERT, 0xd2}, {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_NUMLOCKCLEAR, 69},
  };
  start();
  frame();
  for (const Key& k : keys) {
    EXPECT_EQ(PLinputKeyFromScancode(k.scancode), k.code);
    pushKey(k.scancode, true);
    frame();
    EXPECT_EQ(ZXinputKeys()[0], k.code) << SDL_GetScancodeName(k.scancode);
    EXPECT_EQ(ZXinputKeys()[k.code], 1) << SDL_GetScancodeName(k.scancode);
    pushKey(k.scancode, true, true);  // auto-repeat is no new key-down
    pushKey(k.scancode, false);
    frame();
    EXPECT_EQ(ZXinputKeys()[0], 0) << SDL_GetScancodeName(k.scancode);
  }
}

TEST_F(InputTest, EveryMappedKeyHasItsOwnScanCode) {
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    u8 key = PLinputKeyFromScancode(s);
    if (key == 0) continue;
    // The comparison is on the key, not on s: the scan code found for a key must lead back to it,
    // whichever code the loop came from.
    EXPECT_EQ(PLinputKeyFromScancode(PLinputScancodeFromKey(key)), key) << s;
  }
  EXPECT_EQ(PLinputKeyFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  // SDL_NUM_SCANCODES is one past the last valid scan code and must map to no key.
  EXPECT_EQ(PLinputKeyFromScancode(SDL_NUM_SCANCODES), 0);
}

TEST_F(InputTest, KeysDownWithAWindowsKeyHeldGoToTheirOwnPart) {
  start();
  ZXinputDefineSignal(0, "bomb", ZXsignalPressed);
  ZXinputBind(0, keyCode(PLkeyA), ZXbindUnbound, ZXbindUnbound);
  frame();
  PLinjectKey(PLkeyLeftWindows, true);
  frame();
  // A follows a frame later, so the Windows key is already held when it arrives.
  PLinjectKey(PLkeyA, true);
  frame();
  EXPECT_EQ(ZXinputKeys()[ZXinputKeysLeftWindows + PLkeyA], 1);
  EXPECT_EQ(ZXinputKeys()[PLkeyA], 0);
  EXPECT_EQ(ZXinputKeys()[0], PLkeyA);
  // While the Windows key is down it is the only key the state holds.
  EXPECT_EQ(ZXinputKeyboardState()[PLkeyLeftWindows], PLinputPressed);
  EXPECT_EQ(ZXinputKeyboardState()[PLkeyA], 0);
}
