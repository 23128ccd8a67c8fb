// The world object: its states by id, the pause's and the menus'
// suspensions through the real frame loop, the quit dialog, the language at
// start and the input actions.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/config.h"
#include "engine/input/devices.h"
#include "engine/input/signals.h"
#include "engine/options/record_buffer.h"
#include "engine/resources/archives.h"
#include "engine/script/classes/light.h"
#include "engine/stats/clock.h"
#include "engine/text/language.h"
#include "frontend/widgets/menu_backdrop.h"
#include "frontend/widgets/menu_list.h"
#include "game/arena/arena.h"
#include "game/arena/level_light.h"
#include "game/arena/light_fader.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_timer.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "platform/system/system.h"
#include "program/shell.h"
#include "tests/support/game_world.h"
#include "tests/support/recording_driver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_driver.h"

namespace {

// Tests the world object in two ways. The first tests look up and set states by id on the bare
// class. The others start the real program on a test clock and a test driver in a temporary
// folder, inject keys, run whole frames and then read the world, the arena and their objects. What
// is on screen is judged by counting the glyphs the driver recorded in one frame. The start-up
// order in SetUp matters, as the world can be fetched only after the objects have been started.
struct StateCase {
  u32 id;
  i32 slot;
};

TEST(WorldStates, EveryIdFindsItsSlot) {
  const StateCase cases[] = {
      {world_stateBoot, 0},          {world_stateExit, 47},     {world_stateIdle, 49},
      {world_stateMainMenu, 51},     {world_stateCmdJoin, 53},  {world_stateStartSingle, 58},
      {world_statePlayLevel, 62},    {world_stateNextRound, 65}, {world_stateInetWaitServer, 68},
      {world_stateLanIdle, 87},      {world_stateLobby, 89},    {world_stateGameOverWait, 95},
  };
  for (const StateCase& c : cases) EXPECT_EQ(world_lookupState(c.id), c.slot) << std::hex << c.id;
  // Ids written out as numbers pin the lookup itself: were a constant and its table entry changed
  // together, the cases above would still pass.
  EXPECT_EQ(world_lookupState(0x9f79558f), 0);
  EXPECT_EQ(world_lookupState(0xe747d52e), 47);
  EXPECT_EQ(world_lookupState(0xfe440853), 51);
  EXPECT_EQ(world_lookupState(0xe8d062eb), 95);
  EXPECT_EQ(world_class().slotCount(), world_slotCount);
}

TEST(WorldStates, AnUnknownIdLeavesTheStateAndIsTraced) {
  ZS_object* w = ZS_obj_create(world_class());
  // A valid state has to be there first, or the refused id would have nothing to leave in place.
  ZS_state_set(w, world_slotIdle, world_stateIdle);
  kftest::TraceCapture trace;
  world_setState(w, 0x12345678);
  EXPECT_EQ(w->stateId, world_stateIdle);
  bool traced = false;
  for (const std::string& line : trace.lines())
    traced |= line.starts_with("$$$ state") && line.find("unbekannt") != std::string::npos;
  EXPECT_TRUE(traced);
  world_setState(w, world_stateLobby);
  EXPECT_EQ(w->stateId, world_stateLobby);
  ZS_obj_delete_all();
}

// ---------------------------------------------------------------- the frame loop

class WorldFrames : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  kftest::ScopedCurrentFolder here{dir.path()};
  world* w = nullptr;
  arena* a = nullptr;

