// Dialogs without a display: templates written and read back, a dialog
// procedure driven by scripted clicks, the default answer of a modal dialog,
// closing, automatic radio groups, the progress bar's messages and a
// modeless dialog destroyed from inside its procedure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

namespace {

// Templates are written with PLdlgTemplateWriter and then either parsed back or handed to a modal
// or modeless dialog, whose procedure is recordingProc or a small lambda. recordingProc logs
// initialisation, commands and closing to g_log and is steered by g_endOnClose and g_endAtInit, so
// a test that changes a flag has to put it back. runScripted clears the log, installs a user that
// clicks a list of ids, runs the modal dialog and returns result, log and check states together.
// The modeless tests send messages and clicks to the dialog directly.
constexpr u32 kChild = PLwsChild | PLwsVisible;
constexpr i32 kText = 500;
constexpr i32 kRadio = 100;       // 100..102, checked by the procedure
constexpr i32 kBox = 300;         // toggled by the procedure
constexpr i32 kAutoBox = 301;     // toggles itself
constexpr i32 kDisabledBox = 302;
constexpr i32 kAutoRadio = 400;   // 400, 401 one group; 402 the next
constexpr i32 kBar = 600;

std::vector<std::string> g_log;
bool g_endOnClose = true;
bool g_endAtInit = false;

PLresult recordingProc(PLdialog* d, u32 message, PLwparam wParam, PLlparam lParam) {
  switch (message) {
    case PLmsgInitDialog:
      g_log.push_back("init " + std::to_string(lParam));
      PLdialogEnableItem(d, kDisabledBox, false);
      // Button 402 starts checked and no script in the case table clicks it, so the last entry of
      // checks is 1 in each case there.
      PLdialogCheckButton(d, kAutoRadio + 2, PLbstChecked);
      if (g_endAtInit) PLdialogEnd(d, 9);
      return 1;
    case PLmsgCommand: {
      const i32 id = PLcommandId(wParam);
      g_log.push_back("command " + std::to_string(id));
      // These radio buttons are not automatic, so the procedure must set all three itself. For 101
      // the loop writes 0, 1, 0, which clears whichever was checked before.
      if (id >= kRadio && id < kRadio + 3)
        for (i32 r = kRadio; r < kRadio + 3; ++r) PLdialogCheckButton(d, r, r == id);
      if (id == kBox) PLdialogCheckButton(d, kBox, PLdialogIsButtonChecked(d, kBox) ? PLbstUnchecked : PLbstChecked);
      if (id == PLidOk || id == PLidCancel) PLdialogEnd(d, id);
      return 1;
    }
    case PLmsgClose:
      g_log.push_back("close");
      if (g_endOnClose) PLdialogEnd(d, 0);
      // With the flag off this returns 0, so the close message counts as unhandled and the dialog
      // goes on to send the cancel command.
      return g_endOnClose;
    default:
      return 0;
  }
}

// A dialog as the driver dialog is built: texts, radio buttons, boxes, OK and Cancel.
std::vector<u8> driverLikeTemplate(bool withDefault = true) {
  PLdlgTemplateWriter t(PLwsPopup | PLwsCaption | PLdsCenter | PLdsSetFont, 0, 0, 0, 260, 150,
                        "Bitte 3D-Treiber ausw\xE4hlen", 8, "MS Sans Serif");
  t.addItem(5, 7, 300, 8, kText, kChild, PLdlgClassStatic, "Die folgenden Treiber sind verf\xFCgbar:");
  for (i32 i = 0; i < 3; ++i)
    t.addItem(25, static_cast<i16>(20 + 10 * i), 280, 10, kRadio + i, kChild | PLwsTabStop | PLbsRadioButton,
              PLdlgClassButton, "driver");
  t.addItem(25, 60, 280, 10, kBox, kChild | PLbsCheckBox, PLdlgClassButton, "Triple buffering");
  t.addItem(25, 70, 280, 10, kAutoBox, kChild | PLbsAutoCheckBox, PLdlgClassButton, "Truecolor rendering");
  t.addItem(25, 80, 280, 10, kDisabledBox, kChild | PLbsCheckBox, PLdlgClassButton, "24/32 bit Z buffer");
  // The group style on 400 opens one group and the same style on 402 opens the next, so clicking
  // 401 clears 400 but leaves 402 checked.
  t.addItem(25, 90, 80, 10, kAutoRadio, kChild | PLwsGroup | PLbsAutoRadioButton, "Button", "a");
  t.addItem(105, 90, 80, 10, kAutoRadio + 1, kChild | PLbsAutoRadioButton, "Button", "b");
  t.addItem(185, 90, 80, 10, kAutoRadio + 2, kChild | PLwsGroup | PLbsAutoRadioButton, "Button", "c");
  t.addItem(5, 100, 250, 9, kBar, kChild, PLdlgClassProgress, "");
  t.addItem(135, 120, 50, 14, PLidOk, kChild | (withDefault ? PLbsDefPushButton : PLbsPushButton), PLdlgClassButton,
            "O&k");
  t.addItem(205, 120, 50, 14, PLidCancel, kChild, PLdlgClassButton, "Abbruch");
  return t.bytes();
}

struct ScriptedRun {
  PLresult result;
  std::vector<std::string> log;
  std::vector<bool> clicksTaken;
  std::vector<u32> checks;  // radio 100..102, box, auto box, disabled box, auto radios 400..402
};

// Runs the modal dialog with a user that clicks the ids in order.
ScriptedRun runScripted(const std::vector<i32>& clicks, bool withDefault = true) {
  g_log.clear();
  ScriptedRun run;
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    EXPECT_FALSE(PLdialogOnDisplay(d));
    for (i32 id : clicks) run.clicksTaken.push_back(PLdialogClick(d, id));
    // The states are read while the dialog still exists, even if one of the clicks has already
    // ended it. The order of the ids here is the order of the expected values in checks.
    for (i32 id : {kRadio, kRadio + 1, kRadio + 2, kBox, kAutoBox, kDisabledBox, kAutoRadio, kAutoRadio + 1,
                   kAutoRadio + 2})
      run.checks.push_back(PLdialogIsButtonChecked(d, id));
  });
  const std::vector<u8> t = driverLikeTemplate(withDefault);
  run.result = PLdialogBoxIndirect(t.data(), t.size(), nullptr, recordingProc, 77);
  PLdialogSetHeadlessUser(nullptr);
  run.log = g_log;
  return run;
}

