// The capture protocol of the key-binding editor: asked for in one frame,
// run by the frame loop in the next, delivered to the next request.

#include <functional>

#include "tests/input_harness.h"

namespace {

struct Captured {
  bool found;
  u32 code;  // the binding code of what was captured
};

}  // namespace

class CaptureTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    stick_ = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
    start();
  }

  // The editor asks in one frame; the input happens; the next frame runs the
  // capture, and the editor's next request delivers it.
  Captured capture(const std::function<void()>& input) {
    u32 device = 0, object = 0;
    frame();  // a frame without a capture
    EXPECT_FALSE(ZXinputRequestCapture(&device, &object)) << "nothing ran yet";
    frame();  // the capture starts: it records where the axes stand
    EXPECT_FALSE(ZXinputRequestCapture(&device, &object));
    input();
    frame();
    bool found = ZXinputRequestCapture(&device, &object);
    if (found) ZXshell.captureRequested = 0;  // the editor has its answer
    return {found, found ? ZXinputSignalCode(static_cast<i32>(device), static_cast<i32>(object)) : 0};
  }

  i32 stick_ = -1;
};

TEST_F(CaptureTest, KeyMouseButtonAndStickButtonArriveOnTheNextFrame) {
  struct Row {
    const char* what;
    std::function<void(i32)> input;
    u32 code;
  };
  const Row rows[] = {
      {"key", [](i32) { PLinjectKey(PLkeyQ, true); }, keyCode(PLkeyQ)},
      {"mouse button", [](i32) { PLinjectMouseButton(1, true); }, mouseCode(PLmouseOffsetButton0 + 1)},
      {"stick button", [](i32 s) { PLvirtualJoystickButton(s, 2, true); }, joystickCode(PLjoyOffsetButton0 + 2)},
  };
  for (const Row& r : rows) {
    Captured c = capture([&] { r.input(stick_); });
    EXPECT_TRUE(c.found) << r.what;
    EXPECT_EQ(c.code, r.code) << r.what;
    PLinjectKey(PLkeyQ, false);
    PLinjectMouseButton(1, false);
    PLvirtualJoystickButton(stick_, 2, false);
    frame();
  }
}

TEST_F(CaptureTest, AxesCountFromWhereTheyStoodWhenTheCaptureBegan) {
  PLvirtualJoystickAxis(stick_, 0, 12000);
  frame();
  // 12000 stands at about 3130 and 24000 at about 7440: less than 8000 further.
  EXPECT_FALSE(capture([&] { PLvirtualJoystickAxis(stick_, 0, 24000); }).found);
  // The capture goes on from the same start: -10000 is 13130 below it.
  PLvirtualJoystickAxis(stick_, 0, -32767);
  frame();
  u32 device = 0, object = 0;
  ASSERT_TRUE(ZXinputRequestCapture(&device, &object));
  ZXshell.captureRequested = 0;
  EXPECT_EQ(ZXinputSignalCode(static_cast<i32>(device), static_cast<i32>(object)),
            joystickCode(PLjoyOffsetX + ZXinputNegativeHalfCode));  // the "-" half
  // Moving up from the middle by more than 8000 gives the "+" half.
  Captured up = capture([&] { PLvirtualJoystickAxis(stick_, 1, 30000); });
  EXPECT_TRUE(up.found);
  EXPECT_EQ(up.code, joystickCode(PLjoyOffsetY));
}

TEST_F(CaptureTest, RelativeMovesCountAboveTen) {
  EXPECT_FALSE(capture([] { PLinjectMouseMove(10, -10); }).found);
  Captured c = capture([] { PLinjectMouseMove(0, 11); });
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.code, mouseCode(PLmouseOffsetY));
  c = capture([] { PLinjectMouseMove(-11, 0); });
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.code, mouseCode(PLmouseOffsetX + ZXinputNegativeHalfCode));
}

TEST_F(CaptureTest, ACaptureClearsTheBindingsLastValues) {
  ZXinputDefineSignal(0, "fire", ZXsignalHeld);
  ZXinputBind(0, keyCode(PLkeyA), ZXbindUnbound, ZXbindUnbound);
  PLinjectKey(PLkeyA, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  EXPECT_TRUE(capture([] { PLinjectKey(PLkeyQ, true); }).found);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);  // A counts as released until it goes down again
}
