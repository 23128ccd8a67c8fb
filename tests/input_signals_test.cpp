// Signal kinds and binding modes against scripted device input, through the
// real poll: each step pushes input, runs one frame and reads the signal.

#include <string>
#include <vector>

#include "tests/input_harness.h"

namespace {

// Runs signals of several kinds through a table of small scripts, then covers in separate tests
// what a one-signal script cannot show. The builder functions make Actions, a Step groups the
// Actions of one frame, and a Case joins a signal kind, its three binding codes and its Steps.
// FollowTheScript replays a Case on signal 0 of a freshly started input layer and compares the
// signal's value after each frame. State carries over from step to step, so the steps of a script
// cannot be reordered or dropped on their own.
enum class Input { key, mouseMove, mouseButton, wheel, axis, button };

// What a holds depends on input: the key code, button index, horizontal counts, wheel notches or
// axis value. b is 1 for down and 0 for up, and is read for keys and buttons only. Axis values
// must fit 16 bits, since the replay narrows them.
struct Action {
  Input input;
  i32 a;
  i32 b;
};

Action down(u8 key) { return {Input::key, key, 1}; }
Action up(u8 key) { return {Input::key, key, 0}; }
Action move(i32 dx) { return {Input::mouseMove, dx, 0}; }
Action mouseDown(i32 button) { return {Input::mouseButton, button, 1}; }
Action mouseUp(i32 button) { return {Input::mouseButton, button, 0}; }
Action wheel(i32 notches) { return {Input::wheel, notches, 0}; }
Action axis(i32 value) { return {Input::axis, value, 0}; }
Action press(i32 button) { return {Input::button, button, 1}; }
Action release(i32 button) { return {Input::button, button, 0}; }

// An empty action list is a frame without new input; it shows whether a signal falls back or keeps
// its value.
struct Step {
  std::vector<Action> actions;
  f32 expected;
};

// b0 and b1 are the driving codes and b2 the modifier that has to be held. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct Case {
  const char* name;
  u32 kind;
  u32 b0, b1, b2;
  std::vector<Step> steps;
};

constexpr u32 kNone = ZXbindUnbound;
constexpr u32 kKeyboard = 0x01000000;
constexpr u32 kMouse = 0x02000000;
constexpr u32 kStick = 0x03000000;
constexpr u32 kInverted = ZXbindInvertedBit;

