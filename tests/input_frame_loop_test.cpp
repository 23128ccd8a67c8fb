// Input through the game's real start-up and frame loop: keyboard, mouse and
// a virtual joystick drive signals, NumLock toggles the statistics page, and
// the key-binding editor's capture arrives a frame after it was asked for.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/capture.h"
#include "engine/input/devices.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "engine/stats/clock.h"
#include "engine/stats/counters.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

namespace {

// Drives the whole game loop rather than the input step alone: each frame() moves the test clock
// by 16 ms, pumps the messages and runs one game frame. The single test attaches a joystick,
// starts the game, binds three signals and then checks what successive frames make of the injected
// input. Nothing injected is let go again, so later steps run with the earlier keys and buttons
// still down.
void frame() {
  PLtestClockAdvance(16);
  ASSERT_TRUE(ZXpumpMessages(false));
  ZXrunFrame();
}

}  // namespace

TEST(InputFrameLoop, DevicesDriveSignalsAndNumLockTogglesTheStatisticsPage) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  i32 stick = PLvirtualJoystickAttach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  ASSERT_GE(stick, 0) << SDL_GetError();
  PLtestClockInstall();
  testDriverRegister(true);
  ZXshell.worldClass = &test_world_class();
  ASSERT_TRUE(ZXstartup(nullptr));  // input starts here, and finds the joystick
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  u32 kind = 0;
  EXPECT_STREQ(ZXinputGetDevice(ZXinputSlotJoystick, &kind), "Virtual Joystick/Virtual Joystick");

  ZXinputDefineSignal(0, "key", ZXsignalHeld);
  ZXinputDefineSignal(1, "mouse", ZXsignalPressed);
  ZXinputDefineSignal(2, "stick", ZXsignalDirect);
  // The top byte of a code is the device's slot plus one, so 0x01 is the keyboard in slot 0 and
  // 0x03 the joystick in slot 2; the rest is the object's offset.
  ZXinputBind(0, 0x01000000u | PLkeyReturn, ZXbindUnbound, ZXbindUnbound);
  ZXinputBind(1, 0x02000000u | PLmouseOffsetButton0, ZXbindUnbound, ZXbindUnbound);
  ZXinputBind(2, 0x03000000u | PLjoyOffsetX, 0x03000000u | (PLjoyOffsetX + ZXinputNegativeHalfCode), ZXbindUnbound);
  frame();
  PLinjectKey(PLkeyReturn, true);
  PLinjectMouseButton(0, true);
  PLvirtualJoystickAxis(stick, 0, -32767);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  EXPECT_EQ(ZXinputAxes()[1], 1.0f);
  EXPECT_EQ(ZXinputAxes()[2], -1.0f);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  EXPECT_EQ(ZXinputAxes()[1], 0.0f);  // a pulse
  EXPECT_EQ(ZXinputAxes()[2], -1.0f);

  bool shown = ZXstatsPageShown();
  PLinjectKey(PLkeyNumLock, true);
  frame();
  EXPECT_EQ(ZXinputKeys()[PLkeyNumLock], 1);
  EXPECT_NE(ZXstatsPageShown(), shown);
  // NumLock is still down: a toggle that followed the state instead of the press would flip the
  // page back here.
  frame();
  EXPECT_NE(ZXstatsPageShown(), shown) << "once per press";

  u32 device = 0, object = 0;
  EXPECT_FALSE(ZXinputRequestCapture(&device, &object));
  frame();
  // Return, NumLock, the mouse button and the stick are all still held, yet nothing is captured;
  // the joystick button pressed next is what arrives.
  EXPECT_FALSE(ZXinputRequestCapture(&device, &object));
  PLvirtualJoystickButton(stick, 3, true);
  frame();
  ASSERT_TRUE(ZXinputRequestCapture(&device, &object));
  EXPECT_EQ(ZXinputSignalCode(static_cast<i32>(device), static_cast<i32>(object)),
            0x03000000u | (PLjoyOffsetButton0 + 3));

  ZXexitSequence();
  ZXinputRelease();
  PLvirtualJoystickDetach(stick);
  PLtestClockRemove();
}
