// Device enumeration, object lists, names and GUIDs.

#include <cstring>
#include <regex>
#include <string>

#include "tests/input_harness.h"

namespace {

// Reads back, through the engine's query calls, what the input layer made of the attached devices:
// slots, names, kinds, object lists and GUIDs. Each test attaches its virtual joysticks first,
// calls start() afterwards and then asks by slot number; the keyboard is at 0, the mouse at 1,
// joysticks and game pads from 2 on. The helpers turn calls that fill caller-owned buffers into
// plain values to compare.
struct Listed {
  std::string name;
  u32 flags;
  u32 code;
};

// A null name becomes "(none)", since a std::string cannot be built from null; flags and code
// start at 0 so that such a row has defined values too.
Listed objectOf(i32 slot, i32 n) {
  u32 flags = 0, code = 0;
  const char* name = ZXinputDeviceObject(slot, n, &flags, &code);
  return {name ? name : "(none)", flags, code};
}

i32 objectCount(i32 slot) {
  i32 n = 0;
  u32 flags, code;
  while (ZXinputDeviceObject(slot, n, &flags, &code)) ++n;
  return n;
}

std::string guidText(i32 slot) {
  char text[ZXinputGuidTextSize];
  u8 record[ZXinputDeviceRecordSize];
  ZXinputGuidText(slot, text, record);
  return text;
}

}  // namespace

TEST_F(InputTest, DevicesTakeTheirSlots) {
  attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  attach(PLvirtualJoystickKind::gamePad, 6, 15, 1);
  attach(PLvirtualJoystickKind::wheel, 3, 8, 0);
  attach(PLvirtualJoystickKind::joystick, 2, 2, 0);
  start();

  struct Slot {
    i32 slot;
    u32 kind;
    const char* name;
  };
  const Slot expected[] = {
      {0, ZXinputKindKeyboard, "Keyboard/Keyboard"},
      {1, ZXinputKindMouse, "Mouse/Mouse"},
      {2, ZXinputKindJoystick, "Virtual Joystick/Virtual Joystick"},
      {3, ZXinputKindGamePad, "Virtual Controller/Virtual Controller"},
      {4, ZXinputKindJoystick, "Virtual Wheel/Virtual Wheel"},  // a wheel: unknown subtype
      {5, ZXinputKindJoystick, "Virtual Joystick/Virtual Joystick"},  // slot 2 was taken
      {6, 0, "*"},
  };
  for (const Slot& s : expected) {
    // A junk start value shows that the call writes the kind even for the empty slot 6, where 0 is
    // expected.
    u32 kind = 0xdead;
    EXPECT_STREQ(ZXinputGetDevice(s.slot, &kind), s.name) << "slot " << s.slot;
    EXPECT_EQ(kind, s.kind) << "slot " << s.slot;
  }
  EXPECT_TRUE(trace_.has("joystick subtype 00000006 unknown\n"));
  EXPECT_EQ(ZXinputGetDevice(32, nullptr), nullptr);
  EXPECT_EQ(ZXinputGetDevice(-1, nullptr), nullptr);

  // Sensitivity factors by kind.
  EXPECT_EQ(ZXinputDeviceAt(1)->factor[1], 0.001f);
  EXPECT_EQ(ZXinputDeviceAt(1)->factor[3], 0.001f);
  EXPECT_EQ(ZXinputDeviceAt(2)->factor[2], 1.0f);
  EXPECT_EQ(ZXinputDeviceAt(3)->factor[2], 0.0f);
  for (i32 slot = 0; slot < 6; ++slot) EXPECT_EQ(ZXinputDeviceAt(slot)->factor[0], 1.0f);
}

