// The developer choosers of the world: their pages, and where each choice
// leads (the states they enter, by id).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/classes/base.h"
#include "frontend/widgets/menu_backdrop.h"
#include "game/world/world.h"
#include "game/world/world_intro.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives the world's chooser pages and checks which state each choice enters. enter sets a state
// by its slot and id, pick writes a choice into the open menu, and both then run a frame so that
// the world can act on it. pick needs w->menu to be a list, so a page must be open first.
class WorldChoosers : public FrontEndFixture {
 protected:
  void enter(int slot, u32 id) {
    ZS_state_set(w, slot, id);
    frameOf(w);
  }
  void pick(i32 value) {
    menu_list_setChosen(static_cast<menu_list*>(w->menu), value);
    frameOf(w);
  }
};

TEST_F(WorldChoosers, LevelChoiceStartsTheLevelOrCancelsToTheMainMenu) {
  enter(world_slotChooseWorld, world_stateChooseWorld);
  EXPECT_EQ(lines(w->menu), (std::vector<std::string>{"WELT AUSW\xc4HLEN", "", "WELT 1", "WELT 2", "WELT 3", "WELT 4",
                                                      "ABBRUCH"}));
  frameOf(w);
  EXPECT_EQ(w->stateId, world_stateChooseWorld) << "waits for a choice";
  // Choices count from 0 at the first item, below the two heading lines: 1 is WELT 2.
  pick(1);
  EXPECT_EQ(w->worldIndex, 1);
  EXPECT_EQ(w->stateId, world_stateChooseLevel);
  frameOf(w);
  EXPECT_EQ(lines(w->menu).at(4), "LEVEL 2/3") << "level 3 of world 2";
  pick(5);
  EXPECT_EQ(w->stateId, world_stateMainMenu) << "Abbruch: the main menu, not the world chooser";
  EXPECT_EQ(w->worldIndex, 1);
  EXPECT_EQ(w->menu, nullptr);

  enter(world_slotChooseLevel, world_stateChooseLevel);
  pick(4);
  EXPECT_EQ(w->levelIndex, 4);
  EXPECT_EQ(w->stateId, world_stateStartSingle);
}

TEST_F(WorldChoosers, SequenceChoiceDeletesTheBackdropAndComesBack) {
  // Makes sure a backdrop exists, so that the null check below shows it was deleted.
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureMenuBackdrop)(w);
  enter(world_slotChooseSequence, world_stateChooseSequence);
  EXPECT_EQ(w->menuBackdrop, nullptr);
  EXPECT_EQ(lines(w->menu).size(), 8u);
  EXPECT_EQ(lines(w->menu).at(6), "ENDSEQUENZ");
  pick(4);
  EXPECT_EQ(w->worldIndex, 4) << "the end sequence";
  EXPECT_EQ(w->stateId, world_statePlaySequence);
  frameOf(w);
  auto* intro = static_cast<world_intro*>(w->sequenceIntro);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->returnSelector, world_intro_returnNone);
  EXPECT_EQ(intro->skip, 0) << "the chooser's scene plays";
  EXPECT_EQ(static_cast<base*>(intro->sceneBackdrop)->model, 0xa000fc45u) << "the end sequence's backdrop";
  EXPECT_EQ(w->stateId, world_statePlaySequence) << "waits while the scene runs";
  ZS_obj_delete(intro);
  frameOf(w);
  EXPECT_EQ(w->stateId, world_stateChooseSequence) << "the chooser comes back once the scene has gone";
  // The last frame only changed the state; the chooser gets a frame of its own before pick writes
  // into its menu.
  frameOf(w);
  pick(5);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
}

}  // namespace