using Log = std::vector<std::string>;

}  // namespace

TEST(DialogTemplate, WrittenTemplateReadsBack) {
  const u8 extra[] = {1, 2, 3};
  PLdlgTemplateWriter t(PLwsPopup | PLwsCaption | PLdsSetFont, PLwsExToolWindow, 3, 4, 186, 89, "F\xFCr alle", 8,
                        "MS Sans Serif");
  t.addItem(7, 7, 172, 9, 1100, kChild | PLwsBorder, PLdlgClassProgress, "Progress1");
  // This item's class is given by number, the one above by name, so the parser has to fill
  // classOrdinal for one and className for the other. The null text must come back as an empty
  // string.
  t.addItem(7, 20, 172, 8, 1200, kChild | PLwsGroup, PLdlgClassStatic, nullptr, 0, extra, sizeof extra);
  t.setSize(190, 91);
  PLdlgDesc d;
  ASSERT_TRUE(PLdlgParseTemplate(t.bytes().data(), t.bytes().size(), &d));
  EXPECT_EQ(d.style, PLwsPopup | PLwsCaption | PLdsSetFont);
  EXPECT_EQ(d.exStyle, PLwsExToolWindow);
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.cx, 190);
  EXPECT_EQ(d.cy, 91);
  EXPECT_EQ(d.caption, "F\xFCr alle");
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.typeface, "MS Sans Serif");
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].classOrdinal, 0);
  EXPECT_EQ(d.items[0].className, PLdlgClassProgress);
  EXPECT_EQ(d.items[0].text, "Progress1");
  EXPECT_EQ(d.items[0].id, 1100u);
  EXPECT_EQ(d.items[1].classOrdinal, PLdlgClassStatic);
  EXPECT_EQ(d.items[1].text, "");
  EXPECT_EQ(d.items[1].style, kChild | PLwsGroup);
  EXPECT_EQ(d.items[1].y, 20);
  EXPECT_EQ(d.items[1].extra, std::vector<u8>(extra, extra + 3));
}

TEST(DialogTemplate, TruncatedOrForeignTemplatesAreRefused) {
  const std::vector<u8> t = driverLikeTemplate();
  PLdlgDesc d;
  // n stops one short of the full size, so each proper prefix, the empty one included, has to be
  // refused.
  for (size_t n = 0; n < t.size(); ++n) EXPECT_FALSE(PLdlgParseTemplate(t.data(), n, &d)) << n << " bytes";
  std::vector<u8> classic = t;
  classic[2] = 0;  // not the extended form
  EXPECT_FALSE(PLdlgParseTemplate(classic.data(), classic.size(), &d));
  EXPECT_EQ(PLdialogBoxIndirect(t.data(), t.size() - 1, nullptr, recordingProc, 0), -1);
  EXPECT_EQ(PLdialogCreateIndirect(t.data(), 10, nullptr, recordingProc, 0), nullptr);
}

