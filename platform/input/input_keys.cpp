// SDL scan codes to the keyboard's key codes.

#include "platform/input/input_keys.h"

#include <SDL.h>

#include <array>

namespace {

// Translates SDL scan codes into key codes and back, with one table as the source for both
// directions. The first lookup spreads the table into two arrays, and from then on each lookup is
// a single index. The event watch goes from scan code to key; the keyboard builder and PLinjectKey
// go the other way. In both directions 0 means that there is no counterpart. A new key takes one
// more row, whose place matters only if its key code is already in the table.
struct KeyMapping {
  // The physical key, whatever the keyboard layout; keyName works out the label from it.
  SDL_Scancode scancode;
  // Also the offset of the key's byte in the keyboard state, so changing one would move stored
  // bindings.
  u8 key;
};

// Where two scan codes give the same key, the first one is the key's own
// (used to name and to produce the key).
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, PLkeyEscape},
    {SDL_SCANCODE_1, PLkey1},
    {SDL_SCANCODE_2, PLkey2},
    {SDL_SCANCODE_3, PLkey3},
    {SDL_SCANCODE_4, PLkey4},
    {SDL_SCANCODE_5, PLkey5},
    {SDL_SCANCODE_6, PLkey6},
    {SDL_SCANCODE_7, PLkey7},
    {SDL_SCANCODE_8, PLkey8},
    {SDL_SCANCODE_9, PLkey9},
    {SDL_SCANCODE_0, PLkey0},
    {SDL_SCANCODE_MINUS, PLkeyMinus},
    {SDL_SCANCODE_EQUALS, PLkeyEquals},
    {SDL_SCANCODE_BACKSPACE, PLkeyBackspace},
    {SDL_SCANCODE_TAB, PLkeyTab},
    {SDL_SCANCODE_Q, PLkeyQ},
    {SDL_SCANCODE_W, PLkeyW},
    {SDL_SCANCODE_E, PLkeyE},
    {SDL_SCANCODE_R, PLkeyR},
    {SDL_SCANCODE_T, PLkeyT},
    {SDL_SCANCODE_Y, PLkeyY},
    {SDL_SCANCODE_U, PLkeyU},
    {SDL_SCANCODE_I, PLkeyI},
    {SDL_SCANCODE_O, PLkeyO},
    {SDL_SCANCODE_P, PLkeyP},
    {SDL_SCANCODE_LEFTBRACKET, PLkeyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PLkeyRightBracket},
    {SDL_SCANCODE_RETURN, PLkeyReturn},
    {SDL_SCANCODE_LCTRL, PLkeyLeftControl},
    {SDL_SCANCODE_A, PLkeyA},
    {SDL_SCANCODE_S, PLkeyS},
    {SDL_SCANCODE_D, PLkeyD},
    {SDL_SCANCODE_F, PLkeyF},
    {SDL_SCANCODE_G, PLkeyG},
    {SDL_SCANCODE_H, PLkeyH},
    {SDL_SCANCODE_J, PLkeyJ},
    {SDL_SCANCODE_K, PLkeyK},
    {SDL_SCANCODE_L, PLkeyL},
    {SDL_SCANCODE_SEMICOLON, PLkeySemicolon},
    {SDL_SCANCODE_APOSTROPHE, PLkeyApostrophe},
    {SDL_SCANCODE_GRAVE, PLkeyGrave},
    {SDL_SCANCODE_LSHIFT, PLkeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, PLkeyBackslash},
    {SDL_SCANCODE_NONUSHASH, PLkeyBackslash},  // same place on ISO keyboards
    {SDL_SCANCODE_Z, PLkeyZ},
    {SDL_SCANCODE_X, PLkeyX},
    {SDL_SCANCODE_C, PLkeyC},
    {SDL_SCANCODE_V, PLkeyV},
    {SDL_SCANCODE_B, PLkeyB},
    {SDL_SCANCODE_N, PLkeyN},
    {SDL_SCANCODE_M, PLkeyM},
    {SDL_SCANCODE_COMMA, PLkeyComma},
    {SDL_SCANCODE_PERIOD, PLkeyPeriod},
    {SDL_SCANCODE_SLASH, PLkeySlash},
    {SDL_SCANCODE_RSHIFT, PLkeyRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, PLkeyKeypadMultiply},
    {SDL_SCANCODE_LALT, PLkeyLeftAlt},
    {SDL_SCANCODE_SPACE, PLkeySpace},
    {SDL_SCANCODE_CAPSLOCK, PLkeyCapsLock},
    {SDL_SCANCODE_F1, PLkeyF1},
    {SDL_SCANCODE_F2, PLkeyF2},
    {SDL_SCANCODE_F3, PLkeyF3},
    {SDL_SCANCODE_F4, PLkeyF4},
    {SDL_SCANCODE_F5, PLkeyF5},
    {SDL_SCANCODE_F6, PLkeyF6},
    {SDL_SCANCODE_F7, PLkeyF7},
    {SDL_SCANCODE_F8, PLkeyF8},
    {SDL_SCANCODE_F9, PLkeyF9},
    {SDL_SCANCODE_F10, PLkeyF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, PLkeyNumLock},
    {SDL_SCANCODE_SCROLLLOCK, PLkeyScrollLock},
    {SDL_SCANCODE_KP_7, PLkeyKeypad7},
    {SDL_SCANCODE_KP_8, PLkeyKeypad8},
    {SDL_SCANCODE_KP_9, PLkeyKeypad9},
    {SDL_SCANCODE_KP_MINUS, PLkeyKeypadMinus},
    {SDL_SCANCODE_KP_4, PLkeyKeypad4},
    {SDL_SCANCODE_KP_5, PLkeyKeypad5},
    {SDL_SCANCODE_KP_6, PLkeyKeypad6},
    {SDL_SCANCODE_KP_PLUS, PLkeyKeypadPlus},
    {SDL_SCANCODE_KP_1, PLkeyKeypad1},
    {SDL_SCANCODE_KP_2, PLkeyKeypad2},
    {SDL_SCANCODE_KP_3, PLkeyKeypad3},
    {SDL_SCANCODE_KP_0, PLkeyKeypad0},
    {SDL_SCANCODE_KP_PERIOD, PLkeyKeypadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, PLkeyNonUsBackslash},
    {SDL_SCANCODE_F11, PLkeyF11},
    {SDL_SCANCODE_F12, PLkeyF12},
    {SDL_SCANCODE_F13, PLkeyF13},
    {SDL_SCANCODE_F14, PLkeyF14},
    {SDL_SCANCODE_F15, PLkeyF15},
    {SDL_SCANCODE_INTERNATIONAL2, PLkeyKana},
    {SDL_SCANCODE_INTERNATIONAL1, PLkeyRo},
    {SDL_SCANCODE_INTERNATIONAL4, PLkeyConvert},
    {SDL_SCANCODE_INTERNATIONAL5, PLkeyNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, PLkeyYen},
    {SDL_SCANCODE_KP_EQUALS, PLkeyKeypadEquals},
    {SDL_SCANCODE_AUDIOPREV, PLkeyPreviousTrack},
    {SDL_SCANCODE_AUDIONEXT, PLkeyNextTrack},
    {SDL_SCANCODE_KP_ENTER, PLkeyKeypadEnter},
    {SDL_SCANCODE_RCTRL, PLkeyRightControl},
    {SDL_SCANCODE_MUTE, PLkeyMute},
    {SDL_SCANCODE_AUDIOMUTE, PLkeyMute},
    {SDL_SCANCODE_CALCULATOR, PLkeyCalculator},
    {SDL_SCANCODE_AUDIOPLAY, PLkeyPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, PLkeyMediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, PLkeyVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, PLkeyVolumeUp},
    {SDL_SCANCODE_AC_HOME, PLkeyWebHome},
    {SDL_SCANCODE_KP_COMMA, PLkeyKeypadComma},
    {SDL_SCANCODE_KP_DIVIDE, PLkeyKeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, PLkeyPrintScreen},
    {SDL_SCANCODE_SYSREQ, PLkeyPrintScreen},
    {SDL_SCANCODE_RALT, PLkeyRightAlt},
    {SDL_SCANCODE_PAUSE, PLkeyPause},
    {SDL_SCANCODE_HOME, PLkeyHome},
    {SDL_SCANCODE_UP, PLkeyUp},
    {SDL_SCANCODE_PAGEUP, PLkeyPageUp},
    {SDL_SCANCODE_LEFT, PLkeyLeft},
    {SDL_SCANCODE_RIGHT, PLkeyRight},
    {SDL_SCANCODE_END, PLkeyEnd},
    {SDL_SCANCODE_DOWN, PLkeyDown},
    {SDL_SCANCODE_PAGEDOWN, PLkeyPageDown},
    {SDL_SCANCODE_INSERT, PLkeyInsert},
    {SDL_SCANCODE_DELETE, PLkeyDelete},
    {SDL_SCANCODE_LGUI, PLkeyLeftWindows},
    {SDL_SCANCODE_RGUI, PLkeyRightWindows},
    {SDL_SCANCODE_APPLICATION, PLkeyApplication},
    {SDL_SCANCODE_POWER, PLkeyPower},
    {SDL_SCANCODE_SLEEP, PLkeySleep},
    {SDL_SCANCODE_AC_SEARCH, PLkeyWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, PLkeyWebFavorites},
    {SDL_SCANCODE_AC_REFRESH, PLkeyWebRefresh},
    {SDL_SCANCODE_AC_STOP, PLkeyWebStop},
    {SDL_SCANCODE_AC_FORWARD, PLkeyWebForward},
    {SDL_SCANCODE_AC_BACK, PLkeyWebBack},
    {SDL_SCANCODE_COMPUTER, PLkeyMyComputer},
    {SDL_SCANCODE_MAIL, PLkeyMail},
    {SDL_SCANCODE_MEDIASELECT, PLkeyMediaSelect},
};