  void SetUp() override {
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir / "knallfix.bit");
    PLtestClockInstall();
    testDriverRegister(true);
    // The plan and the world class are set before the start, as the world already exists once
    // ZXstartObjects has run. The test clock goes in earlier still, so it is there for the whole
    // start-up.
    g_gameWorldPlan = GameWorldPlan{};
    g_gameWorldPlan.askQuit = true;
    ZXshell.worldClass = &game_test_world_class();
    ASSERT_TRUE(ZXstartup(nullptr));
    // The start-up moves to the program's folder; the game runs in ours,
    // with the game's archive (the menu fonts).
    ASSERT_TRUE(PLsetCurrentDirectory(dir.path()));
    ZXbitScan("*.bit");
    ZXinitDisplay();
    ZXstartObjects();
    ZXgameTimeBase = ZXtimeMs();
    w = world_get();
    ASSERT_NE(w, nullptr);
    a = fixtureArena({"#########", "#.......#", "#.......#", "#.......#", "#########"});
  }
  void TearDown() override {
    ZXexitSequence();
    ZXinputRelease();
    PLtestClockRemove();
  }
  void frame() {
    // One frame is 16 ms of test time, and the messages are pumped before the game frame so that
    // it sees an injected key. A failed ASSERT here leaves only frame, not the test that called
    // it.
    PLtestClockAdvance(16);
    ASSERT_TRUE(ZXpumpMessages(false));
    ZXrunFrame();
  }
  static u32 firstBinding(i32 action) {
    u32 a, b, c;
    ZXinputGetBindings(action, &a, &b, &c);
    return a;
  }
  void press(u8 key) {
    // Down and up each get a frame of their own, so the game can see the key go down and the next
    // press counts as new. One press therefore costs 32 ms of test time.
    PLinjectKey(key, true);
    frame();
    PLinjectKey(key, false);
    frame();
  }
  // The glyphs drawn in one frame: each glyph of a text line is one 2D draw
  // of the test driver.
  int glyphsOfAFrame() {
    recordingDriver().calls.clear();
    frame();
    return recordingDriver().count("Draw2D");
  }
  // A figure of player 1 (its record appended) at a cell of the arena.
  player_figure* figureAt(i32 x, i32 y) {
    // player_figure_init is given the arena's scenery, so a bare object is made for it once and
    // shared by later figures.
    if (a->scenery == nullptr) {
      ZS_object* scenery = ZS_obj_create(base_class());
      const f32 origin[3] = {0.0f, 0.0f, 0.0f};
      base_init(static_cast<base*>(scenery), 0, origin, 0.0f);
      ZS_objref_assign(&a->scenery, scenery);
    }
    player_append().lives = 3;
    auto* f = static_cast<player_figure*>(ZS_obj_create(player_figure_class()));
    player_figure_init(f, a->scenery, x, y, 0);
    ZS_objref_assign(&a->players[0], f);
    arena_addFigure(a, f);
    return f;
  }
};