TEST(DialogProcedure, ScriptedClicksReachTheProcedureAsTheDisplayWouldSendThem) {
  struct Case {
    const char* what;
    std::vector<i32> clicks;
    PLresult result;
    Log log;
    std::vector<bool> taken;
    std::vector<u32> checks;
  } cases[] = {
      {"choices, then OK",
       {kRadio + 1, kBox, kAutoBox, kDisabledBox, kText, kBar, 999, PLidOk},
       PLidOk,
       {"init 77", "command 101", "command 300", "command 301", "command 1"},
       {true, true, true, false, false, false, false, true},
       {0, 1, 0, 1, 1, 0, 0, 0, 1}},
      {"nothing: the default button answers", {}, PLidOk, {"init 77", "command 1"}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"cancel", {PLidCancel}, PLidCancel, {"init 77", "command 2"}, {true}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"a box clicked twice, an automatic radio group",
       {kBox, kBox, kAutoBox, kAutoBox, kAutoRadio, kAutoRadio + 1},
       PLidOk,
       {"init 77", "command 300", "command 300", "command 301", "command 301", "command 400", "command 401",
        "command 1"},
       {true, true, true, true, true, true},
       {0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"clicks after the end are not taken",
       {PLidCancel, PLidOk, kBox},
       PLidCancel,
       {"init 77", "command 2"},
       {true, false, false},
       {0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // In the first case the procedure checks 101 alone among its radio buttons and toggles 300,
    // while 301 toggles itself, so checks begins 0, 1, 0, 1, 1. The disabled box, the text, the
    // bar and the unknown id 999 refuse the click and leave no command in the log.
    ScriptedRun run = runScripted(c.clicks);
    EXPECT_EQ(run.result, c.result) << c.what;
    EXPECT_EQ(run.log, c.log) << c.what;
    // Where no click ends the dialog, the default button answers after the user returns. Its
    // command 1 is then in the log but has no entry in clicksTaken.
    EXPECT_EQ(run.clicksTaken, c.taken) << c.what;
    EXPECT_EQ(run.checks, c.checks) << c.what;
  }
}

TEST(DialogProcedure, WithoutDefaultButtonEnterSendsOkAndClosingFallsBackToCancel) {
  ScriptedRun run = runScripted({}, false);
  EXPECT_EQ(run.log, (Log{"init 77", "command 1"}));
  EXPECT_EQ(run.result, PLidOk);

  // A procedure that handles closing not at all gets the cancel command.
  g_endOnClose = false;
  g_log.clear();
  PLdialogSetHeadlessUser([](PLdialog* d) { PLdialogUserClose(d); });
  const std::vector<u8> t = driverLikeTemplate();
  EXPECT_EQ(PLdialogBoxIndirect(t.data(), t.size(), nullptr, recordingProc, 1), PLidCancel);
  EXPECT_EQ(g_log, (Log{"init 1", "close", "command 2"}));
  PLdialogSetHeadlessUser(nullptr);
  g_endOnClose = true;
}

TEST(DialogProcedure, ProcedureThatNeverEndsIsCancelled) {
  std::vector<std::string> log;
  static std::vector<std::string>* s_log;
  // The lambda captures nothing and reaches the local log through this static pointer, which has
  // to be set before the dialog runs.
  s_log = &log;
  auto deaf = [](PLdialog*, u32 message, PLwparam wParam, PLlparam) -> PLresult {
    s_log->push_back(std::to_string(message) + "/" + std::to_string(PLcommandId(wParam)));
    return 0;
  };
  const std::vector<u8> t = driverLikeTemplate();
  // The procedure answers 0 to everything and never ends the dialog. OK, close and cancel are
  // therefore tried in turn, and after the last one the box ends by itself with the cancel result.
  EXPECT_EQ(PLdialogBoxIndirect(t.data(), t.size(), nullptr, deaf, 0), PLidCancel);
  EXPECT_EQ(log, (Log{"272/0", "273/1", "16/0", "273/2"}));  // init, OK, close, cancel
}

TEST(DialogProcedure, EndingDuringInitialisationSkipsTheUser) {
  g_endAtInit = true;
  ScriptedRun run = runScripted({kBox});
  g_endAtInit = false;
  // The end given during initialisation keeps its value 9, and since the user is not called at
  // all, the scripted click on 300 leaves no trace.
  EXPECT_EQ(run.result, 9);
  EXPECT_EQ(run.log, (Log{"init 77"}));
  EXPECT_TRUE(run.clicksTaken.empty());
}

TEST(DialogControls, ProgressBarTextsAndStates) {
  const std::vector<u8> t = driverLikeTemplate();
  g_log.clear();
  PLdialog* d = PLdialogCreateIndirect(t.data(), t.size(), nullptr, recordingProc, 5);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(g_log, (Log{"init 5"}));
  EXPECT_FALSE(PLdialogVisible(d));
  PLdialogShow(d, true);
  EXPECT_TRUE(PLdialogVisible(d));
  EXPECT_FALSE(PLdialogOnDisplay(d));

  auto send = [&](u32 message, PLwparam w, PLlparam l) { return PLdialogSendItemMessage(d, kBar, message, w, l); };
  // The upper limit is packed into the high word, and the answer is the range that held before
  // this call.
  EXPECT_EQ(send(PLpbmSetRange, 0, 90 << 16), 100 << 16) << "the range starts 0..100";
  // Each step answers with the position before it: the first gives 0, the ninth 80, and the bar
  // then stands at 90.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(send(PLpbmStepIt, 0, 0), (i - 1) * 10) << "the step starts at 10";
  EXPECT_EQ(send(PLpbmGetPos, 0, 0), 90);
  send(PLpbmStepIt, 0, 0);
  EXPECT_EQ(send(PLpbmGetPos, 0, 0), 90) << "a step past the end leaves the bar full";
  EXPECT_EQ(send(PLpbmSetPos, 500, 0), 90);
  EXPECT_EQ(send(PLpbmGetPos, 0, 0), 90);
  EXPECT_EQ(send(PLpbmDeltaPos, static_cast<PLwparam>(-40), 0), 90);
  EXPECT_EQ(send(PLpbmGetPos, 0, 0), 50);
  EXPECT_EQ(send(PLpbmSetStep, 25, 0), 10);
  // The new range 10..20 pulls the position from 50 down to 20, while the answer 90 << 16 is the
  // old range 0..90.
  EXPECT_EQ(send(PLpbmSetRange32, 10, 20), 90 << 16);
  EXPECT_EQ(send(PLpbmGetPos, 0, 0), 20);
  EXPECT_EQ(PLdialogSendItemMessage(d, kText, PLpbmGetPos, 0, 0), 0) << "a static is no bar";

  char text[8];
  // The 8-byte buffer takes seven characters and the terminator, and the returned count leaves the
  // terminator out.
  EXPECT_EQ(PLdialogGetItemText(d, kText, text, sizeof text), 7u);
  EXPECT_STREQ(text, "Die fol");
  EXPECT_TRUE(PLdialogSetItemText(d, kText, "neu"));
  EXPECT_EQ(PLdialogGetItemText(d, kText, text, sizeof text), 3u);
  EXPECT_STREQ(text, "neu");
  EXPECT_FALSE(PLdialogSetItemText(d, 12345, "x"));
  // An unknown id gives length 0 and also empties the buffer, which still held "neu".
  EXPECT_EQ(PLdialogGetItemText(d, 12345, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(PLdialogItemEnabled(d, kDisabledBox));
  EXPECT_TRUE(PLdialogItemEnabled(d, kBox));
  EXPECT_FALSE(PLdialogCheckButton(d, kText, PLbstChecked)) << "a static has no check";
  PLdialogDestroy(d);
}

TEST(DialogControls, ModelessDialogDestroyedByItsOwnProcedure) {
  static int s_commands = 0;
  auto selfDestroying = [](PLdialog* d, u32 message, PLwparam, PLlparam) -> PLresult {
    if (message == PLmsgCommand) {
      ++s_commands;
      // This runs inside PLdialogClick, which still has to return true to the test. Nothing after
      // this line may use d, so the procedure only returns, and the test makes no destroy call of
      // its own.
      PLdialogDestroy(d);
    }
    return 0;
  };
  const std::vector<u8> t = driverLikeTemplate();
  PLdialog* d = PLdialogCreateIndirect(t.data(), t.size(), nullptr, selfDestroying, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(PLdialogClick(d, kAutoBox));  // the dialog is gone afterwards
  EXPECT_EQ(s_commands, 1);
}
