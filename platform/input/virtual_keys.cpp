/*
 * Turns an SDL key event into a one-byte Windows virtual-key code, 0 meaning that the key has
 * none. A table indexed by scan code is built at compile time from runs of consecutive codes and
 * the list of pairs. A lookup tries the key code first, so that letters follow the keyboard
 * layout, and otherwise uses the table, which knows only the key's position.
 */
#include "platform/input/virtual_keys.h"

#include <SDL.h>

namespace {

struct KeyMap {
  SDL_Scancode scancode;
  u8 vk;
};

// Every key SDL reports that has a virtual key; letters and digits are added
// by the table builder below.
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_RETURN, PLvkReturn},
    {SDL_SCANCODE_ESCAPE, PLvkEscape},
    {SDL_SCANCODE_BACKSPACE, PLvkBack},
    {SDL_SCANCODE_TAB, PLvkTab},
    {SDL_SCANCODE_SPACE, PLvkSpace},
    {SDL_SCANCODE_MINUS, PLvkOemMinus},
    {SDL_SCANCODE_EQUALS, PLvkOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, PLvkOem4},
    {SDL_SCANCODE_RIGHTBRACKET, PLvkOem6},
    {SDL_SCANCODE_BACKSLASH, PLvkOem5},
    {SDL_SCANCODE_NONUSHASH, PLvkOem5},
    {SDL_SCANCODE_SEMICOLON, PLvkOem1},
    {SDL_SCANCODE_APOSTROPHE, PLvkOem7},
    {SDL_SCANCODE_GRAVE, PLvkOem3},
    {SDL_SCANCODE_COMMA, PLvkOemComma},
    {SDL_SCANCODE_PERIOD, PLvkOemPeriod},
    {SDL_SCANCODE_SLASH, PLvkOem2},
    {SDL_SCANCODE_CAPSLOCK, PLvkCapital},
    {SDL_SCANCODE_PRINTSCREEN, PLvkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, PLvkScroll},
    {SDL_SCANCODE_PAUSE, PLvkPause},
    {SDL_SCANCODE_INSERT, PLvkInsert},
    {SDL_SCANCODE_HOME, PLvkHome},
    {SDL_SCANCODE_PAGEUP, PLvkPrior},
    {SDL_SCANCODE_DELETE, PLvkDelete},
    {SDL_SCANCODE_END, PLvkEnd},
    {SDL_SCANCODE_PAGEDOWN, PLvkNext},
    {SDL_SCANCODE_RIGHT, PLvkRight},
    {SDL_SCANCODE_LEFT, PLvkLeft},
    {SDL_SCANCODE_DOWN, PLvkDown},
    {SDL_SCANCODE_UP, PLvkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, PLvkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, PLvkDivide},
    {SDL_SCANCODE_KP_MULTIPLY, PLvkMultiply},
    {SDL_SCANCODE_KP_MINUS, PLvkSubtract},
    {SDL_SCANCODE_KP_PLUS, PLvkAdd},
    {SDL_SCANCODE_KP_ENTER, PLvkReturn},
    {SDL_SCANCODE_KP_1, PLvkNumpad0 + 1},
    {SDL_SCANCODE_KP_2, PLvkNumpad0 + 2},
    {SDL_SCANCODE_KP_3, PLvkNumpad0 + 3},
    {SDL_SCANCODE_KP_4, PLvkNumpad0 + 4},
    {SDL_SCANCODE_KP_5, PLvkNumpad0 + 5},
    {SDL_SCANCODE_KP_6, PLvkNumpad0 + 6},
    {SDL_SCANCODE_KP_7, PLvkNumpad0 + 7},
    {SDL_SCANCODE_KP_8, PLvkNumpad0 + 8},
    {SDL_SCANCODE_KP_9, PLvkNumpad0 + 9},
    {SDL_SCANCODE_KP_0, PLvkNumpad0},
    {SDL_SCANCODE_KP_PERIOD, PLvkDecimal},
    {SDL_SCANCODE_KP_COMMA, PLvkSeparator},
    {SDL_SCANCODE_NONUSBACKSLASH, PLvkOem102},
    {SDL_SCANCODE_APPLICATION, PLvkApps},
    {SDL_SCANCODE_MENU, PLvkApps},
    {SDL_SCANCODE_EXECUTE, PLvkExecute},
    {SDL_SCANCODE_HELP, PLvkHelp},
    {SDL_SCANCODE_SELECT, PLvkSelect},
    {SDL_SCANCODE_MUTE, PLvkVolumeMute},
    {SDL_SCANCODE_VOLUMEUP, PLvkVolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, PLvkVolumeDown},
    {SDL_SCANCODE_INTERNATIONAL1, PLvkOem102},
    {SDL_SCANCODE_INTERNATIONAL3, PLvkOem5},
    {SDL_SCANCODE_INTERNATIONAL4, PLvkConvert},
    {SDL_SCANCODE_INTERNATIONAL5, PLvkNonConvert},
    {SDL_SCANCODE_LANG1, PLvkHangul},
    {SDL_SCANCODE_LANG2, PLvkHanja},
    {SDL_SCANCODE_CANCEL, PLvkCancel},
    {SDL_SCANCODE_CLEAR, PLvkClear},
    {SDL_SCANCODE_KP_CLEAR, PLvkClear},
    {SDL_SCANCODE_CRSEL, PLvkCrSel},
    {SDL_SCANCODE_EXSEL, PLvkExSel},
    {SDL_SCANCODE_LCTRL, PLvkControl},
    {SDL_SCANCODE_RCTRL, PLvkControl},
    {SDL_SCANCODE_LSHIFT, PLvkShift},
    {SDL_SCANCODE_RSHIFT, PLvkShift},
    {SDL_SCANCODE_LALT, PLvkMenu},
    {SDL_SCANCODE_RALT, PLvkMenu},
    {SDL_SCANCODE_LGUI, PLvkLeftWin},
    {SDL_SCANCODE_RGUI, PLvkRightWin},
    {SDL_SCANCODE_MODE, PLvkModeChange},
    {SDL_SCANCODE_AUDIONEXT, PLvkMediaNext},
    {SDL_SCANCODE_AUDIOPREV, PLvkMediaPrev},
    {SDL_SCANCODE_AUDIOSTOP, PLvkMediaStop},
    {SDL_SCANCODE_AUDIOPLAY, PLvkMediaPlayPause},
    {SDL_SCANCODE_AUDIOMUTE, PLvkVolumeMute},
    {SDL_SCANCODE_MEDIASELECT, PLvkLaunchMediaSelect},
    {SDL_SCANCODE_MAIL, PLvkLaunchMail},
    {SDL_SCANCODE_CALCULATOR, PLvkLaunchApp2},
    {SDL_SCANCODE_COMPUTER, PLvkLaunchApp1},
    {SDL_SCANCODE_AC_SEARCH, PLvkBrowserSearch},
    {SDL_SCANCODE_AC_HOME, PLvkBrowserHome},
    {SDL_SCANCODE_AC_BACK, PLvkBrowserBack},
    {SDL_SCANCODE_AC_FORWARD, PLvkBrowserForward},
    {SDL_SCANCODE_AC_STOP, PLvkBrowserStop},
    {SDL_SCANCODE_AC_REFRESH, PLvkBrowserRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, PLvkBrowserFavorites},
    {SDL_SCANCODE_SLEEP, PLvkSleep},
    {SDL_SCANCODE_APP1, PLvkLaunchApp1},
    {SDL_SCANCODE_APP2, PLvkLaunchApp2},
};