TEST_F(WorldFrames, PauseAndQuitDialogKeepObjectsFrozenUntilBothAreLifted) {
  auto* mover = static_cast<base*>(ZS_obj_create(base_class()));
  const f32 start[3] = {2.5f, 0.0f, 2.5f};
  base_init(mover, 0xa000fb00, start, 0.1f);  // the bomb model: the physics step moves only drawn objects
  mover->velocity[0] = 0.5f;
  record_reader* reader = nullptr;
  ZS_object* lamp = ZS_obj_create(light_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(lamp, ZS_slotInit)(lamp);
  // Kept running: classes derived from the skipped ones too.
  ZS_object* fader = createLevelLight(0);
  ZS_object* backdrop = menu_backdrop_create();
  ZS_vec_grow(&w->players, player_record_desc(), 1);
  reader = recordReader(0, 3.5f, 2.5f);
  // 100 s is far more than the test takes, so the round time cannot run out while it is being
  // compared.
  a->roundTime = a->roundTimeLeft = 100.0f;
  ZS_slotAs<void(ZS_object*)>(a, arena_slotStartFastMonsters)(a);
  // No text may be drawn yet, or the glyph counts below could not be added up from the display and
  // the two overlays.
  ASSERT_EQ(glyphsOfAFrame(), 0);
  // The display's score, lives and round time.
  auto* counter = static_cast<hud_counter*>(ZS_obj_create(hud_counter_class()));
  hud_counter_init(counter, 0);
  auto* timer = static_cast<hud_timer*>(ZS_obj_create(hud_timer_class()));
  hud_timer_init(timer, a);
  const int hudGlyphs = glyphsOfAFrame();
  ASSERT_GT(hudGlyphs, 0);
  // What is drawn with one overlay, with both, and after each is lifted; by
  // order. The overlays on their own are measured at the end.
  int oneOverlay[2], bothOverlays[2], pauseLeft[2], noOverlay[2];

  // Both orders run on the same objects, so the first must end with everything released: frozen at
  // 0 and no overlay left.
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order == 0 ? "pause, dialog, Escape closes it, unpause"
                            : "dialog, pause, \"no, back\" closes it, unpause");
    const u8 first = order == 0 ? PLkeyPause : PLkeyEscape;
    const u8 second = order == 0 ? PLkeyEscape : PLkeyPause;
    press(first);
    oneOverlay[order] = glyphsOfAFrame();
    press(second);
    EXPECT_EQ(counter->frozen, 0);
    EXPECT_EQ(timer->frozen, 0);
    EXPECT_NE(a->pauseLabel, nullptr);
    EXPECT_NE(w->menu, nullptr);
    // frozen counts the suspensions: 2 under the pause and the dialog, 1 once the dialog has
    // closed, 0 after the pause. The counter, timer, lamp, fader and backdrop stay at 0.
    EXPECT_EQ(mover->frozen, 2);
    EXPECT_EQ(lamp->frozen, 0);
    EXPECT_EQ(fader->frozen, 0);
    EXPECT_EQ(backdrop->frozen, 0);
    EXPECT_EQ(fader->stateId, light_fader_stateDim) << "the quit dialog dims the level light";
    // A frozen mover shows speed 0; its 0.5 has to be back after the last release.
    EXPECT_EQ(mover->velocity[0], 0.0f);
    bothOverlays[order] = glyphsOfAFrame();
    // Taken once both overlays are up, so that the comparisons cover only frozen frames: the
    // presses that close the dialog and one counting frame.
    const i32 framesBefore = reader->frames;
    const f32 xBefore = mover->position[0];
    const f32 timeBefore = a->roundTimeLeft, fastBefore = a->fastMonsterTimer;
    ASSERT_NE(a->pauseLabel, nullptr);
    const ZS_string* label = menu_list_line(static_cast<menu_list*>(a->pauseLabel), 0).text.str();
    EXPECT_EQ(std::string(label->chars(), ZS_str_len(label)), "PAUSED");
    // The dialog takes its keys under the pause, and closes; the pause holds.
    if (order == 0) {
      press(PLkeyEscape);
    } else {
      // The dialog opens on its first item, yes. Down moves to no before Return chooses, or the
      // game would be quit here.
      press(PLkeyDown);
      press(PLkeyReturn);
    }
    pauseLeft[order] = glyphsOfAFrame();
    EXPECT_EQ(a->roundTimeLeft, timeBefore) << "the round time stands";
    EXPECT_EQ(a->fastMonsterTimer, fastBefore);
    EXPECT_EQ(w->menu, nullptr);
    EXPECT_EQ(mover->frozen, 1);
    EXPECT_EQ(reader->frames, framesBefore);
    EXPECT_EQ(mover->position[0], xBefore);
    press(PLkeyPause);
    noOverlay[order] = glyphsOfAFrame();
    EXPECT_EQ(a->pauseLabel, nullptr);
    EXPECT_EQ(mover->frozen, 0);
    EXPECT_EQ(mover->velocity[0], 0.5f) << "the velocity comes back";
    frame();
    EXPECT_GT(reader->frames, framesBefore);
    EXPECT_GT(mover->position[0], xBefore);
    EXPECT_LT(a->roundTimeLeft, timeBefore);
  }
  // The overlays on their own, without the display.
  ZS_obj_delete(counter);
  ZS_obj_delete(timer);
  press(PLkeyEscape);
  const int dialogGlyphs = glyphsOfAFrame();
  press(PLkeyEscape);
  press(PLkeyPause);
  const int pauseGlyphs = glyphsOfAFrame();
  press(PLkeyPause);
  ASSERT_GT(dialogGlyphs, 0);
  ASSERT_GT(pauseGlyphs, 0);
  // Each overlay stays drawn under the other one's suspension, and the
  // display's counter and timer under both.
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    // Order 0 opened the pause first and order 1 the dialog, hence the choice. Once the dialog is
    // closed, both orders leave the pause on screen.
    EXPECT_EQ(oneOverlay[order], hudGlyphs + (order == 0 ? pauseGlyphs : dialogGlyphs));
    EXPECT_EQ(bothOverlays[order], hudGlyphs + dialogGlyphs + pauseGlyphs);
    EXPECT_EQ(pauseLeft[order], hudGlyphs + pauseGlyphs);
    EXPECT_EQ(noOverlay[order], hudGlyphs);
  }
}