// The stick's 16384 of 32767 becomes 5000 on the scale to 10000, and past the dead zone (5000 -
// 1000) / (9500 - 1000) gives 0.4706; 2000 becomes 610, inside the dead zone, and gives 0. In
// DirectKeyPair a key held through a 16 ms frame counts 17 / 16 and one let go at its start 1 /
// 16, so the third step is 1 / 16 - 17 / 16 = -1 and the fourth -1 / 16.
const Case kCases[] = {
    {"HeldKey", ZXsignalHeld, kKeyboard | PLkeyReturn, kNone, kNone,
     {{{down(PLkeyReturn)}, 1}, {{}, 1}, {{up(PLkeyReturn)}, 1}, {{}, 0}}},
    {"PressedKeyIsOneFramePulse", ZXsignalPressed, kKeyboard | PLkeyReturn, kNone, kNone,
     {{{down(PLkeyReturn)}, 1}, {{}, 0}, {{}, 0}, {{up(PLkeyReturn)}, 0},
      {{down(PLkeyReturn), up(PLkeyReturn)}, 1}, {{}, 0}}},
    {"ToggledKeyFlipsOnEachPress", ZXsignalToggled, kKeyboard | PLkeyA, kNone, kNone,
     {{{down(PLkeyA)}, 1}, {{up(PLkeyA)}, 1}, {{}, 1}, {{down(PLkeyA)}, 0}, {{up(PLkeyA)}, 0},
      {{down(PLkeyA)}, 1}}},
    // The first binding drives toward +1, the second toward -1; a key let go
    // early in the frame drives by the held part only.
    {"DirectKeyPair", ZXsignalDirect, kKeyboard | PLkeyRight, kKeyboard | PLkeyLeft, kNone,
     {{{down(PLkeyRight)}, 1}, {{down(PLkeyLeft)}, 0}, {{up(PLkeyRight)}, -1}, {{up(PLkeyLeft)}, -1.0f / 16},
      {{}, 0}}},
    // -10000..10000 with a dead zone of 1000 and saturation at 9500.
    {"DirectStickWithDeadZoneAndSaturation", ZXsignalDirect, kStick | PLjoyOffsetX,
     kStick | PLjoyOffsetX | kInverted, kNone,
     {{{axis(32767)}, 1}, {{axis(-32767)}, -1}, {{axis(16384)}, 0.4706f}, {{axis(2000)}, 0},
      {{axis(31500)}, 1}, {{axis(-16384)}, -0.4706f}}},
    {"HeldStickPastHalfWay", ZXsignalHeld, kStick | PLjoyOffsetX, kNone, kNone,
     {{{axis(20000)}, 1}, {{axis(15000)}, 0}, {{axis(-20000)}, 0}, {{axis(30000)}, 1}}},
    {"HeldStickInverted", ZXsignalHeld, kStick | PLjoyOffsetX | kInverted, kNone, kNone,
     {{{axis(-20000)}, 1}, {{axis(20000)}, 0}}},
    {"ToggledStickFlipsOnTheWayOut", ZXsignalToggled, kStick | PLjoyOffsetX, kNone, kNone,
     {{{axis(20000)}, 1}, {{}, 1}, {{axis(0)}, 1}, {{axis(20000)}, 0}, {{axis(0)}, 0}}},
    // Mouse f1 = 0.001: held above half a count per millisecond.
    {"HeldMouseMovement", ZXsignalHeld, kMouse | PLmouseOffsetX, kNone, kNone,
     {{{move(20)}, 1}, {{move(5)}, 0}, {{move(-20)}, 0}, {{}, 0}}},
    // Mouse f3 = 0.001: a ramped signal adds each frame's movement and keeps it.
    {"RampedMouseMovementKeepsItsValue", ZXsignalRamped, kMouse | PLmouseOffsetX,
     kMouse | PLmouseOffsetX | kInverted, kNone,
     {{{move(100)}, 0.1f}, {{move(200)}, 0.3f}, {{}, 0.3f}, {{move(-100)}, 0.2f}, {{move(2000)}, 1}}},
    {"DirectMouseMovementIsThisFramesSpeed", ZXsignalDirect, kMouse | PLmouseOffsetX, kNone, kNone,
     {{{move(8)}, 0.5f}, {{}, 0}}},
    // A half axis adds every value and keeps the sum.
    {"DirectWheelAsHalfAxisKeepsItsSum", ZXsignalDirect, kMouse | PLmouseOffsetWheel | ZXbindHalfAxisBit, kNone,
     kNone, {{{wheel(1)}, 0.12f}, {{}, 0.12f}, {{wheel(1)}, 0.24f}, {{wheel(-3)}, 0}}},
    {"PressedStickButton", ZXsignalPressed, kStick | (PLjoyOffsetButton0 + 1), kNone, kNone,
     {{{press(1)}, 1}, {{}, 0}, {{release(1)}, 0}}},
    {"HeldMouseButton", ZXsignalHeld, kMouse | PLmouseOffsetButton0, kNone, kNone,
     {{{mouseDown(0)}, 1}, {{mouseUp(0)}, 1}, {{}, 0}}},
    // The third binding gates the first: only while it is held.
    {"ModifierGatesTheKey", ZXsignalHeld, kKeyboard | PLkeyA, kNone, kKeyboard | PLkeyRightShift,
     {{{down(PLkeyA)}, 0}, {{up(PLkeyA)}, 0}, {{down(PLkeyRightShift)}, 0}, {{down(PLkeyA)}, 1}, {{}, 1},
      {{up(PLkeyRightShift)}, 0}, {{up(PLkeyA)}, 0}, {{down(PLkeyRightShift)}, 0}}},
    {"ModifierGatesTheStick", ZXsignalHeld, kStick | PLjoyOffsetX, kNone, kKeyboard | PLkeyRightShift,
     {{{axis(30000)}, 0}, {{down(PLkeyRightShift)}, 1}, {{up(PLkeyRightShift)}, 0}}},
};