// One slot for each scan code makes a lookup a single index instead of a search. Several scan
// codes may share a virtual key (both Enter keys give PLvkReturn), so the table cannot be
// inverted.
struct Table {
  // A slot that nothing below writes stays 0, the answer for a key without a virtual key.
  u8 vk[SDL_NUM_SCANCODES] = {};
  constexpr Table() {
    for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = static_cast<u8>(PLvkA + i);
    // SDL numbers the digit row 1 to 9 and then 0, so 0 is set apart; in the loop below, i = 8
    // gives SDL_SCANCODE_9 the value 0x30 + 1 + 8 = 0x39.
    vk[SDL_SCANCODE_0] = PLvk0;
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = static_cast<u8>(PLvk0 + 1 + i);
    // F1 to F24 are consecutive as virtual keys but form two runs of scan codes; one loop of 24
    // would run on into Print Screen.
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = static_cast<u8>(PLvkF1 + i);
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = static_cast<u8>(PLvkF13 + i);
    // Runs last, so a listed pair overrides the runs above.
    for (const KeyMap& k : kKeys) vk[k.scancode] = k.vk;
  }
};
constexpr Table kTable;

}  // namespace

u8 PLvirtualKeyOf(int sdlScancode, int sdlKeycode) {
  // On a French layout the key at the US Q position reports SDLK_a and gives 0x41, not Q. Keys
  // that yield other characters, as on a Cyrillic layout, fall through to the table's letters.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return static_cast<u8>(PLvkA + (sdlKeycode - SDLK_a));
  // Must come before the index, since the scan code is a plain int that may lie outside the array.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return kTable.vk[sdlScancode];
}
