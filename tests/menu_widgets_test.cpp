// The menu widgets: navigation frame by frame from the input action values,
// the lines' upper-casing, the owned rows of a table, and the highlight
// frame's easing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/poll.h"
#include "engine/script/objects.h"
#include "engine/script/strings.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_page.h"
#include "frontend/widgets/menu_table.h"

namespace {

// Tests the menu widgets without a window. A test writes action values straight into the shared
// array behind ZXinputAxes(), calls a navigation slot once per simulated frame, and reads back the
// highlight, the choice and the last horizontal step. The array keeps its values between calls, so
// they have to be cleared before a new set is written. Later tests leave input aside and check
// line storage, object ownership and a size change driven by ZS_frame_dt. The constants here are
// indexes into the array, with kPlayerX the start of the players' blocks.
constexpr i32 kAxisX = 68, kAxisY = 69, kEnter = 70, kPlayerX = 10;

ZS_string* text(const std::string& s) { return ZS_str_temp(s.data(), s.size()); }

std::string lineText(menu_list* list, i32 i) {
  const menu_line& line = menu_list_line(list, i);
  return std::string(line.text.text, line.text.length);
}

class MenuWidgets : public ::testing::Test {
 protected:
  void SetUp() override { clearAxes(); }
  void TearDown() override {
    // The tests do not delete their pages themselves; this clears them, so object counts and
    // indexes do not carry over into the next test.
    ZS_obj_delete_all();
    clearAxes();
  }
  static void clearAxes() { std::memset(ZXinputAxes(), 0, 100 * sizeof(f32)); }
  // A list page with a label, three items and a label between them.
  menu_page* plainPage() {
    menu_page* page = menu_page_create(menu_page_class());
    menu_list_addLabel(page, text("Title"));
    menu_list_addItem(page, text("one"));
    menu_list_addItem(page, text("two"));
    menu_list_addLabel(page, text(""));
    menu_list_addItem(page, text("three"));
    return page;
  }
  // One frame of input: the values, then the page's navigation.
  static void frame(menu_page* page, f32 x, f32 y, f32 fire) {
    // A player action set by an earlier step would otherwise still add to the menu axes in this
    // frame.
    clearAxes();
    ZXinputAxes()[kAxisX] = x;
    ZXinputAxes()[kAxisY] = y;
    ZXinputAxes()[kEnter] = fire;
    ZS_slotAs<void(ZS_object*)>(page, menu_list_slotNavigate)(page);
  }
};

// A step is taken when the axis value changes, not while it stays. The rows build on each other:
// each starts from the highlight and the axis values that the row before left, so a row cannot be
// moved or dropped alone.
TEST_F(MenuWidgets, NavigationFrameByFrame) {
  struct Step {
    const char* what;
    f32 x, y, fire;
    i32 highlight, chosen, deltaX;
  };
  // y > 0 is up, toward the first line.
  const std::vector<Step> steps = {
      {"nothing pressed", 0, 0, 0, 0, -1, 0},
      {"down steps once", 0, -1, 0, 1, -1, 0},
      {"held down does not step again", 0, -1, 0, 1, -1, 0},
      {"still held", 0, -1, 0, 1, -1, 0},
      {"down again skips the label", 0, 0, 0, 1, -1, 0},
      {"", 0, -1, 0, 2, -1, 0},
      {"down on the last item wraps to the first", 0, 0, 0, 2, -1, 0},
      {"", 0, -1, 0, 0, -1, 0},
      {"up on the first wraps to the last", 0, 1, 0, 2, -1, 0},
      {"right on a plain page chooses nothing", 0, 0, 0, 2, -1, 0},
      {"", 1, 0, 0, 2, -1, 1},
      {"held right: no new step", 1, 0, 0, 2, -1, 0},
      {"left", -1, 0, 0, 2, -1, -1},
      {"released", 0, 0, 0, 2, -1, 0},
      {"confirm chooses the highlighted item", 0, 0, 1, 2, 2, 0},
      {"a chosen page ignores input", 0, 1, 0, 2, 2, 0},
  };
  // One page serves all rows, because the page itself has to remember the previous frame's input.
  // Going from y -1 straight to 1 counts as a new step even without a frame at 0 between them, as
  // the wrap from item 0 to item 2 shows.
  menu_page* page = plainPage();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    frame(page, s.x, s.y, s.fire);
    EXPECT_EQ(menu_list_getHighlight(page), s.highlight);
    EXPECT_EQ(menu_list_getChosen(page), s.chosen);
    // The delta lasts one frame: 1 when right is first pressed, 0 while it is held, and -1 when
    // left follows directly.
    EXPECT_EQ(menu_list_getLastDeltaX(page), s.deltaX);
  }
  menu_list_setChosen(page, -1);
  // The last row left the axis at up. This neutral frame releases it, so the down in the next
  // frame is a clean step, from item 2 round to item 0.
  frame(page, 0, 0, 0);
  frame(page, 0, -1, 0);
  EXPECT_EQ(menu_list_getHighlight(page), 0) << "setChosen(-1) enables the navigation again";
}

