// The in-game display of a figure: the pieces its HUD creation makes, their
// places in both layouts, the team bars, and what updatePlayerHud shows over
// frames of 16 ms (the badge's notice window, the item icon, a dead figure).

#include <gtest/gtest.h>

#include <string>

#include "engine/script/classes/initexit.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_badge.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_figure.h"
#include "game/hud/hud_marker.h"
#include "game/hud/hud_player.h"
#include "game/hud/hud_portrait.h"
#include "game/world/player_record.h"
#include "game/world/world.h"
#include "tests/game_frames.h"

namespace {

// The tests use this id for the badge's resting image: it shows while hearts are left and no item
// notice is running.
constexpr u32 kHeart = 0xa000fb46;

// A figure with the player figure's fields and the slots the display reads.
struct FigureState {
  i32 outOfPlay = 0, bits = 0;
};
// Inverse of what figure() does when it sets the model: a figure made with index 3 has model base
// + 3 and answers 3 here.
i32 figureIndex(player_figure* self) { return static_cast<i32>(self->model - player_figure_modelBase); }
i32 hearts(player_figure* self) { return self->hearts; }
i32 score(player_figure* self) { return self->score; }
i32 outOfPlay(player_figure* self) { return self->outOfPlay; }
void specialBits(player_figure* self, i32* bits) { *bits = self->died; }  // the test keeps the bits in `died`
// Sits in the main slot, so a test sees a changed field in the display only after the next
// frames.step().
void perFrame(player_figure* self) { updatePlayerHud(self); }
void destroy(player_figure* self) {
  player_figure_deleteHud(self);
  walker_destroy(self);
}
// Built on the first call and then shared by the tests. Slots not listed here come from
// player_figure_class(), and the size is that of player_figure because the class adds no fields.
const ZS_class& testFigureClass() {
  static const ZS_class cls("hud_test_figure", sizeof(player_figure), 1, &player_figure_class(),
                            {{ZS_slotMain, ZS_fn<perFrame>()},
                             {ZS_slotDestroy, ZS_fn<destroy>()},
                             {player_figure_slotFigureIndex, ZS_fn<figureIndex>()},
                             {player_figure_slotHearts, ZS_fn<hearts>()},
                             {player_figure_slotScore, ZS_fn<score>()},
                             {player_figure_slotIsOutOfPlay, ZS_fn<outOfPlay>()},
                             {player_figure_slotSpecialItemBits, ZS_fn<specialBits>()}});
  return cls;
}

class HudPieces : public ::testing::Test {
 protected:
  // Two tests call this again midway to go on in a fresh world. That is why w is read anew here,
  // and why those tests make their figures again after the call.
  void SetUp() override {
    a = kftest::worldWithArena(17);
    w = world_get();
  }
  void TearDown() override { ZS_obj_delete_all(); }

  // Call this before figure(): the HUD creation chooses its layout and the team bars from the type
  // and mode. Records are appended in order, so record i belongs to the figure with playerIndex i,
  // and the teams alternate 0, 1, 0, 1.
  void game(i32 type, i32 mode, i32 players) {
    w->gameType = type;
    w->mpMode = mode;
    for (i32 i = 0; i < players; ++i) {
      player_record& r = player_append();
      r.team = i % 2;
      r.lives = 3;
    }
  }
  // The index and the model must be set before the HUD is created, because the places follow from
  // the player's slot and the portrait image from the figure index.
  player_figure* figure(i32 index, i32 figureIndex = 2) {
    player_figure* f = static_cast<player_figure*>(ZS_obj_create(testFigureClass()));
    f->playerIndex = index;
    f->model = player_figure_modelBase + static_cast<u32>(figureIndex);
    player_figure_createHud(f);
    return f;
  }
  static base_nocam* piece(ZS_objref ref) { return static_cast<base_nocam*>(ref); }