class SignalKinds : public InputTest, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(SignalKinds, FollowTheScript) {
  const Case& c = GetParam();
  i32 stick = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  start();
  ZXinputDefineSignal(0, "s0", c.kind);
  ZXinputBind(0, c.b0, c.b1, c.b2);
  frame();  // the first poll has no rate yet
  for (size_t i = 0; i < c.steps.size(); ++i) {
    for (const Action& a : c.steps[i].actions) {
      switch (a.input) {
        case Input::key: PLinjectKey(static_cast<u8>(a.a), a.b != 0); break;
        // The frame lasts 16 ms, so 20 counts are 1.25 per millisecond and hold the signal, while
        // 5 are 0.31 and do not. A ramped signal takes 0.001 per count instead: 100 counts add
        // 0.1.
        case Input::mouseMove: PLinjectMouseMove(a.a, 0); break;
        case Input::mouseButton: PLinjectMouseButton(static_cast<u32>(a.a), a.b != 0); break;
        // A notch adds 0.12 to the half axis; three back from 0.24 would reach -0.12, but the sum
        // stops at 0.
        case Input::wheel: PLinjectMouseWheel(a.a); break;
        case Input::axis: PLvirtualJoystickAxis(stick, 0, static_cast<i16>(a.a)); break;
        case Input::button: PLvirtualJoystickButton(stick, a.a, a.b != 0); break;
      }
    }
    // The actions are pushed before frame() moves the clock, so a key let go in a step was still
    // held at the frame's start. HeldKey therefore expects 1 in the step with the release and 0
    // only in the next.
    frame();
    EXPECT_NEAR(ZXinputAxes()[0], c.steps[i].expected, 1e-3) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SignalKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(InputTest, HeldModifierWinsOverPlainBindingOfTheSameKey) {
  start();
  ZXinputDefineSignal(0, "plain", ZXsignalHeld);
  ZXinputDefineSignal(1, "shifted", ZXsignalHeld);
  ZXinputBind(0, keyCode(PLkeyA), ZXbindUnbound, ZXbindUnbound);
  ZXinputBind(1, keyCode(PLkeyA), ZXbindUnbound, keyCode(PLkeyRightShift));
  frame();
  PLinjectKey(PLkeyRightShift, true);
  PLinjectKey(PLkeyA, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);
  EXPECT_EQ(ZXinputAxes()[1], 1.0f);
  PLinjectKey(PLkeyA, false);
  PLinjectKey(PLkeyRightShift, false);
  // Two frames: the one with the releases still counts the key as held for a moment, and only the
  // second leaves both signals at rest.
  frame();
  frame();
  PLinjectKey(PLkeyA, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  EXPECT_EQ(ZXinputAxes()[1], 0.0f);
}

TEST_F(InputTest, HeldKeyRampsByItsFactorPerFrameAndDirectGivesItEachFrame) {
  start();
  ZXinputDeviceAt(ZXinputSlotKeyboard)->factor[0] = 0.25f;
  ZXinputDefineSignal(0, "ramped", ZXsignalRamped);
  ZXinputDefineSignal(1, "direct", ZXsignalDirect);
  ZXinputBind(0, keyCode(PLkeySpace), ZXbindUnbound, ZXbindUnbound);
  ZXinputBind(1, keyCode(PLkeySpace), ZXbindUnbound, ZXbindUnbound);
  frame();
  PLinjectKey(PLkeySpace, true);
  // Each frame the key is held for 16 ms (counted as 17) of 16: about f0.
  const f32 perFrame = 0.25f * 17 / 16;
  // 0.25 * 17 / 16 is 0.2656, so three frames reach 0.797 and a fourth would pass 1, where the
  // ramp is cut off.
  for (int n = 1; n <= 3; ++n) {
    frame();
    EXPECT_NEAR(ZXinputAxes()[0], perFrame * n, 1e-4) << n;
    EXPECT_NEAR(ZXinputAxes()[1], perFrame, 1e-4) << n;
  }
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);  // stops at 1
  PLinjectKey(PLkeySpace, false);
  frame();
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);  // keeps its value
  EXPECT_EQ(ZXinputAxes()[1], 0.0f);
}

TEST_F(InputTest, BindingsRoundTripAndSignalsEnumerate) {
  i32 stick = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  (void)stick;
  start();
  ZXinputDefineSignal(3, "a13", ZXsignalHeld);
  ZXinputDefineSignal(7, "a17", ZXsignalDirect);
  ZXinputSetSignalText(7, "Rechts!Links");
  // Mode bits sit below the device byte, together with the offset. Binding takes the code apart
  // into mode and bare offset, and ZXinputGetBindings has to put the same number together again.
  const u32 half = joystickCode(PLjoyOffsetY | ZXbindHalfAxisBit | kInverted);
  ZXinputBind(7, joystickCode(PLjoyOffsetX), half, keyCode(PLkeyLeftShift));
  u32 c1, c2, c3;
  ZXinputGetBindings(7, &c1, &c2, &c3);
  EXPECT_EQ(c1, joystickCode(PLjoyOffsetX));
  EXPECT_EQ(c2, half);
  EXPECT_EQ(c3, keyCode(PLkeyLeftShift));
  EXPECT_EQ(ZXinputSignalAt(7)->bindings[1].mode, ZXbindHalfAxis);
  EXPECT_EQ(ZXinputSignalAt(7)->bindings[1].code, PLjoyOffsetY);

  // A code on a device that is not there stays unbound.
  ZXinputBind(3, 0x09000000u | PLjoyOffsetX, 0x00000010u, ZXbindUnbound);
  // 0x00000010 has a device byte of 0, which names no slot because slot n is written as n + 1;
  // 0x09 would be slot 8, which is empty.
  ZXinputGetBindings(3, &c1, &c2, &c3);
  EXPECT_EQ(c1, ZXbindUnbound);
  EXPECT_EQ(c2, ZXbindUnbound);

  EXPECT_STREQ(ZXinputSignalText(7), "Rechts!Links");
  EXPECT_EQ(ZXinputSignalText(3), nullptr);
  i32 number = -1;
  u32 kind = 0;
  u8 defined = 0;
  // The first argument counts defined signals, not signal numbers: 0 finds signal 3, 1 finds
  // signal 7, and 2 ends the list with null.
  EXPECT_STREQ(ZXinputEnumSignals(0, &number, &kind, &defined), "a13");
  EXPECT_EQ(number, 3);
  EXPECT_STREQ(ZXinputEnumSignals(1, &number, &kind, &defined), "a17");
  EXPECT_EQ(number, 7);
  EXPECT_EQ(kind, ZXsignalDirect);
  EXPECT_EQ(defined, 1);
  EXPECT_EQ(ZXinputEnumSignals(2, &number, &kind, &defined), nullptr);

  EXPECT_EQ(ZXinputSignalDevice(keyCode(PLkeyA)), 0);
  EXPECT_EQ(ZXinputSignalCode(2, 0), joystickCode(PLjoyOffsetX + ZXinputNegativeHalfCode));
  EXPECT_EQ(ZXinputSignalCode(2, 1), joystickCode(PLjoyOffsetX));

  // Out of the table: reported, nothing changes.
  ZXinputDefineSignal(100, "x", 0);
  EXPECT_TRUE(trace_.has("$$$ input signal 100 out of range\n"));
  ZXinputClearSignals();
  EXPECT_EQ(ZXinputEnumSignals(0, &number, &kind, &defined), nullptr);
}

TEST_F(InputTest, ReleasingTheMouseButtonsLetsGoOfThem) {
  start();
  ZXinputDefineSignal(0, "fire", ZXsignalHeld);
  ZXinputBind(0, mouseCode(PLmouseOffsetButton0), ZXbindUnbound, ZXbindUnbound);
  frame();
  PLinjectMouseButton(0, true);
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  // No button-up is injected: the call alone ends the hold, and the very next frame reads 0, where
  // HeldMouseButton still gets 1 in its release frame.
  ZXinputReleaseMouseButtons();
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);
}