TEST_F(MenuWidgets, PlayerOnesControlsAddToTheMenuAxes) {
  menu_page* page = plainPage();
  clearAxes();
  ZXinputAxes()[kPlayerX + 1] = -1;  // player 1 down
  ZS_slotAs<void(ZS_object*)>(page, menu_list_slotNavigate)(page);
  EXPECT_EQ(menu_list_getHighlight(page), 1);
  // Player 1's down goes back to 0 here, so the next call sees the confirm action alone and
  // chooses item 1, which the down had reached.
  clearAxes();
  ZXinputAxes()[kPlayerX + 2] = 1;  // player 1's bomb key confirms
  ZS_slotAs<void(ZS_object*)>(page, menu_list_slotNavigate)(page);
  EXPECT_EQ(menu_list_getChosen(page), 1);
}

TEST_F(MenuWidgets, ALockedPageIgnoresInput) {
  menu_page* page = plainPage();
  menu_list_lock(page);
  EXPECT_EQ(menu_list_isLocked(page), 1);
  frame(page, 0, -1, 0);
  frame(page, 0, 0, 1);
  EXPECT_EQ(menu_list_getHighlight(page), 0);
  EXPECT_EQ(menu_list_getChosen(page), -1);
  menu_list_unlock(page);
  // The confirm value was already 1 in the last locked frame and still counts in the first frame
  // after unlocking. A caller that unlocks a page while the key is held gets a choice at once.
  frame(page, 0, 0, 1);
  EXPECT_EQ(menu_list_getChosen(page), 0);
}

TEST_F(MenuWidgets, LinesAreUpperCasedExceptSetItemText) {
  menu_page* page = menu_page_create(menu_page_class());
  // The literal is split because 'c' is a hex digit and would be read as part of the escape \xfc.
  menu_list_addItem(page, text("Zur\xfc" "ck"));
  const std::string kept = "a\xa2\xa3\xa4\xa5\xa6\xb1\xb2\xb3z";
  menu_list_addLabel(page, text(kept));
  menu_list_addItem(page, text("x"));
  EXPECT_EQ(lineText(page, 0), "ZUR\xdc" "CK");
  EXPECT_EQ(lineText(page, 1), "A\xa2\xa3\xa4\xa5\xa6\xb1\xb2\xb3Z");
  menu_list_setItemText(page, 1, text("mixed Case"));
  EXPECT_EQ(lineText(page, 2), "mixed Case") << "the second item, stored unchanged";
  menu_list_setItemText(page, 2, text("none"));
  menu_list_setLine(page, text("new"), 5);
  menu_page_markLine(page, -1);
  EXPECT_EQ(menu_list_lineCount(page), 3) << "indexes outside the lines change nothing";
  menu_list_setLine(page, text("label"), 1);
  EXPECT_EQ(lineText(page, 1), "LABEL");
  menu_list_removeLastLine(page);
  EXPECT_EQ(menu_list_lineCount(page), 2);
  // After the removal one item and one label are left, but the count still says 2. Code that
  // removes an item's line cannot rely on selectableCount matching the lines.
  EXPECT_EQ(page->selectableCount, 2) << "removing a line keeps the count";
}

TEST_F(MenuWidgets, PagesStartAsListsUntilAPositionedLine) {
  menu_page* page = menu_page_create(menu_page_class());
  EXPECT_EQ(page->autoLayout, 1);
  EXPECT_EQ(page->chosen, -1);
  EXPECT_FLOAT_EQ(page->scale[0], 0.1f);
  EXPECT_FLOAT_EQ(page->position[2], 30.0f);
  // One positioned line is enough to switch the whole page from 1 to 0 in autoLayout.
  menu_page_addItemAt(page, text("at"), 10, -20);
  EXPECT_EQ(page->autoLayout, 0);
  EXPECT_EQ(page->selectableCount, 1);
  EXPECT_FLOAT_EQ(menu_list_line(page, 0).x, 10);
  EXPECT_FLOAT_EQ(menu_list_line(page, 0).y, -20);
}