  world* w = nullptr;
  arena* a = nullptr;
  kftest::GameFrames frames;
};

TEST_F(HudPieces, SinglePlayerUsesTheLargeLayout) {
  game(world_gameSingle, 1, 1);
  player_figure* f = figure(0, 3);
  base_nocam* p = piece(f->hudPlayer);
  // The figure's image is picked by its index: for figure 3 the id is 0xa0006035 + 3 = 0xa0006038.
  EXPECT_EQ(p->model, 0xa0006035u + 3);
  EXPECT_FLOAT_EQ(p->position[0], -27.0f);
  EXPECT_FLOAT_EQ(p->position[1], -20.0f);
  EXPECT_FLOAT_EQ(p->position[2], 30.0f);
  EXPECT_FLOAT_EQ(p->scale[0], 9.0f);
  EXPECT_FLOAT_EQ(p->scale[2], 1.0f);
  EXPECT_FLOAT_EQ(piece(f->hudPortrait)->position[1], -13.0f);
  EXPECT_FLOAT_EQ(piece(f->hudPortrait)->scale[1], 5.0f);
  EXPECT_FLOAT_EQ(piece(f->hudBadge)->position[0], -22.0f);
  // In spite of its name this piece carries the item icon, while the figure's own image is on
  // hudPlayer. No frame has run yet, so it is still empty.
  EXPECT_EQ(piece(f->hudPortrait)->model, 0u);
  hud_counter* c = static_cast<hud_counter*>(f->hudCounter);
  EXPECT_EQ(c->smallLayout, 0);
  EXPECT_FLOAT_EQ(c->position[2], 30.0f);
  EXPECT_FLOAT_EQ(c->scale[0], 0.1f);
  EXPECT_FLOAT_EQ(c->scale[2], 0.1f);
  EXPECT_EQ(ZS_vec_count(w->players), 1);
  EXPECT_EQ(static_cast<hud_player*>(f->hudPlayer)->marker, nullptr);
  // Deleting the HUD deletes the four pieces.
  ZS_object* pieces[4] = {f->hudCounter, f->hudPlayer, f->hudPortrait, f->hudBadge};
  // The pointers are copied beforehand because this call clears the figure's own references. An
  // index of -1 means that the object is no longer known to the object system.
  player_figure_deleteHud(f);
  for (ZS_object* o : pieces) EXPECT_EQ(ZS_obj_index_of(o), -1);
  EXPECT_EQ(f->hudCounter, nullptr);
}

// In the team modes of the multiplayer game types; single player leaves the
// mode of an earlier multiplayer game as it was and shows no bar.
TEST_F(HudPieces, TeamBarsOnlyInTheTeamModes) {
  const struct {
    i32 type, mode;
    bool bars;
  } modes[] = {{world_gameLocal, 1, false}, {world_gameLocal, 2, true},  {world_gameLocal, 3, false},
               {world_gameLocal, 4, true},  {world_gameLocal, 5, false}, {world_gameLan, 2, true},
               {world_gameSingle, 2, false}, {world_gameSingle, 4, false}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.type);
    // Each row needs a world of its own, otherwise the players of the row before would still
    // count.
    SetUp();
    game(m.type, m.mode, 8);
    for (i32 slot = 0; slot < 8; ++slot) {
      player_figure* f = figure(slot);
      hud_player* p = static_cast<hud_player*>(f->hudPlayer);
      EXPECT_FLOAT_EQ(p->scale[0], m.type == world_gameSingle ? 9.0f : 8.0f);
      if (!m.bars) {
        EXPECT_EQ(p->marker, nullptr) << "mode " << m.mode;
        continue;
      }
      ASSERT_NE(p->marker, nullptr) << "mode " << m.mode << " slot " << slot;
      base_nocam* bar = piece(p->marker);
      // The team comes from the record that game() made, so slot 5 is in team 1 and gets the base
      // image + 1.
      EXPECT_EQ(bar->model, hud_marker_imageBase + static_cast<u32>(slot % 2));
      EXPECT_FLOAT_EQ(bar->position[0], p->position[0] + 5.0f);
      // The bar is shifted 2 units towards the middle of the screen: a portrait at y -20 has it at
      // -18, one at y 20 has it at 18.
      EXPECT_FLOAT_EQ(bar->position[1], p->position[1] <= 0 ? p->position[1] + 2.0f : p->position[1] - 2.0f);
      EXPECT_FLOAT_EQ(bar->scale[0], 10.0f);
      EXPECT_FLOAT_EQ(bar->scale[1], 2.0f);
      // Kept in a local because the portrait that holds this reference is deleted by the next
      // call.
      ZS_object* marker = p->marker;
      player_figure_deleteHud(f);
      EXPECT_EQ(ZS_obj_index_of(marker), -1) << "the bar goes with its portrait";
    }
  }
}

TEST_F(HudPieces, SmallLayoutPlacesBySlot) {
  game(world_gameLan, 1, 8);
  // Slots 0 to 3 take the outer columns and slots 4 to 7 the inner ones, so up to four players
  // stand in the corners. Within each group of four, the first two share one row and the last two
  // the other.
  const f32 counters[8][2] = {{-750, -250}, {-210, -250}, {-750, 230}, {-210, 230},
                              {-580, -250}, {-390, -250}, {-580, 230}, {-390, 230}};
  const f32 badges[8][2] = {{-25, -18}, {25, -18}, {-25, 18}, {25, 18}, {-10, -18}, {6, -18}, {-10, 18}, {6, 18}};
  for (i32 slot = 0; slot < 8; ++slot) {
    player_figure* f = figure(slot);
    hud_counter* c = static_cast<hud_counter*>(f->hudCounter);
    EXPECT_EQ(c->smallLayout, 1);
    EXPECT_FLOAT_EQ(c->position[2], 35.0f);
    EXPECT_FLOAT_EQ(c->slotPosition[0], counters[slot][0]);
    EXPECT_FLOAT_EQ(c->slotPosition[1], counters[slot][1]);
    EXPECT_FLOAT_EQ(piece(f->hudBadge)->position[0], badges[slot][0]);
    EXPECT_FLOAT_EQ(piece(f->hudBadge)->position[1], badges[slot][1]);
    EXPECT_FLOAT_EQ(piece(f->hudBadge)->scale[0], 3.5f);
  }
}

