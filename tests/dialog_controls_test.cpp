// The dialog module's lists, edit fields, pictures, hiding and timers,
// headless.

#include <gtest/gtest.h>

#include "platform/dialog/dialog.h"

namespace {

// One modal dialog is run from a template built in memory. Its procedure fills two lists and
// starts a timer at initialisation, then notes each command and tick in the Seen that the test
// owns and publishes through g_seen, which must be set before the dialog starts. The scripted user
// does nothing until the third tick, then works the controls and clicks button 1, whose command
// ends the dialog with 1.
struct Seen {
  std::vector<std::pair<i32, u32>> commands;
  int ticks = 0;
};
Seen* g_seen = nullptr;

PLresult proc(PLdialog* d, u32 message, PLwparam wParam, PLlparam) {
  switch (message) {
    case PLmsgInitDialog:
      PLdialogListAdd(d, 10, "first", 100);
      PLdialogListAdd(d, 10, "second", 200);
      PLdialogListAdd(d, 11, "one", 1);
      PLdialogSetTimer(d, 7, 50);
      return 1;
    case PLmsgTimer:
      // The count is raised before the comparison, so the third tick stops the timer and the total
      // stays at 3.
      if (++g_seen->ticks == 3) PLdialogKillTimer(d, 7);
      return 1;
    case PLmsgCommand:
      g_seen->commands.push_back({PLcommandId(wParam), PLcommandNotification(wParam)});
      if (PLcommandId(wParam) == 1) PLdialogEnd(d, 1);
      return 1;
    default:
      return 0;
  }
}

std::vector<u8> dialogTemplate() {
  PLdlgTemplateWriter w(PLwsPopup | PLwsCaption | PLdsSetFont, 0, 0, 0, 200, 100, "T", 8, "DejaVu Sans");
  w.addItem(5, 5, 90, 50, 10, PLwsChild | PLwsVisible | PLlbsNotify, PLdlgClassListBox, "");
  w.addItem(100, 5, 90, 50, 11, PLwsChild | PLwsVisible | PLcbsDropDownList, PLdlgClassComboBox, "");
  w.addItem(5, 60, 90, 12, 12, PLwsChild | PLwsVisible, PLdlgClassEdit, "");
  w.addItem(100, 60, 20, 20, 13, PLwsChild | PLwsVisible | PLssBitmap, PLdlgClassStatic, "");
  w.addItem(5, 80, 90, 12, 14, PLwsChild | PLwsVisible, PLdlgClassRichEdit, "");
  w.addItem(150, 80, 40, 14, 1, PLwsChild | PLwsVisible | PLbsPushButton, PLdlgClassButton, "OK");
  return w.bytes();
}

TEST(DialogControls, ListsEditsPicturesAndTimers) {
  Seen seen;
  g_seen = &seen;
  std::vector<u8> t = dialogTemplate();
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    if (seen.ticks < 3) return;  // called again after each tick
    EXPECT_EQ(PLdialogListCount(d, 10), 2);
    EXPECT_EQ(PLdialogListText(d, 10, 1), "second");
    EXPECT_EQ(PLdialogListData(d, 10, 1), 200);
    EXPECT_TRUE(PLdialogUserSelect(d, 10, 1));
    EXPECT_TRUE(PLdialogUserDoubleClick(d, 10, 0));
    EXPECT_FALSE(PLdialogUserDoubleClick(d, 11, 0));  // a drop-down only selects
    EXPECT_TRUE(PLdialogUserSelect(d, 11, 0));
    EXPECT_FALSE(PLdialogUserSelect(d, 11, 5));
    EXPECT_TRUE(PLdialogUserType(d, 12, "typed"));
    char text[16];
    PLdialogGetItemText(d, 12, text, sizeof text);
    EXPECT_STREQ(text, "typed");
    EXPECT_TRUE(PLdialogSetPicture(d, 13, 2, 1, {0xff0000, 0x00ff00}));
    // Size and pixel count must agree: 2 x 1 with two colours is taken above, 2 x 2 with one
    // colour is refused.
    EXPECT_FALSE(PLdialogSetPicture(d, 13, 2, 2, {0xff0000}));
    EXPECT_TRUE(PLdialogSetTabStops(d, 14, {20, 40}));
    EXPECT_TRUE(PLdialogShowItem(d, 12, false));
    EXPECT_FALSE(PLdialogUserType(d, 12, "hidden"));
    PLdialogClick(d, 1);
  });
  EXPECT_EQ(PLdialogBoxIndirect(t.data(), t.size(), nullptr, proc, 0), 1);
  PLdialogSetHeadlessUser(nullptr);
  EXPECT_EQ(seen.ticks, 3);
  // The double click on row 0 first moves the selection away from row 1, hence the second
  // selection change before it. The refused calls, the typing, the picture and the tab stops add
  // no command.
  const std::vector<std::pair<i32, u32>> expected = {
      {10, PLlbnSelChange}, {10, PLlbnSelChange}, {10, PLlbnDblClk}, {11, PLlbnSelChange}, {1, PLbnClicked}};
  EXPECT_EQ(seen.commands, expected);
}

}  // namespace
