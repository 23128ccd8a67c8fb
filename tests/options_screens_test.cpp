// The options screens on a world without its start-up: the language line,
// the difficulty screen and its selector, graphics and sound options with the
// mixer, and the controls screen with the key-binding editor.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/script/engine_vars.h"
#include "engine/script/script_helpers.h"
#include "engine/sound/mixer.h"
#include "frontend/widgets/difficulty_selector.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/key_binding_list.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "platform/sound/mixer_device.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/sound_fixture.h"

namespace {

using Options = FrontEndFixture;

TEST_F(Options, TheLanguageLineSwitchesTwiceBack) {
  st->language = 1;
  call(front_end_slotShowOptions);
  EXPECT_EQ(fe->stateId, front_end_stateOptions);
  EXPECT_EQ(lines(fe->menu), (std::vector<std::string>{"OPTIONS", "", "GAME", "GRAPHICS", "SOUND", "CONTROLS", "GERMAN",
                                                       "BACK"}));
  choose(4);
  frame();
  EXPECT_EQ(st->language, 0);
  EXPECT_EQ(st->eigene_sprache, 1);
  EXPECT_EQ(lines(fe->menu).at(6), "ENGLISCH") << "rebuilt at once in the other language";
  choose(4);
  frame();
  EXPECT_EQ(st->language, 1);
  w->stateId = world_stateIdle;
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(fe->menu, nullptr);
}

TEST_F(Options, DifficultyIsShownAndStoredAsFiveOutsideOneToNine) {
  struct Case {
    i32 stored, shown;
  };
  for (const Case c : {Case{0, 5}, Case{12, 5}, Case{7, 7}}) {
    SCOPED_TRACE(c.stored);
    st->game_power = c.stored;
    call(front_end_slotShowGameOptions);
    EXPECT_EQ(st->game_power, c.shown);
    auto* selector = static_cast<difficulty_selector*>(fe->difficultySelector);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(difficulty_selector_getValue(selector), c.shown);
    EXPECT_EQ(lines(fe->numberPage).size(), 9u);
    EXPECT_EQ(static_cast<menu_list*>(fe->numberPage)->locked, 1);
    // ESC keeps the old difficulty.
    selector->value = 2;
    ZXinputAxes()[inputEsc] = 1;
    frame();
    clearInput();
    EXPECT_EQ(st->game_power, c.shown);
    EXPECT_EQ(fe->difficultySelector, nullptr);
    EXPECT_EQ(fe->numberPage, nullptr);
    EXPECT_EQ(fe->stateId, front_end_stateOptions);
    front_end_deleteMenu(fe);
  }
  // "Back" confirmed stores the one under the frame.
  call(front_end_slotShowGameOptions);
  static_cast<difficulty_selector*>(fe->difficultySelector)->value = 3;
  choose(0);
  frame();
  EXPECT_EQ(st->game_power, 3);
}

TEST_F(Options, TheSelectorStepsEachTimeItsFrameArrives) {
  difficulty_selector* selector = difficulty_selector_create(5);
  auto* f = static_cast<highlight_frame*>(selector->frame);
  EXPECT_FLOAT_EQ(f->position[0], 1.0f);
  EXPECT_FLOAT_EQ(f->scale[0], 3.5f);
  ZXinputAxes()[inputMenuX] = 1;  // held right
  std::vector<i32> values;
  for (int i = 0; i < 40; ++i) {
    frameOf(selector);
    values.push_back(selector->value);
  }
  EXPECT_EQ(values[0], 6) << "the frame stands on its digit: one step at once";
  EXPECT_EQ(values[4], 6) << "then the frame covers 3 units at 20 a second";
  EXPECT_EQ(values[5], 7);
  EXPECT_EQ(values.back(), 9) << "no wrap";
  ZXinputAxes()[inputMenuX] = -1;
  for (int i = 0; i < 100; ++i) frameOf(selector);
  EXPECT_EQ(selector->value, 1);
  const i32 count = ZS_obj_count();
  ZS_obj_delete(selector);
  EXPECT_EQ(ZS_obj_count(), count - 2) << "its frame goes with it";
}

TEST_F(Options, GraphicsOptionsToggleInPlace) {
  st->language = 1;
  call(front_end_slotShowGraphicsOptions);
  EXPECT_EQ(lines(fe->menu).at(2), "HIGH");
  EXPECT_EQ(lines(fe->menu).at(4), "OFF");
  choose(0);
  frame();
  EXPECT_EQ(st->polycount, 1);
  EXPECT_EQ(ZXrenderTexSize(), 1);
  const i32 texSize = ZXvarRegister("render_tex_size");  // the variable both renderers read
  EXPECT_EQ(ZXvarGet(texSize), 1u);
  frame();
  EXPECT_EQ(lines(fe->menu).at(2), "LOW");
  EXPECT_EQ(fe->stateId, front_end_stateGraphicsOptions) << "the screen stays";
  choose(0);
  frame();
  EXPECT_EQ(ZXrenderTexSize(), 2);
  EXPECT_EQ(ZXvarGet(texSize), 2u);
  choose(1);
  frame();
  frame();
  EXPECT_EQ(st->useGrid, 1);
  EXPECT_EQ(lines(fe->menu).at(4), "ON");
  choose(2);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateOptions);
}