TEST_F(InputTest, AnUnpluggedJoystickGivesNothingAndComesBackWithItsCurrentState) {
  i32 pad = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  start();
  ZXinputDefineSignal(0, "fire", ZXsignalHeld);
  ZXinputBind(0, joystickCode(PLjoyOffsetButton0), ZXbindUnbound, ZXbindUnbound);
  ZXinputDefineSignal(1, "right", ZXsignalHeld);
  ZXinputBind(1, joystickCode(PLjoyOffsetX), ZXbindUnbound, ZXbindUnbound);
  frame();
  PLvirtualJoystickButton(pad, 0, true);
  PLvirtualJoystickAxis(pad, 0, 30000);
  frame();
  ASSERT_EQ(ZXinputAxes()[0], 1.0f);
  ASSERT_EQ(ZXinputAxes()[1], 1.0f);

  // The fixture's detach also takes the handle off its list, so TearDown does not detach it a
  // second time.
  detach(pad);  // pulled out with the button held and the stick pushed
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(ZXinputAxes()[0], 0.0f) << "frame " << i;
    EXPECT_EQ(ZXinputAxes()[1], 0.0f) << "frame " << i;
  }

  // Plugged in again: what it holds now counts, the button still held, the stick let go.
  pad = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  // Set before any frame runs, so the button is already down when the next poll comes; neither
  // start() nor ZXinputBind is called again.
  PLvirtualJoystickButton(pad, 0, true);
  PLvirtualJoystickAxis(pad, 0, 0);
  frame();
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 1.0f);
  EXPECT_EQ(ZXinputAxes()[1], 0.0f);
  PLvirtualJoystickButton(pad, 0, false);
  frame();
  frame();
  EXPECT_EQ(ZXinputAxes()[0], 0.0f);
}
