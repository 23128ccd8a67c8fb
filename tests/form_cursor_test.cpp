// The cursors of the lobby's forms on a page of the world: their move
// tables, the frame's travel before any input counts, confirm on a field
// and on a button, the create-game form's players row, and the field each
// text cell hands the front end for typing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/lobby/create_channel_cursor.h"
#include "frontend/lobby/create_game_cursor.h"
#include "frontend/lobby/login_cursor.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "tests/support/front_end_fixture.h"

namespace {

// Tests form cursors one frame at a time on a page that make puts into the world's menu field. A
// test calls make, lets settle run until the highlight frame stands still, then sends one frame of
// input and reads the cell, the page's highlight and its chosen item. The settle in between
// matters because input that arrives while the frame travels is ignored. make overwrites page, so
// the test that makes several cursors deletes each page before the next call.
class FormCursor : public FrontEndFixture {
 protected:
  // A page of `items` items as the world's current page, then the cursor.
  form_cursor* make(const std::function<form_cursor*()>& create, i32 items) {
    page = menu_page_create(menu_page_class());
    for (i32 i = 0; i < items; ++i) menu_page_addItemAt(page, ZS_str_temp("x", 1), -100.0f, 30.0f * i);
    // create takes no argument, so the cursor can reach the page only through the world; the page
    // must be in this field before create runs.
    ZS_objref_assign(&w->menu, page);
    return create();
  }
  // Hides the fixture's function of the same name, which is why settle and input spell out
  // FrontEndFixture::frameOf to run a frame.
  static highlight_frame* frameOf(form_cursor* c) { return static_cast<highlight_frame*>(c->cursorFrame); }
  // Frames without input until the highlight frame stands on its cell.
  static void settle(form_cursor* c) {
    // A fixed number of frames with no check for arrival: a travel longer than 200 frames would
    // make the next input call go unheeded.
    for (int i = 0; i < 200; ++i) FrontEndFixture::frameOf(c);
  }
  // One frame with the axes or the fire button held.
  static void input(form_cursor* c, f32 x, f32 y, f32 fire = 0) {
    ZXinputAxes()[inputMenuX] = x;
    ZXinputAxes()[inputMenuY] = y;
    ZXinputAxes()[inputEnter] = fire;
    FrontEndFixture::frameOf(c);
    clearInput();
  }
  menu_page* page = nullptr;
};

// The four lists are indexed by the starting cell and must have the same length; the length of
// right also sets how many items the page gets.
struct MoveTable {
  const char* name;
  std::function<form_cursor*()> create;
  // Expected cell after right, left, up, down from each cell.
  std::vector<i32> right, left, up, down;
};

TEST_F(FormCursor, MoveTablesWithoutWrapAround) {
  // In login, cells 0 and 1 are text rows and 2 to 4 are buttons side by side: right from 2 gives
  // 3, right from 4 stays on 4, and up from each button gives 1.
  const std::vector<MoveTable> tables = {
      {"login", [] { return login_cursor_create(); },
       {0, 1, 3, 4, 4}, {0, 1, 2, 2, 3}, {0, 0, 1, 1, 1}, {1, 2, 2, 3, 4}},
      {"create_channel", [] { return create_channel_cursor_create(); },
       {0, 1, 3, 3}, {0, 1, 2, 2}, {0, 0, 1, 1}, {1, 2, 2, 3}},
      {"create_game", [] { return create_game_cursor_create(); },
       {0, 1, 2, 3, 5, 5}, {0, 1, 2, 3, 3, 4}, {0, 0, 1, 2, 3, 3}, {1, 2, 3, 4, 4, 5}},
  };
  struct Direction {
    const char* name;
    f32 x, y;
    std::vector<i32> MoveTable::*expected;
  };
  const Direction directions[] = {{"right", 1, 0, &MoveTable::right},
                                  {"left", -1, 0, &MoveTable::left},
                                  {"up", 0, 1, &MoveTable::up},
                                  {"down", 0, -1, &MoveTable::down}};
  for (const MoveTable& t : tables) {
    const i32 cells = static_cast<i32>(t.right.size());
    form_cursor* c = make(t.create, cells);
    EXPECT_EQ(menu_list_isLocked(page), 1) << t.name << ": the cursor navigates, not the page";
    for (const Direction& d : directions) {
      for (i32 cell = 0; cell < cells; ++cell) {
        // Setting the cell directly tests every start cell even if an earlier move went wrong;
        // settle then brings the frame there so that the input counts.
        c->cursorCell = cell;
        settle(c);
        EXPECT_EQ(menu_list_getHighlight(page), cell) << t.name;
        input(c, d.x, d.y);
        // The member pointer picks the list for the direction: login, down, cell 1 reads down[1]
        // and expects 2.
        EXPECT_EQ(c->cursorCell, (t.*d.expected)[static_cast<size_t>(cell)])
            << t.name << " " << d.name << " from " << cell;
        EXPECT_EQ(menu_list_getChosen(page), -1) << "moves choose nothing";
      }
    }
    ZS_obj_delete(c);
    ZS_obj_delete(page);
  }
}

TEST_F(FormCursor, InputWaitsForTheFrameAndConfirmJumpsToTheFirstButton) {
  form_cursor* c = make([] { return login_cursor_create(); }, 5);
  highlight_frame* f = frameOf(c);
  input(c, 0, -1);  // the frame is still on its way to the name row
  EXPECT_EQ(c->cursorCell, 0) << "no move before the frame has arrived";
  settle(c);
  EXPECT_FLOAT_EQ(f->position[0], -27.0f);
  EXPECT_FLOAT_EQ(f->position[1], -10.8f);
  // scale[2] is 0 on a text row and 1 on a button, as the check on the first button below shows.
  EXPECT_FLOAT_EQ(f->scale[2], 0.0f);

  input(c, 0, -1);
  EXPECT_EQ(c->cursorCell, 1);
  input(c, 0, -1);
  EXPECT_EQ(c->cursorCell, 1) << "the frame travels to the password row first";

  // Confirm on a text row: the first button, not chosen; Enter held while
  // the frame travels chooses nothing either.
  settle(c);
  // The first of the five frames moves from 1 to 2. Cell 2 is a button, so any later frame that
  // was accepted during the travel would show up as a chosen item.
  for (int i = 0; i < 5; ++i) input(c, 0, 0, 1);
  EXPECT_EQ(c->cursorCell, 2);
  EXPECT_EQ(menu_list_getChosen(page), -1);
  settle(c);
  EXPECT_FLOAT_EQ(f->position[0], -18.0f);
  EXPECT_FLOAT_EQ(f->position[1], -0.7f);
  EXPECT_FLOAT_EQ(f->targetWidth, 20.0f);
  EXPECT_FLOAT_EQ(f->scale[2], 1.0f);
  // The axis wins over the fire button: this moves from 2 to 3, which is why the plain confirm
  // after the next settle chooses 3.
  input(c, 1, 0, 1);
  EXPECT_EQ(menu_list_getChosen(page), -1) << "a confirm with an axis held is no confirm";
  settle(c);
  input(c, 0, 0, 1);
  EXPECT_EQ(c->cursorCell, 3);
  EXPECT_EQ(menu_list_getChosen(page), 3) << "the button under the cursor is chosen";
  EXPECT_EQ(menu_list_getHighlight(page), 3);

  ZS_obj_delete(page);
  ASSERT_EQ(w->menu, nullptr);
  // With a page, up from cell 3 would lead to cell 1.
  input(c, 0, 1);
  EXPECT_EQ(c->cursorCell, 3) << "without a page nothing happens";
  // Counted after the page is gone, so the difference of two is the cursor and its highlight frame
  // alone.
  const i32 objects = ZS_obj_count();
  ZS_obj_delete(c);
  EXPECT_EQ(ZS_obj_count(), objects - 2) << "the cursor deletes its frame with itself";
}

TEST_F(FormCursor, CreateGamePlayersRowStepsAndShiftsTheFrame) {
  auto* c = static_cast<create_game_cursor*>(make([] { return create_game_cursor_create(); }, 6));
  highlight_frame* f = frameOf(c);
  auto getStep = [&] { return ZS_slotAs<i32(ZS_object*)>(c, create_game_cursor_slotGetStep)(c); };
  c->cursorCell = 1;
  settle(c);
  input(c, 0, -1);
  ASSERT_EQ(c->cursorCell, 2);
  settle(c);
  EXPECT_FLOAT_EQ(f->position[0], -27.0f) << "the players row keeps the frame's x";
  EXPECT_NEAR(f->position[1], -3.8f, 1e-5f);
  // Right does not change the cell here but moves the target by 8 each time: -19, -11, then -3.
  for (int i = 1; i <= 3; ++i) {
    input(c, 1, 0);
    EXPECT_EQ(getStep(), 1);
    EXPECT_FLOAT_EQ(f->targetX, -27.0f + 8.0f * i) << "every step shifts the frame";
    FrontEndFixture::frameOf(c);
    EXPECT_EQ(getStep(), 0) << "a step lasts one frame";
    settle(c);
  }
  input(c, -1, 0);
  EXPECT_EQ(getStep(), -1);
  EXPECT_EQ(c->cursorCell, 2);
  settle(c);
  // The jump passes over the mode row, cell 3, although that is the next cell down.
  input(c, 0, 0, 1);
  EXPECT_EQ(c->cursorCell, 4) << "confirm on the players row jumps to OK";
  EXPECT_EQ(menu_list_getChosen(page), -1);
  settle(c);
  input(c, -1, 0);
  EXPECT_EQ(c->cursorCell, 3) << "left on OK reaches the mode row";
  settle(c);
  EXPECT_FLOAT_EQ(f->position[0], -18.0f) << "the mode row keeps the frame's x";
  EXPECT_NEAR(f->position[1], -0.3f, 1e-5f);
  input(c, 0, 0, 1);
  EXPECT_EQ(menu_list_getChosen(page), 3) << "confirm on the mode row chooses the mode item";
}

TEST_F(FormCursor, LoginCursorHandsTheFieldToTheFrontEnd) {
  // The string is initialised before it is set; the name and the password differ so that the
  // buffer shows which field was loaded.
  st->login_name.init();
  ZS_str_set(st->login_name, "ANNA");
  ZS_str_set(fe->loginPassword, "PW");
  form_cursor* c = make([] { return login_cursor_create(); }, 5);
  settle(c);
  input(c, 0, -1);
  EXPECT_EQ(fe->loginField, 1);
  EXPECT_EQ(std::string(fe->textBuffer.text, fe->textBuffer.length), "PW");
  settle(c);
  input(c, 0, -1);
  EXPECT_EQ(fe->loginField, 1) << "a button keeps the field that is typed into";
  settle(c);
  input(c, 0, 1);
  settle(c);
  // Second step up, from 1 to 0: back on the name row, the buffer must be loaded again with the
  // stored name instead of the password.
  input(c, 0, 1);
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(fe, front_end_slotGetLoginMode)(fe), 0);
  EXPECT_EQ(std::string(fe->textBuffer.text, fe->textBuffer.length), "ANNA");
}

}  // namespace
