// Losing and regaining the focus: whatever was let go meanwhile is released.

#include "tests/input_harness.h"

TEST_F(InputTest, FocusLossReleasesWhatWasLetGoMeanwhile) {
  i32 stick = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  start();
  const u32 codes[] = {keyCode(PLkeyReturn), mouseCode(PLmouseOffsetButton0), joystickCode(PLjoyOffsetButton0),
                       joystickCode(PLjoyOffsetX), joystickCode(PLjoyOffsetButton0 + 1)};
  for (i32 n = 0; n < 5; ++n) {
    ZXinputDefineSignal(n, "held", ZXsignalHeld);
    ZXinputBind(n, codes[n], ZXbindUnbound, ZXbindUnbound);
  }
  frame();
  PLinjectKey(PLkeyReturn, true);
  PLinjectMouseButton(0, true);
  PLvirtualJoystickButton(stick, 0, true);
  PLvirtualJoystickButton(stick, 1, true);
  PLvirtualJoystickAxis(stick, 0, 30000);
  frame();
  for (i32 n = 0; n < 5; ++n) EXPECT_EQ(ZXinputAxes()[n], 1.0f) << n;

  // No frames run while the window is inactive; the message pump goes on
  // pumping. The key and the stick are let go meanwhile, the mouse button
  // where the window cannot see it; stick button 2 stays held.
  PLinjectFocus(false);
  PLinjectKey(PLkeyReturn, false);
  PLvirtualJoystickButton(stick, 0, false);
  PLvirtualJoystickAxis(stick, 0, 0);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  PLinjectFocus(true);

  frame();  // the releases arrive: each was held for part of this frame
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(ZXinputAxes()[n], n == 3 ? 0.0f : 1.0f) << n;
  EXPECT_EQ(ZXinputKeys()[0], 0);
  frame();
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(ZXinputAxes()[n], 0.0f) << n;
  EXPECT_EQ(ZXinputAxes()[4], 1.0f);  // still held
}

TEST_F(InputTest, NothingIsReadWhileTheFocusIsAway) {
  start();
  ZXinputDefineSignal(0, "fire", ZXsignalPressed);
  ZXinputBind(0, mouseCode(PLmouseOffsetButton0), ZXbindUnbound, ZXbindUnbound);
  frame();
  PLinjectFocus(false);
  PLinjectMouseButton(0, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);
  PLinjectMouseButton(0, false);
  PLinjectFocus(true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);
  PLinjectMouseButton(0, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
}
