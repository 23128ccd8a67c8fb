/*
 * Fills the engine's signal table with the game's numbered actions, then answers queries from the
 * axis values held under the same numbers. Setup clears the table, defines signals, binds default
 * keys and only then applies stored bindings, so these win over the defaults. The players' actions
 * and the dummies get their visible text in a separate pass that can be repeated after a language
 * change. Menu queries read the menu's own actions and turn to player set 0 only while those are
 * at rest.
 */
#include "game/world/input_actions.h"

#include <cstdio>
#include <cstring>

#include "engine/input/config.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "engine/options/record_buffer.h"
#include "engine/text/translations.h"
#include "game/world/settings.h"

namespace {

// Keyboard bindings: device 0, the key's scan code.
constexpr u32 key(u32 scanCode) { return 0x01000000u + scanCode; }
constexpr u32 kEscape = key(0x01), kQ = key(0x10), kE = key(0x12), kReturn = key(0x1c),
              kA = key(0x1e), kS = key(0x1f), kD = key(0x20), kX = key(0x2d), kC = key(0x2e),
              kRightShift = key(0x36), kRightCtrl = key(0x9d), kPause = key(0xc5),
              kUp = key(0xc8), kLeft = key(0xcb), kRight = key(0xcd), kDown = key(0xd0),
              kInsert = key(0xd2);
constexpr u32 kNone = ZXbindUnbound;

// The static buffer is overwritten by the next call, so use the result before translating another
// text.
const char* translated(const char* s) {
  static char buffer[256];
  const ZS_string* t = ZS_translate(ZS_str_temp(s, std::strlen(s)));
  ZS_str_copy_out(t, buffer, sizeof buffer);
  return buffer;
}

void define(i32 id, const char* name, u32 kind) {
  ZXinputDefineSignal(id, translated(name), kind);
}

// The shown names of the players' actions, by offset in a set.
constexpr const char* kSetTexts[inputSetSize] = {"Rechts!Links", "Hoch!Runter", "Bombe", "Springen", "Extra"};

struct SetDefaults {
  u32 right, left, up, down, bomb, jump, extra;
};
// Row 0 shares the arrows and Return with the menu actions, so one key press can drive both. Sets
// 2 to 7 have no row and start unbound.
const SetDefaults kDefaultSets[2] = {
    {kRight, kLeft, kUp, kDown, kReturn, kRightShift, kRightCtrl},
    {kD, kS, kE, kX, kA, kC, kQ},
};

}  // namespace

void setupInputActions() {
  ZXinputClearSignals();
  for (i32 p = 0; p < inputSetCount; ++p) {
    for (i32 k = 0; k < inputSetSize; ++k) {
      i32 id = inputAction(p, k);
      char name[8];
      std::snprintf(name, sizeof name, "a%d", id);
      // Offsets 0 and 1 become axes, 2 to 4 buttons: set 1, offset 2 gives id 17, named "a17", a
      // button.
      define(id, name, k <= inputOffsetY ? inputKindAxis : inputKindButton);
    }
  }
  for (i32 p = 0; p < 2; ++p) {
    const SetDefaults& d = kDefaultSets[p];
    // The key for the positive direction comes first, which makes right and up read as positive.
    ZXinputBind(inputAction(p, inputOffsetX), d.right, d.left, kNone);
    ZXinputBind(inputAction(p, inputOffsetY), d.up, d.down, kNone);
    ZXinputBind(inputAction(p, inputOffsetBomb), d.bomb, kNone, kNone);
    ZXinputBind(inputAction(p, inputOffsetJump), d.jump, kNone, kNone);
    ZXinputBind(inputAction(p, inputOffsetExtra), d.extra, kNone, kNone);
  }
  for (i32 k = 0; k < inputDummyCount; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "n%d", k);
    define(inputDummyFirst + k, name, inputKindButton);
  }
  // Must follow both loops above, as it replaces the text of signals they have defined.
  translateInputActionTexts();
  define(inputEsc, "ESC", inputKindButton);
  ZXinputBind(inputEsc, kEscape, kNone, kNone);
  define(inputChat, "Chat", inputKindButton);
  ZXinputBind(inputChat, kInsert, kNone, kNone);
  define(inputPause, "Pause", inputKindButton);
  ZXinputBind(inputPause, kPause, kNone, kNone);
  define(inputMenuX, "mRechts!mLinks", inputKindAxis);
  define(inputMenuY, "mHoch!mRunter", inputKindAxis);
  define(inputEnter, "Enter", inputKindButton);
  ZXinputBind(inputMenuX, kRight, kLeft, kNone);
  ZXinputBind(inputMenuY, kUp, kDown, kNone);
  ZXinputBind(inputEnter, kReturn, kNone, kNone);

  bool stored = ZS_config_load(ZS_str_temp("input", 5));
  settings* s = settings_get();
  if (s && s->reset_controls) {
    // Clearing the switch makes the reset happen once; the stored bindings are skipped and the
    // defaults above stay in force.
    s->reset_controls = 0;
  } else if (stored) {
    ZXinputLoadConfig();
    ZXinputSaveConfig();
  }
}

void translateInputActionTexts() {
  for (i32 p = 0; p < inputSetCount; ++p)
    for (i32 k = 0; k < inputSetSize; ++k) ZXinputSetSignalText(inputAction(p, k), translated(kSetTexts[k]));
  for (i32 k = 0; k < inputDummyCount; ++k) {
    char text[16];
    // Shown numbers start at 1, so signal "n0" reads "Dummy 1".
    std::snprintf(text, sizeof text, "Dummy %d", k + 1);
    ZXinputSetSignalText(inputDummyFirst + k, translated(text));
  }
}

f32 inputValue(i32 action) {
  if (action < 0 || action >= ZXsignalCount) return 0.0f;
  return ZXinputAxes()[action];
}

// Player 1's actions count only in a frame without any menu action: bound
// onto a menu key (an arrow, Return), one of them would cancel the menu's
// direction or confirm with an arrow.
namespace {

// All three actions are tested together: while an arrow is held, inputFire reads only "Enter",
// even if player 1's bomb is bound to that arrow.
bool menuActionsIdle() {
  return inputValue(inputMenuX) == 0.0f && inputValue(inputMenuY) == 0.0f && inputValue(inputEnter) == 0.0f;
}

f32 menuOrPlayerOne(i32 menuAction, i32 playerOffset) {
  return menuActionsIdle() ? inputValue(inputAction(0, playerOffset)) : inputValue(menuAction);
}

}  // namespace

f32 inputAxisX() { return menuOrPlayerOne(inputMenuX, inputOffsetX); }
f32 inputAxisY() { return menuOrPlayerOne(inputMenuY, inputOffsetY); }
f32 inputFire() { return menuOrPlayerOne(inputEnter, inputOffsetBomb); }