// Lookup arrays filled once from kKeyMap. Both start zeroed, so whatever has no row answers 0
// without any further marking.
struct KeyTables {
  // Indexed by scan code; the size covers every value below SDL_NUM_SCANCODES.
  std::array<u8, SDL_NUM_SCANCODES> keyOf{};
  // Has 256 entries, one for each value a u8 can take, so a key code needs no range check.
  std::array<int, 256> scancodeOf{};
  KeyTables() {
    for (const KeyMapping& m : kKeyMap) {
      // Every row counts in this direction, so two physical keys can press the same key code.
      keyOf[m.scancode] = m.key;
      // Only the first row counts in this direction, with 0 marking a free slot.
      // SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give PLkeyBackslash, but
      // PLkeyBackslash leads back to SDL_SCANCODE_BACKSLASH, which stands first. Swapping such
      // rows would change the key's name and the scan code that PLinjectKey sends.
      if (scancodeOf[m.key] == 0) scancodeOf[m.key] = m.scancode;
    }
  }
};

const KeyTables& tables() {
  // Built on the first call, which C++ guards against several threads arriving at once, and
  // constant afterwards, so lookups need no lock.
  static const KeyTables t;
  return t;
}

}  // namespace

// Gives 0 for scan codes without a row as well as for those out of range; the event watch drops
// such keys.
u8 PLinputKeyFromScancode(int sdlScancode) {
  // The bounds are tested before the array is touched: the parameter is a plain int, and a
  // negative value or SDL_NUM_SCANCODES itself would lie outside it.
  if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return tables().keyOf[sdlScancode];
}

// A key code without a row gives 0, SDL's unknown scan code. PLinputBuildKeyboard then leaves the
// key out of its objects.
int PLinputScancodeFromKey(u8 key) { return tables().scancodeOf[key]; }