TEST_F(InputTest, ObjectsListAxisHalvesButtonsAndKeys) {
  attach(PLvirtualJoystickKind::joystick, 2, 4, 1);
  start();

  // Two axes and four buttons: two codes per axis, one per button, the POV one.
  ASSERT_EQ(objectCount(2), 9);
  struct Row {
    i32 n;
    const char* name;
    u32 flags;
    u32 code;
  };
  // The negative half of an axis comes before the positive one, so axis a sits at 2a and 2a + 1.
  // With two axes the POV follows at 4 and button b at 4 + b: Button 4 is at 8.
  const Row joystick[] = {
      {0, "-X axis", ZXinputUsageX | ZXinputTypeAbsoluteAxis, PLjoyOffsetX + ZXinputNegativeHalfCode},
      {1, "+X axis", ZXinputUsageX | ZXinputTypeAbsoluteAxis, PLjoyOffsetX},
      {2, "-Y axis", ZXinputUsageY | ZXinputTypeAbsoluteAxis, PLjoyOffsetY + ZXinputNegativeHalfCode},
      {3, "+Y axis", ZXinputUsageY | ZXinputTypeAbsoluteAxis, PLjoyOffsetY},
      {4, "POV 1", 0, PLjoyOffsetPov0},
      {5, "Button 1", ZXinputUsageButton | ZXinputTypePushButton, PLjoyOffsetButton0},
      {8, "Button 4", ZXinputUsageButton | ZXinputTypePushButton, PLjoyOffsetButton0 + 3},
  };
  for (const Row& r : joystick) {
    Listed o = objectOf(2, r.n);
    EXPECT_EQ(o.name, r.name) << r.n;
    EXPECT_EQ(o.flags, r.flags) << r.n;
    EXPECT_EQ(o.code, r.code) << r.n;
  }
  EXPECT_EQ(objectOf(2, 9).name, "(none)");

  // A hat reports as a point of view: hundredths of degrees, or centred.
  u8 state[PLjoyStateSize];
  u32 pov;
  PLvirtualJoystickHat(joysticks_[0], 0, 2 | 4);  // right and down
  PLinputPump();
  ASSERT_TRUE(ZXinputReadState(*ZXinputDeviceAt(2), state, sizeof state));
  std::memcpy(&pov, state + PLjoyOffsetPov0, 4);
  // Clockwise from up, right is 90 degrees and down 180; the diagonal between them is 135, thus
  // 13500.
  EXPECT_EQ(pov, 13500u);
  PLvirtualJoystickHat(joysticks_[0], 0, 0);
  PLinputPump();
  ASSERT_TRUE(ZXinputReadState(*ZXinputDeviceAt(2), state, sizeof state));
  std::memcpy(&pov, state + PLjoyOffsetPov0, 4);
  EXPECT_EQ(pov, PLpovCentred);
  // The same object 0 has two spellings: here a half-axis flag ORed into the offset, in the object
  // list above the offset plus ZXinputNegativeHalfCode.
  EXPECT_EQ(ZXinputObjectCode(*ZXinputDeviceAt(2), 0), PLjoyOffsetX | ZXinputAxisNegativeHalf);
  EXPECT_EQ(ZXinputObjectCode(*ZXinputDeviceAt(2), 1), PLjoyOffsetX | ZXinputAxisPositiveHalf);
  EXPECT_EQ(ZXinputDeviceAt(2)->axisLow, ZXinputAxisMinimum);
  EXPECT_EQ(ZXinputDeviceAt(2)->axisHigh, ZXinputAxisMaximum);

  Listed wheel = objectOf(1, 5);
  EXPECT_EQ(wheel.name, "+Wheel");
  EXPECT_EQ(wheel.flags, ZXinputUsageZ | ZXinputTypeRelativeAxis);
  EXPECT_EQ(objectOf(1, 6).name, "Left button");
  EXPECT_EQ(objectOf(1, 6).code, PLmouseOffsetButton0);
  EXPECT_EQ(objectCount(1), 3 * 2 + 8);

  // Keys in code order; each key of the map once.
  i32 keys = objectCount(0);
  ASSERT_GT(keys, 100);
  // Strictly rising from 0 rules out both a key listed twice and a key with code 0, the value that
  // stands for no key.
  u32 previous = 0;
  for (i32 n = 0; n < keys; ++n) {
    Listed k = objectOf(0, n);
    EXPECT_GT(k.code, previous);
    EXPECT_EQ(k.flags, ZXinputUsageKey | ZXinputTypePushButton);
    EXPECT_FALSE(k.name.empty());
    previous = k.code;
  }
  u32 flags, code;
  EXPECT_EQ(ZXinputDeviceObject(7, 0, &flags, &code), nullptr);
}

TEST_F(InputTest, GuidsAreStableAndTellIdenticalDevicesApart) {
  attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  start();
  // Two plain joysticks land in slots 2 and 4: slot 3, where DevicesTakeTheirSlots finds the game
  // pad, is passed over.
  std::string first = guidText(2), second = guidText(4);
  // Each of the last eight GUID bytes is printed as eight hex digits, hence the six zeros. The
  // length is 8 + 1 + 4 + 1 + 4 + 8 * 9 = 90 characters, and the buffer holds one more for the
  // terminator.
  std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}(-000000[0-9a-f]{2}){8}");
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_EQ(first.size(), static_cast<size_t>(ZXinputGuidTextSize - 1));
  EXPECT_NE(first, second);
  EXPECT_NE(guidText(0), guidText(1));

  char text[ZXinputGuidTextSize];
  u8 record[ZXinputDeviceRecordSize];
  ASSERT_EQ(ZXinputGuidText(1, text, record), ZXinputDeviceRecordSize);
  EXPECT_EQ(record[0], 0);
  u8 guid[PLguidSize];
  PLguidToBytes(PLguidSystemMouse, guid);
  EXPECT_EQ(std::memcmp(record + 1, guid, PLguidSize), 0);
  f32 f1;
  std::memcpy(&f1, record + 1 + PLguidSize + 4, 4);
  EXPECT_EQ(f1, 0.001f);

  // A new start finds the same devices under the same GUIDs.
  ZXinputRelease();
  start();
  EXPECT_EQ(guidText(2), first);
  EXPECT_EQ(guidText(4), second);
}