TEST_F(MenuWidgets, NavigationOverAllPlayersDoesNotWrap) {
  menu_page* page = menu_page_create(menu_page_class());
  menu_page_addItemAt(page, text("a"), 0, 10);
  menu_page_addItemAt(page, text("b"), 0, 40);
  auto navigateAll = [&](i32 action, f32 value) {
    clearAxes();
    ZXinputAxes()[action] = value;
    ZS_slotAs<void(ZS_object*)>(page, menu_page_slotNavigateAll)(page);
  };
  // Each player has a block of five actions, with the vertical axis at offset 1 and the bomb key
  // at offset 2. Player 8 has block 7, so the index is 10 + 35 + 1 = 46.
  navigateAll(kPlayerX + 5 * 7 + 1, 1);  // player 8 up on the first item
  EXPECT_EQ(menu_list_getHighlight(page), 0);
  navigateAll(kPlayerX + 5 * 3 + 1, -1);  // player 4 down
  EXPECT_EQ(menu_list_getHighlight(page), 1);
  // The release matters: without it the next down could be ignored as a held key, and the check
  // for no wrap would pass for the wrong reason.
  navigateAll(kPlayerX + 5 * 3 + 1, 0);
  navigateAll(kPlayerX + 5 * 2 + 1, -1);
  EXPECT_EQ(menu_list_getHighlight(page), 1) << "no wrap past the last item";
  navigateAll(kPlayerX + 5 * 5 + 2, 1);  // player 6's bomb key
  EXPECT_EQ(menu_list_getChosen(page), 1);
}

TEST_F(MenuWidgets, ATableDeletesItsRowObjects) {
  menu_table* table = static_cast<menu_table*>(menu_page_create(menu_table_class()));
  EXPECT_EQ(table->markedRowStart, -1);
  ZS_object* rows[2] = {ZS_obj_create(highlight_frame_class()), ZS_obj_create(highlight_frame_class())};
  // Slots 0 and 9 are filled with the ones between left empty, so the deletion has to get past
  // empty slots to reach the second row.
  ZS_objref_assign(&table->rowObjects[0], rows[0]);
  ZS_objref_assign(&table->rowObjects[9], rows[1]);
  ZS_object* other = ZS_obj_create(highlight_frame_class());
  const i32 before = ZS_obj_count();
  ZS_obj_delete(table);
  // The three are the table and its two rows. The unrelated frame was created last and has to
  // stay, still at the end of the object list.
  EXPECT_EQ(ZS_obj_count(), before - 3);
  EXPECT_EQ(ZS_obj_index_of(other), ZS_obj_count() - 1);
}

TEST_F(MenuWidgets, HighlightFrameEasesItsSize) {
  highlight_frame* frame = highlight_frame_create();
  EXPECT_EQ(frame->model, 0xa0006033u);
  EXPECT_FLOAT_EQ(frame->position[0], -16.0f);
  EXPECT_FLOAT_EQ(frame->position[1], -11.0f);
  auto run = [&](int frames) {
    ZS_frame_dt = 0.05f;  // a size step of 1.0
    for (int i = 0; i < frames; ++i) ZS_slotAs<void(ZS_object*)>(frame, ZS_slotMain)(frame);
  };
  // With a step of 1.0 a frame, the height goes from 6 to 1 in five frames, and the sixth brings
  // it to 0.
  run(5);  // 0.25 s
  EXPECT_GT(frame->scale[1], 0.0f);
  run(1);
  EXPECT_EQ(frame->scale[1], 0.0f) << "height 6 -> 0 in 0.3 s";
  EXPECT_EQ(frame->scale[0], 6.0f);
  frame->targetWidth = 18.0f;
  // The width needs 18 - 6 = 12 steps, so it is at 17 after eleven frames. The twelfth has to land
  // on the target exactly, which is why the checks compare without a tolerance.
  run(11);  // 0.55 s
  EXPECT_LT(frame->scale[0], 18.0f);
  run(1);
  EXPECT_EQ(frame->scale[0], 18.0f);
  run(5);
  EXPECT_EQ(frame->scale[0], 18.0f) << "and stays exactly";
}

}  // namespace