TEST_F(WorldFrames, ThePhysicsStepStopsAMoverAtTheFixtureArenasWall) {
  auto* mover = static_cast<base*>(ZS_obj_create(base_class()));
  const f32 start[3] = {6.5f, 0.0f, 2.5f};
  base_init(mover, 0xa000fb00, start, 0.4f);
  // Unhindered, 90 frames of 16 ms at 3 units per second would carry it 4.32 units, from 6.5 to
  // 10.82. With radius 0.4 the wall at 8 must stop its middle at 7.6.
  mover->velocity[0] = 3.0f;
  for (int i = 0; i < 90; ++i) frame();
  EXPECT_GT(mover->position[0], 7.0f);
  EXPECT_LE(mover->position[0], 8.0f - 0.4f + 0.001f) << "the wall cells at x = 8 hold it";
}

TEST_F(WorldFrames, TheQuitDialogSpeaksTheLanguageAndBackGoesOnPlaying) {
  static_cast<settings*>(w->settings)->language = 0;
  player_figure* figure = figureAt(3, 2);
  frame();
  press(PLkeyEscape);
  ASSERT_NE(w->menu, nullptr);
  auto* page = static_cast<menu_list*>(w->menu);
  ASSERT_EQ(menu_list_lineCount(page), 5);
  auto text = [&](i32 i) {
    const ZS_string* s = menu_list_line(page, i).text.str();
    return std::string(s->chars(), ZS_str_len(s));
  };
  // The literal is split because C is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(text(0), "M\xd6" "CHTEN SIE DAS");
  EXPECT_EQ(text(4), "NEIN, ZUR\xdc" "CK");
  // Down to "Nein, zurück", and Return, which is also player 1's bomb key.
  press(PLkeyDown);
  press(PLkeyReturn);
  EXPECT_EQ(w->menu, nullptr);
  EXPECT_EQ(w->quitDialogOpen, 0);
  EXPECT_NE(w->arena, nullptr) << "play goes on";
  // Ten frames give an unwanted bomb time to appear, and let the cooldown run out before the next
  // Return is tried.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(figure->bombsLaid, 0) << "the Return that chose lays no bomb";
  press(PLkeyReturn);
  EXPECT_EQ(figure->bombsLaid, 1) << "after the cooldown Return lays a bomb";
  // "Ja, zum Hauptmenü" is the first item.
  press(PLkeyEscape);
  press(PLkeyReturn);
  // w->arena is null now, but the fixture's a still holds the old address and must not be used
  // from here on.
  EXPECT_EQ(w->arena, nullptr) << "yes, quit: the arena is gone";
  EXPECT_EQ(w->stateId, world_stateMainMenu);
}

TEST_F(WorldFrames, TheSystemLanguageAppliesUnlessThePlayerChoseOne) {
  struct Case {
    u32 system;
    const char* file;
    i32 language;
  };
  // The stored language counts only together with eigene_sprache 1. A German system with language
  // 1 alone gives 0; with both lines it gives 1.
  const Case cases[] = {
      {ZXlanguageGerman, "", 0},
      {ZXlanguageFrench, "", 1},
      {ZXlanguageGerman, "language              1\n", 0},   // not chosen: the system's
      {ZXlanguageFrench, "eigene_sprache        1\n", 1},   // chosen, nothing stored: the default
      {ZXlanguageFrench, "eigene_sprache        1\nlanguage              0\n", 0},
      {ZXlanguageGerman, "eigene_sprache        1\nlanguage              1\n", 1},
  };
  for (const Case& c : cases) {
    kftest::writeFile(dir / "options.txt", c.file);
    ZXlocaleSetLanguage(c.system);
    ZS_object* other = ZS_obj_create(world_class());
    // This is a second world beside the fixture's. Its init is called by hand, after the options
    // file was written, and the object it returns is the one to use.
    auto* started = static_cast<world*>(ZS_slotAs<ZS_object*(ZS_object*)>(other, ZS_slotInit)(other));
    auto* s = static_cast<settings*>(started->settings);
    EXPECT_EQ(s->language, c.language) << c.system << " " << c.file;
    ZS_obj_delete(s);  // writes the file the next start reads
    EXPECT_NE(kftest::readFile(dir / "options.txt").find("language              " + std::to_string(c.language)),
              std::string::npos);
    ZS_obj_delete(started);
  }
}