// A value that only a hand-edited file could hold toggles to 0 first, then
// between 0 and 1, on each screen's line.
TEST_F(Options, EveryToggleFlipsAnyValueToZeroAndOne) {
  struct Case {
    int show;
    i32 line;
    i32 settings::*field;
  };
  const Case cases[] = {
      {front_end_slotShowGraphicsOptions, 0, &settings::polycount},
      {front_end_slotShowGraphicsOptions, 1, &settings::useGrid},
      {front_end_slotShowSoundOptions, 3, &settings::cd_off},
      {front_end_slotShowControlConfig, 8, &settings::schraeg_verboten},
      {front_end_slotShowOptions, 4, &settings::language},
  };
  st->noVolumes = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (i32 start : {2, -1, 7}) {
      st->*c.field = start;
      call(c.show);
      std::vector<i32> seen;
      for (int i = 0; i < 3; ++i) {
        choose(c.line);
        frame();
        seen.push_back(st->*c.field);
      }
      EXPECT_EQ(seen, (std::vector<i32>{0, 1, 0})) << start;
      front_end_deleteMenu(fe);
    }
  }
  EXPECT_EQ(ZXrenderTexSize(), 2) << "polycount 0: full size";
}

// The sound screen with sound on over the loopback device and the built-in
// mixer: the menu's left and right actions step the highlighted volume, each
// step clicks (0x30000019 at -600) and sets the mixer master, effects, CD.
class OptionsSound : public FrontEndFixture {
 protected:
  static constexpr u32 kClickLength = 2205;  // 0.1 s of 8-bit samples of +-64: level 0.5
  void SetUp() override {
    FrontEndFixture::SetUp();
    kftest::resetResources();
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");  // the menu fonts: the page draws as it steps
    PLmixerUseCard(nullptr);
    ZXmixerInit();
    KFsoundStart();
    std::vector<u8> click(kClickLength);
    for (u32 i = 0; i < kClickLength; ++i) click[i] = static_cast<u8>((i / 10) % 2 ? -64 : 64);
    KFsoundEntries()[menu_clickSound] = KFsoundEntry(KFsoundRate, 0, kClickLength, click);
  }
  void TearDown() override {
    KFsoundStop();
    PLmixerUseCard(nullptr);
    FrontEndFixture::TearDown();
    ZXbitReset();
  }
  // One frame of the page (it reads the actions) and of the screen, with
  // the action's value, then one without it.
  void act(i32 action, f32 value) {
    ZXinputAxes()[action] = value;
    frameOf(page());
    frame();
    ZXinputAxes()[action] = 0;
    frameOf(page());
    frame();
  }
  // Down the lines to the one given, from the first.
  void highlight(i32 line) {
    while (menu_list_getHighlight(page()) < line) act(inputMenuY, -1);
  }
  // The loudest sample of the next tenth of a second.
  static f32 loudest() {
    ZXsoundUpdate();
    const KFframes out = KFrender(kClickLength);
    f32 p = 0;
    for (f32 v : out.left) p = std::fmax(p, std::fabs(v));
    return p;
  }
};

