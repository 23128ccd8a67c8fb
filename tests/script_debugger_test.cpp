// The script debugger on the debug console, read back cell by cell: banner
// and help, the object list with its colours and clamps, deleting, and the
// data view of an object deleted elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "engine/console/debug_console.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/key_queue.h"
#include "engine/script/objects.h"
#include "frontend/widgets/script_debugger.h"
#include "program/shell.h"
#include "tests/support/test_program.h"

namespace {

// Keys are pushed into the engine's queue, the debugger object is stepped, and the effect is read
// from the console's cells and from the object's state id. The fixture steps the debugger directly
// with its own clock, so its tests need no running program. Only the last test starts the program
// and lets its frame loop decide whether the debugger runs. Console, key queue and object list are
// shared by the tests, so they are cleared around each one.
constexpr u8 kText = 0xF0, kHeader = 0x07, kSelected = 0xF2, kData = 0xF1;

std::string row(i32 r, i32 n = 80) {
  std::string s;
  for (i32 c = 0; c < n; ++c) s += static_cast<char>(ZXconsoleCharAt(c, r));
  return s;
}

class ScriptDebugger : public ::testing::Test {
 protected:
  void SetUp() override {
    ZXconsoleClear();
    ZXkeyClear();
    debugger = static_cast<script_debugger*>(ZS_obj_create(script_debugger_class()));
    // The init slot is called by hand after creation; the banner is expected on the console from
    // then on, before the first step.
    ZS_slotAs<ZS_object*(ZS_object*)>(debugger, ZS_slotInit)(debugger);
    // The order of creation fixes the list: the debugger is index 0 on screen row 1, and others[0]
    // to others[3] follow on rows 2 to 5.
    for (int i = 0; i < 4; ++i) others[i] = ZS_obj_create(base_nocam_class());
  }
  void TearDown() override { ZS_obj_delete_all(); }
  // Codes below ZXkeyVirtualBase are pushed as characters. Higher ones are virtual keys and go
  // into bits 16-23 of the second argument: ZXkeyVirtualBase + 0x28 is pushed as 0x280000. Each
  // key gets one step, so a test that needs a further redraw calls step() itself.
  void key(i32 k) {
    if (k < ZXkeyVirtualBase) {
      ZXkeyPush(static_cast<u32>(k), 0);
    } else {
      ZXkeyPush(0, static_cast<u32>(k - ZXkeyVirtualBase) << 16);
    }
    step();
  }
  void step() {
    clockMs += 20;
    ZS_obj_step(debugger, clockMs);
  }
  script_debugger* debugger = nullptr;
  ZS_object* others[4] = {};
  i32 clockMs = 10000;
};

TEST_F(ScriptDebugger, BannerAndHelp) {
  EXPECT_EQ(row(0, 31), "ZS debugger V0.002 alpha active");
  EXPECT_EQ(row(1, 16), "Press H for help");
  EXPECT_EQ(ZXconsoleAttributeAt(0, 0), kText);
  key('h');
  const char* help[] = {"c console on/off", "s state view (ESC exists)", "    BS kill object",
                        "    CR data view (ESC exists)", "      + expand view", "      * expand all",
                        "      - collapse", "      CR modify value", "h this text"};
  // Each help line is compared only over its own length, on rows 3 to 11.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(row(3 + i, static_cast<i32>(std::string(help[i]).size())), help[i]);
  EXPECT_EQ(ZXconsoleAttributeAt(0, 3), kText);
  key('c');
  EXPECT_EQ(debugger->stateId, script_debugger_stateConsole);
  key('s');
  EXPECT_EQ(debugger->stateId, script_debugger_stateConsole) << "the console state waits for 'c'";
  key('c');
  EXPECT_EQ(debugger->stateId, ZS_mainStateId);
}

TEST_F(ScriptDebugger, ObjectListSelectsClampsAndDeletes) {
  key('s');
  EXPECT_EQ(debugger->stateId, script_debugger_stateObjectList);
  EXPECT_EQ(row(0, 26), "List of objects and states");
  // The last column is checked so that the header colour must span the whole row, not just the
  // text.
  EXPECT_EQ(ZXconsoleAttributeAt(79, 0), kHeader);
  EXPECT_EQ(row(1, 15), "script_debugger");
  EXPECT_EQ(row(2, 10), "base_nocam");
  EXPECT_EQ(ZXconsoleAttributeAt(0, 1), kSelected);
  EXPECT_EQ(ZXconsoleAttributeAt(79, 2), kText);
  EXPECT_EQ(row(6), std::string(80, ' ')) << "no sixth object";

  key(ZXkeyVirtualBase + 0x2e);  // Delete on the debugger's own row
  step();
  // The debugger does not delete itself: all five objects are still there.
  EXPECT_EQ(ZS_obj_count(), 5);
  for (int i = 0; i < 5; ++i) key(ZXkeyVirtualBase + 0x28);  // Down five times
  step();
  // Five objects have indexes 0 to 4, so the fifth Down would reach 5. Index 4 is drawn on row 5,
  // since row 0 is the header.
  EXPECT_EQ(debugger->listSelected, 4) << "the fifth Down is taken back";
  EXPECT_EQ(ZXconsoleAttributeAt(0, 5), kSelected);
  key(ZXkeyVirtualBase + 0x2e);
  // The object is gone within the key's own step; the selection is checked one step later, when
  // index 4 no longer exists and 3 is the last.
  EXPECT_EQ(ZS_obj_count(), 4);
  step();
  EXPECT_EQ(debugger->listSelected, 3) << "never beyond the end of the list";

  key(27);
  EXPECT_EQ(debugger->stateId, ZS_mainStateId);
  EXPECT_EQ(row(0, 31), "ZS debugger V0.002 alpha active");
}

TEST_F(ScriptDebugger, DataViewReturnsWhenItsObjectIsDeleted) {
  key('s');
  // One Down moves from the debugger to others[0]; Enter (13) then opens the data view on it.
  key(ZXkeyVirtualBase + 0x28);
  key(13);
  EXPECT_EQ(debugger->stateId, script_debugger_stateDataView);
  EXPECT_EQ(debugger->inspected, others[0]);
  step();
  EXPECT_EQ(row(0, 17), "[Data] base_nocam");
  EXPECT_EQ(ZXconsoleAttributeAt(0, 0), kHeader);
  EXPECT_EQ(ZXconsoleAttributeAt(0, 1), kData);
  key(ZXkeyVirtualBase + 0x28);
  step();
  // The last valid index of an empty view is 0 - 1 = -1, so Down cannot move the cursor to a line
  // that is not there.
  EXPECT_EQ(debugger->dataCursor, -1) << "no data lines: the cursor is clamped";
  // The object is deleted behind the debugger's back. No key is pushed afterwards, so the view has
  // to notice by itself in the next step.
  ZS_obj_delete(others[0]);
  step();
  EXPECT_EQ(debugger->stateId, script_debugger_stateObjectList);
}

// In the real frame loop the debugger runs only in the engine's debug pause.
TEST(ScriptDebuggerPause, RunsOnlyWhileTheEngineIsPaused) {
  ASSERT_TRUE(kftest::startTestProgram());
  // A failed ASSERT_TRUE leaves only the lambda; the test itself carries on with its next line.
  auto frame = [] { ASSERT_TRUE(kftest::runTestFrame()); };
  ZXconsoleClear();
  ZS_object* debugger = ZS_obj_create(script_debugger_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(debugger, ZS_slotInit)(debugger);
  EXPECT_EQ(row(0, 31), "ZS debugger V0.002 alpha active") << "the banner at once, paused or not";
  ZXkeyClear();
  // This key stays in the queue through the unpaused frame. It is not pushed again, so the object
  // list reached later also shows that the key was kept.
  ZXkeyPush('s', 0);
  frame();
  EXPECT_EQ(debugger->stateId, ZS_mainStateId) << "not run outside the pause";
  ZXshell.pauseRequest = 1;
  frame();
  frame();
  EXPECT_EQ(debugger->stateId, script_debugger_stateObjectList);
  EXPECT_EQ(row(0, 26), "List of objects and states");
  EXPECT_EQ(ZXconsoleAttributeAt(0, 1), kSelected);
  EXPECT_EQ(row(1, 8), "initexit") << "object 0 of the started program";
  kftest::endTestProgram();
  // ZXshell outlives this test, so the pause is switched off here; otherwise later tests in the
  // same process could start paused.
  ZXshell.debugPause = 0;
  ZXshell.consoleShown = 1;
}

}  // namespace