TEST_F(HudPieces, TheNoticeShowsFromPointThreeToTwoPointOneSecondsThenTheHeart) {
  game(world_gameSingle, 1, 1);
  player_figure* f = figure(0);
  // A heart must be left, or the badge would be blank after the notice and the last checks could
  // not tell the two states apart.
  f->hearts = 1;
  // As a random item sets it: 2.3 s, the new model + 48.
  const u32 icon = 0xa000fb40 + 48;
  f->itemDisplayTime = 2.3f;
  f->itemIcon = static_cast<i32>(icon);
  frames.step();  // frame time 0
  f32 t = 0;
  f32 firstShown = -1, lastShown = -1;
  // Runs past the 2.3 s of the notice, so that the badge is back to its resting image when the
  // loop ends.
  while (t < 3.0f) {
    frames.step();
    t += 0.016f;
    const u32 shown = piece(f->hudBadge)->model;
    if (shown == icon) {
      // The value -1 stands for not seen yet. If the icon never appears, both times stay at -1 and
      // the checks after the loop fail.
      if (firstShown < 0) firstShown = t;
      lastShown = t;
    } else if (t < 2.3f) {
      EXPECT_EQ(shown, 0u) << "blank around the notice at " << t;
    }
  }
  // The window can only be met to within one frame. With steps of 0.016 s the first frame past 0.3
  // is the 19th, at 0.304, and the last one before 2.1 is the 131st, at 2.096. The extra 1e-4
  // covers the rounding of the summed floats.
  EXPECT_NEAR(firstShown, 0.3f, 0.016f + 1e-4f);
  EXPECT_NEAR(lastShown, 2.1f, 0.016f + 1e-4f);
  EXPECT_EQ(piece(f->hudBadge)->model, kHeart) << "after the notice: the heart, while hearts are left";
  f->hearts = 0;
  frames.step();
  EXPECT_EQ(piece(f->hudBadge)->model, 0u);
}

TEST_F(HudPieces, TheItemIconOnlyForExactlyOneBit) {
  game(world_gameSingle, 1, 1);
  player_figure* f = figure(0);
  // Bits 1, 2, 4 and 8 have an icon each, and a mix of them shows none. The value 16 is a single
  // bit too, but it has no icon.
  const struct {
    i32 bits;
    u32 icon;
  } cases[] = {{0, 0},          {1, 0xa000fb47}, {2, 0xa000fb4c}, {4, 0xa000fb45}, {8, 0xa000fb43},
               {1 | 4, 0},      {2 | 8, 0},      {15, 0},         {16, 0}};
  for (const auto& c : cases) {
    // One figure goes through all the rows, so the rows that expect 0 after an icon also prove
    // that the old icon is taken away.
    f->died = c.bits;
    frames.step();
    EXPECT_EQ(piece(f->hudPortrait)->model, c.icon) << "bits " << c.bits;
  }
}

TEST_F(HudPieces, CounterFollowsTheFigureAndADeadMultiplayerFigureShowsNothing) {
  game(world_gameLocal, 1, 2);
  player_figure* f = figure(1);
  f->score = 42;
  f->hearts = 2;
  f->died = 4;
  frames.step();
  hud_counter* c = static_cast<hud_counter*>(f->hudCounter);
  EXPECT_EQ(std::string(c->scoreText.text, c->scoreText.length), "00042");
  // The lives come from the player's record, which game() set to 3, and not from a field of the
  // figure.
  EXPECT_EQ(std::string(c->livesText.text, c->livesText.length), " x 3");
  EXPECT_EQ(c->hidden, 0);
  EXPECT_EQ(piece(f->hudBadge)->model, kHeart);
  // Hearts and item bits stay as they were, so only this flag can be what empties the badge and
  // the icon and hides the counter.
  f->outOfPlay = 1;
  frames.step();
  EXPECT_EQ(piece(f->hudBadge)->model, 0u);
  EXPECT_EQ(piece(f->hudPortrait)->model, 0u);
  EXPECT_EQ(c->hidden, 1);
  // In single player a figure out of play keeps its display.
  SetUp();
  game(world_gameSingle, 1, 1);
  f = figure(0);
  f->hearts = 1;
  f->outOfPlay = 1;
  frames.step();
  EXPECT_EQ(piece(f->hudBadge)->model, kHeart);
  EXPECT_EQ(static_cast<hud_counter*>(f->hudCounter)->hidden, 0);
  // Without an arena nothing changes.
  ZS_objref_assign(&w->arena, nullptr);
  // With an arena, no hearts would blank the badge on the next frame. The heart that stays proves
  // that the update left the display alone.
  f->hearts = 0;
  frames.step();
  EXPECT_EQ(piece(f->hudBadge)->model, kHeart);
}

}  // namespace
