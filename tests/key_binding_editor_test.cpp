// The key-binding editor through the real start-up and frame loop, with
// injected keys, a mouse button and a virtual joystick: the lines of a
// player, the title's wrap, a held direction, a capture chain, Escape during
// a capture, a third binding's text, and the stored bindings and "input"
// record taken up again by setupInputActions.

#include <SDL.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/input/devices.h"
#include "engine/input/signals.h"
#include "engine/options/record_buffer.h"
#include "engine/resources/archives.h"
#include "engine/script/objects.h"
#include "engine/text/language.h"
#include "frontend/widgets/key_binding_editor.h"
#include "frontend/widgets/key_binding_list.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

namespace {

constexpr u32 kKeyboard = 0x01000000, kMouse = 0x02000000, kJoystick = 0x03000000;

class KeyBindingEditor : public ::testing::Test {
 protected:
  // The stored bindings and the record go to a home of the test's own.
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  // A German user: without the game's settings the user's language chooses
  // the table of translations, and the lines below are the German ones.
  kftest::ScopedEnv locale{"LC_ALL", "de_DE.UTF-8"};

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    stick = PLvirtualJoystickAttach(PLvirtualJoystickKind::joystick, 2, 4, 0);
    ASSERT_GE(stick, 0) << SDL_GetError();
    ZXlocaleForget();
    ASSERT_TRUE(kftest::startTestProgram());
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");  // the game's fonts, which the list draws with
    setupInputActions();
    editor = key_binding_editor_create(0);
    list = static_cast<key_binding_list*>(editor->list);
    frame();
  }
  void TearDown() override {
    kftest::endTestProgram();
    ZXinputRelease();
    PLvirtualJoystickDetach(stick);
    ZXlocaleForget();
  }
  void frame() { ASSERT_TRUE(kftest::runTestFrame()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void tapKey(u8 key) {
    PLinjectKey(key, true);
    frame();
    PLinjectKey(key, false);
    frames(2);
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (i32 i = 0; i < key_binding_list_count(list); ++i) {
      const key_binding_line& l = key_binding_list_line(list, i);
      out.emplace_back(l.text.text, l.text.length);
    }
    return out;
  }
  static u32 binding(i32 signal, int which) {
    u32 b[3];
    ZXinputGetBindings(signal, &b[0], &b[1], &b[2]);
    return b[which];
  }
  bool editorAlive() const { return ZS_obj_index_of(editor) >= 0; }

  i32 stick = -1;
  key_binding_editor* editor = nullptr;
  key_binding_list* list = nullptr;
};

TEST_F(KeyBindingEditor, NavigatesCapturesAndStores) {
  EXPECT_EQ(texts(), (std::vector<std::string>{"Bombe", "Extra", "Hoch", "Runter", "Rechts", "Links", "Springen"}));
  tapKey(PLkeyLeft);
  EXPECT_EQ(list->player, 7) << "left on player 1 shows player 8";
  tapKey(PLkeyRight);
  EXPECT_EQ(list->player, 0);
  tapKey(PLkeyUp);
  EXPECT_EQ(list->highlight, 0) << "up on the title does nothing";

  PLinjectKey(PLkeyDown, true);
  frames(6);
  PLinjectKey(PLkeyDown, false);
  frames(2);
  EXPECT_EQ(list->highlight, 1) << "a held direction moves once";

  // The capture chain from "Bombe": a key, a mouse button, a joystick button, one second apart.
  tapKey(PLkeyReturn);
  EXPECT_EQ(editor->stateId, key_binding_editor_stateCapture);
  EXPECT_EQ(list->capturing, 1);
  frames(3);
  tapKey(PLkeyK);
  EXPECT_EQ(binding(inputAction(0, inputOffsetBomb), 0), kKeyboard | PLkeyK);
  EXPECT_EQ(list->highlight, 2);
  frames(50);  // one second
  PLinjectMouseButton(0, true);
  frames(2);
  PLinjectMouseButton(0, false);
  frames(2);
  EXPECT_EQ(binding(inputAction(0, inputOffsetExtra), 0), kMouse | PLmouseOffsetButton0);
  frames(50);
  PLvirtualJoystickButton(stick, 1, true);
  frames(2);
  PLvirtualJoystickButton(stick, 1, false);
  frames(2);
  EXPECT_EQ(binding(inputAction(0, inputOffsetY), 0), kJoystick | (PLjoyOffsetButton0 + 1)) << "Hoch";
  EXPECT_EQ(list->highlight, 4);
  // Escape cancels the capture of "Runter" and keeps its binding.
  const u32 down = binding(inputAction(0, inputOffsetY), 1);
  frames(50);
  tapKey(PLkeyEscape);
  EXPECT_EQ(editor->stateId, ZS_mainStateId);
  EXPECT_EQ(binding(inputAction(0, inputOffsetY), 1), down);
  EXPECT_TRUE(editorAlive());

  // On the last line Escape is bound like any key.
  for (int i = 0; i < 3; ++i) tapKey(PLkeyDown);
  ASSERT_EQ(list->highlight, 7);
  tapKey(PLkeyReturn);
  frames(3);
  tapKey(PLkeyEscape);
  EXPECT_EQ(binding(inputAction(0, inputOffsetJump), 0), kKeyboard | PLkeyEscape);
  EXPECT_EQ(editor->stateId, ZS_mainStateId);

  // A third binding is shown first, joined by "+".
  ZXinputBind(inputAction(0, inputOffsetX), kKeyboard | PLkeyK, ZXbindUnbound, kMouse | PLmouseOffsetButton0);
  ZS_stringOf<254> text;
  text.init();
  key_binding_list_bindingsText(list, kKeyboard | PLkeyK, kMouse | PLmouseOffsetButton0, text);
  const std::string shown(text.text, text.length);
  EXPECT_TRUE(std::regex_match(shown, std::regex("[^()+]+ \\([^()]+\\)\\+[^()+]+ \\([^()]+\\)"))) << shown;

  tapKey(PLkeyDown);
  EXPECT_EQ(list->highlight, 8);
  tapKey(PLkeyDown);
  EXPECT_EQ(list->highlight, 8) << "down on the back line does nothing";
  tapKey(PLkeyReturn);
  EXPECT_FALSE(editorAlive()) << "confirming the back line closes the editor";

  // The record under the test's home: 4 bytes, the value 1.
  bool stored = false;
  for (const std::string& f : kftest::listTree(home.path())) stored |= f.ends_with("/Config/input.value");
  EXPECT_TRUE(stored);
  ASSERT_TRUE(ZS_config_load(ZS_str_temp("input", 5)));
  i32 value = 0;
  ZS_record_getfixed(&value);
  EXPECT_EQ(value, 1);
  // The next start defines the defaults, then takes the stored bindings.
  setupInputActions();
  EXPECT_EQ(binding(inputAction(0, inputOffsetBomb), 0), kKeyboard | PLkeyK);
  EXPECT_EQ(binding(inputAction(0, inputOffsetExtra), 0), kMouse | PLmouseOffsetButton0);
}

// Player 1's directions swapped onto the arrows and "Bombe" onto Up: the
// menus still move with the arrows and change values with left and right,
// and no arrow confirms.
TEST_F(KeyBindingEditor, PlayerOneOnTheArrowsLeavesTheMenuKeysAlone) {
  tapKey(PLkeyDown);
  tapKey(PLkeyReturn);  // "Bombe"
  frames(3);
  tapKey(PLkeyUp);
  frames(50);
  tapKey(PLkeyEscape);  // "Extra" keeps its key
  tapKey(PLkeyDown);
  ASSERT_EQ(list->highlight, 3);
  tapKey(PLkeyReturn);  // "Hoch", "Runter", "Rechts", "Links"
  for (u8 key : {PLkeyDown, PLkeyUp, PLkeyLeft, PLkeyRight}) {
    frames(3);
    tapKey(key);
    frames(50);  // the next line's capture a second later
  }
  tapKey(PLkeyEscape);  // "Springen" keeps its key
  ASSERT_EQ(editor->stateId, ZS_mainStateId);
  ASSERT_EQ(binding(inputAction(0, inputOffsetBomb), 0), kKeyboard | PLkeyUp);
  ASSERT_EQ(binding(inputAction(0, inputOffsetY), 0), kKeyboard | PLkeyDown);
  ASSERT_EQ(binding(inputAction(0, inputOffsetY), 1), kKeyboard | PLkeyUp);
  ASSERT_EQ(binding(inputAction(0, inputOffsetX), 0), kKeyboard | PLkeyLeft);
  ASSERT_EQ(binding(inputAction(0, inputOffsetX), 1), kKeyboard | PLkeyRight);
  ASSERT_EQ(list->highlight, 7);

  tapKey(PLkeyUp);
  EXPECT_EQ(list->highlight, 6) << "up moves up";
  EXPECT_EQ(editor->stateId, ZS_mainStateId) << "up confirms nothing";
  tapKey(PLkeyDown);
  EXPECT_EQ(list->highlight, 7) << "down moves down";
  for (int i = 0; i < 7; ++i) tapKey(PLkeyUp);
  ASSERT_EQ(list->highlight, 0);
  EXPECT_EQ(editor->stateId, ZS_mainStateId);
  tapKey(PLkeyRight);
  EXPECT_EQ(list->player, 1) << "right on the title shows player 2";
  tapKey(PLkeyLeft);
  EXPECT_EQ(list->player, 0);
  EXPECT_EQ(binding(inputAction(0, inputOffsetBomb), 0), kKeyboard | PLkeyUp) << "nothing was captured";
  // The menu's Return confirms once, though it is no longer player 1's.
  tapKey(PLkeyDown);
  ASSERT_EQ(list->highlight, 1);
  tapKey(PLkeyReturn);
  EXPECT_EQ(editor->stateId, key_binding_editor_stateCapture);
  tapKey(PLkeyEscape);

  // A menu page reads the axes only: right steps right, up moves up.
  ZS_obj_delete(editor);
  menu_page* page = menu_page_create(menu_page_class());
  menu_list_addItem(page, ZS_str_temp("A", 1));
  menu_list_addItem(page, ZS_str_temp("B", 1));
  frame();
  PLinjectKey(PLkeyRight, true);
  frame();
  EXPECT_EQ(page->lastStepX, 1);
  PLinjectKey(PLkeyRight, false);
  frames(2);
  menu_list_setChosen(page, -1);  // right may choose a line of a plain page
  tapKey(PLkeyUp);
  EXPECT_EQ(menu_list_getChosen(page), -1) << "up confirms nothing";
  EXPECT_EQ(menu_list_getHighlight(page), 1) << "up from the first line wraps to the last";
}

}  // namespace