// ---------------------------------------------------------------- input actions

TEST_F(WorldFrames, AFreshStoreGivesTheDefaultKeys) {
  // Every action's three bindings: the keyboard's scan codes, -1 unbound.
  constexpr u32 kNone = ZXbindUnbound;
  struct Case {
    i32 action;
    u32 first, second;
  };
  // The low byte is the scan code, with 0x80 added for the extended keys: Up is 0x48, so 0xC8. An
  // axis takes two keys, right before left and up before down.
  const Case cases[] = {
      {inputAction(0, inputOffsetX), 0x010000CD, 0x010000CB},     // Right, Left
      {inputAction(0, inputOffsetY), 0x010000C8, 0x010000D0},     // Up, Down
      {inputAction(0, inputOffsetBomb), 0x0100001C, kNone},       // Return
      {inputAction(0, inputOffsetJump), 0x01000036, kNone},       // right Shift
      {inputAction(0, inputOffsetExtra), 0x0100009D, kNone},      // right Ctrl
      {inputAction(1, inputOffsetX), 0x01000020, 0x0100001F},     // D, S
      {inputAction(1, inputOffsetY), 0x01000012, 0x0100002D},     // E, X
      {inputAction(1, inputOffsetBomb), 0x0100001E, kNone},       // A
      {inputAction(1, inputOffsetJump), 0x0100002E, kNone},       // C
      {inputAction(1, inputOffsetExtra), 0x01000010, kNone},      // Q
      {inputEsc, 0x01000001, kNone},                              // Escape
      {inputChat, 0x010000D2, kNone},                             // Insert
      {inputPause, 0x010000C5, kNone},                            // Pause
      {inputMenuX, 0x010000CD, 0x010000CB},                       // Right, Left
      {inputMenuY, 0x010000C8, 0x010000D0},                       // Up, Down
      {inputEnter, 0x0100001C, kNone},                            // Return
  };
  for (const Case& c : cases) {
    u32 first, second, third;
    ZXinputGetBindings(c.action, &first, &second, &third);
    EXPECT_EQ(first, c.first) << c.action;
    EXPECT_EQ(second, c.second) << c.action;
    EXPECT_EQ(third, kNone) << c.action;
  }
  // These two ranges get no default key; 62, named Dummy 3 below, is one of them.
  for (i32 id = 20; id <= 49; ++id) EXPECT_EQ(firstBinding(id), ZXbindUnbound) << id;
  for (i32 id = 60; id <= 64; ++id) EXPECT_EQ(firstBinding(id), ZXbindUnbound) << id;
  // An axis has one text for both directions, parted by an exclamation mark.
  EXPECT_STREQ(ZXinputSignalText(inputAction(3, inputOffsetY)), "Up!Down") << "in the settings' language, English";
  EXPECT_STREQ(ZXinputSignalText(62), "Dummy 3");
}

TEST_F(WorldFrames, StoredBindingsComeBackUnlessTheControlsAreReset) {
  const i32 bomb = inputAction(0, inputOffsetBomb);
  // 0x39 is the space bar, unlike the default 0x1C, so the check can tell a restored binding from
  // a default one.
  ZXinputBind(bomb, 0x01000039u, ZXbindUnbound, ZXbindUnbound);
  ZXinputSaveConfig();
  ZS_record_reset();
  ZS_stringOf<8> name;
  name.init();
  // The name must be the one setupInputActions loads from, as that call is what brings the binding
  // back.
  ZS_str_set(name, "input");
  ASSERT_TRUE(ZS_config_save(name));
  setupInputActions();
  EXPECT_EQ(firstBinding(bomb), 0x01000039u);

  auto* s = static_cast<settings*>(w->settings);
  // The flag outranks the stored binding and works once: the set-up restores Return and clears the
  // flag.
  s->reset_controls = 1;
  setupInputActions();
  EXPECT_EQ(firstBinding(bomb), 0x0100001Cu);
  EXPECT_EQ(s->reset_controls, 0);
  ZS_config_delete(name);
}

}  // namespace