TEST_F(OptionsSound, VolumesWrapAndGoToTheMixer) {
  st->language = 0;
  st->cdVolume = 10;
  st->sfxVolume = 10;
  st->masterVolume = 4;
  call(front_end_slotShowSoundOptions);
  EXPECT_EQ(lines(fe->menu).at(2), "10");
  EXPECT_EQ(lines(fe->menu).at(8), "AN");
  ASSERT_EQ(menu_list_getHighlight(page()), 0);
  act(inputMenuX, 1);
  EXPECT_EQ(st->cdVolume, 0) << "right at 10 wraps to 0";
  // The step clicked at -600 through the volumes it set (master 4, effects 10):
  // 0.5 x 0.4 x 10^(-6/20).
  EXPECT_NEAR(loudest(), 0.5f * 0.4f * std::pow(10.0f, -0.3f), 0.005f);
  const std::vector<PLmixerCardLine> card = PLmixerCardLines();
  ASSERT_EQ(card.size(), 1u);
  ASSERT_EQ(card[0].sources.size(), 2u);
  EXPECT_GT(card[0].lastSet, 0u);
  EXPECT_EQ(card[0].sources[0].lastSet, card[0].lastSet + 1) << "effects after master";
  EXPECT_EQ(card[0].sources[1].lastSet, card[0].lastSet + 2) << "CD last";
  act(inputMenuX, -1);
  EXPECT_EQ(st->cdVolume, 10) << "left at 0 wraps to 10";
  highlight(1);
  act(inputMenuX, 1);
  EXPECT_EQ(st->sfxVolume, 0);
  highlight(2);
  act(inputMenuX, 1);
  EXPECT_EQ(st->masterVolume, 5);
  act(inputEnter, 1);
  EXPECT_EQ(menu_list_getChosen(page()), -1) << "confirming a volume changes nothing";
  EXPECT_EQ(st->masterVolume, 5);
  highlight(3);
  act(inputMenuX, 1);  // the CD line takes no left or right
  EXPECT_EQ(st->cd_off, 0);
  EXPECT_EQ(lines(fe->menu).at(6), "5");
  // The mixer keeps its own units: a percent may come back one lower.
  EXPECT_NEAR(ZXmixerGetVolume(ZXmixerLineMaster), 50, 1);
  EXPECT_NEAR(ZXmixerGetVolume(ZXmixerLineWave), 0, 1);
  EXPECT_NEAR(ZXmixerGetVolume(ZXmixerLineCd), 100, 1);
  act(inputEnter, 1);
  EXPECT_EQ(st->cd_off, 1) << "Enter on the CD line switches the music";
  EXPECT_EQ(lines(fe->menu).at(8), "AUS");
  EXPECT_EQ(menu_list_getChosen(page()), -1);
  act(inputMenuY, 1);  // up to the master volume
  ASSERT_EQ(menu_list_getHighlight(page()), 2);
  st->noVolumes = 1;
  act(inputMenuX, 1);
  EXPECT_NEAR(ZXmixerGetVolume(ZXmixerLineMaster), 50, 1) << "no mixer while noVolumes is set";
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateOptions);
}

TEST_F(Options, ControlsScreenOpensTheEditorAndComesBack) {
  setupInputActions();
  st->language = 1;
  call(front_end_slotShowControlConfig);
  std::vector<std::string> expected = {"CONFIG-", "CONFIGURATION", ""};
  for (int n = 1; n <= 8; ++n) expected.push_back("PLAYER " + std::to_string(n));
  expected.insert(expected.end(), {"RUN DIAGONALLY  ON", "BACK", "", "", ""});
  EXPECT_EQ(lines(fe->menu), expected);
  choose(8);
  frame();
  EXPECT_EQ(st->schraeg_verboten, 1);
  EXPECT_EQ(lines(fe->menu).at(11), "RUN DIAGONALLY  OFF");
  choose(8);
  frame();
  EXPECT_EQ(lines(fe->menu).at(11), "RUN DIAGONALLY  ON");

  choose(7);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateEditKeys);
  EXPECT_EQ(fe->menu, nullptr);
  EXPECT_EQ(w->menuBackdrop, nullptr);
  ASSERT_NE(fe->keyEditor, nullptr);
  auto* list = static_cast<key_binding_list*>(ZXfindObjectOfClass(key_binding_list_class().id()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->player, 7) << "the eighth line edits player index 7";
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateEditKeys);
  ZS_obj_delete(fe->keyEditor);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateControlConfig) << "the screen again once the editor is gone";
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateOptions);
}

}  // namespace
