// Saving the bindings, starting input anew, loading them again.

#include <cstring>
#include <memory>

#include "engine/input/config.h"
#include "engine/options/option_store.h"
#include "tests/input_harness.h"

class ConfigTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The option store keeps its files in a folder of this test's own.
    folder_ = std::make_unique<kftest::TempFolder>();
    // Both variables must point into the temporary folder before ZXregOpen, or the store could
    // open the settings of whoever runs the test.
    home_ = std::make_unique<kftest::ScopedEnv>("HOME", folder_->path().c_str());
    config_ = std::make_unique<kftest::ScopedEnv>("XDG_CONFIG_HOME", (*folder_ / ".config").c_str());
    ZXregOpen("Knallfix", 1);
    // Attached before start() is called in bindAndSave, so that the input start-up finds the stick
    // among its devices.
    stick_ = attach(PLvirtualJoystickKind::joystick, 2, 4, 0);
  }

  void TearDown() override {
    // Input ends first, then the store is closed while its folder still exists. Only then are the
    // variables dropped and the folder removed.
    InputTest::TearDown();
    ZXregClose();
    config_.reset();
    home_.reset();
    folder_.reset();
  }

  // The game's part at start: the signals with their default bindings.
  static void defineSignals() {
    ZXinputDefineSignal(10, "a10", ZXsignalDirect);
    ZXinputDefineSignal(12, "a12", ZXsignalPressed);
    ZXinputDefineSignal(65, "ESC", ZXsignalPressed);
    ZXinputBind(10, keyCode(PLkeyRight), keyCode(PLkeyLeft), ZXbindUnbound);
    ZXinputBind(12, keyCode(PLkeyReturn), ZXbindUnbound, ZXbindUnbound);
    ZXinputBind(65, keyCode(PLkeyEscape), ZXbindUnbound, ZXbindUnbound);
  }

  // The array must have room for three codes, one for each binding of a signal.
  static void bindingsOf(i32 n, u32* codes) { ZXinputGetBindings(n, &codes[0], &codes[1], &codes[2]); }

  // The player's bindings: the stick for a10, the mouse for a12.
  void bindAndSave() {
    start();
    defineSignals();
    // One half of the stick's axis for each direction and a key as the third binding, so the saved
    // record of a10 mixes two devices.
    ZXinputBind(10, joystickCode(PLjoyOffsetX), joystickCode(PLjoyOffsetX + ZXinputNegativeHalfCode),
                keyCode(PLkeyLeftShift));
    ZXinputBind(12, mouseCode(PLmouseOffsetButton0), ZXbindUnbound, ZXbindUnbound);
    // The factor belongs to a device and not to a signal, so it can only come back through the
    // stored device records.
    ZXinputDeviceAt(2)->factor[2] = 0.5f;
    ZXinputSaveConfig();
  }

  // The program starts again: a new input state, defaults, then the stored bindings.
  void restart() {
    // The test with the detached stick has already released input when it gets here, so a second
    // release in a row must do no harm.
    ZXinputRelease();
    start();
    defineSignals();
    // Has to come after the defaults: a stored record replaces them, and a signal whose record is
    // refused keeps them.
    ZXinputLoadConfig();
  }

  std::unique_ptr<kftest::TempFolder> folder_;
  std::unique_ptr<kftest::ScopedEnv> home_, config_;
  i32 stick_ = -1;
};

TEST_F(ConfigTest, BindingsSurviveARestart) {
  bindAndSave();
  restart();
  u32 codes[3];
  bindingsOf(10, codes);
  EXPECT_EQ(codes[0], joystickCode(PLjoyOffsetX));
  EXPECT_EQ(codes[1], joystickCode(PLjoyOffsetX + ZXinputNegativeHalfCode));
  EXPECT_EQ(codes[2], keyCode(PLkeyLeftShift));
  bindingsOf(12, codes);
  EXPECT_EQ(codes[0], mouseCode(PLmouseOffsetButton0));
  EXPECT_EQ(codes[1], ZXbindUnbound);
  bindingsOf(65, codes);
  EXPECT_EQ(codes[0], keyCode(PLkeyEscape));
  EXPECT_EQ(ZXinputDeviceAt(2)->factor[2], 0.5f);

  // And they drive the signals.
  frame();
  // The frame before this one ran with nothing pressed, so the key and the button go down between
  // two frames.
  PLinjectKey(PLkeyLeftShift, true);
  PLvirtualJoystickAxis(stick_, 0, -32767);
  PLinjectMouseButton(0, true);
  frame();
  EXPECT_FLOAT_EQ(ZXinputAxes()[10], -1.0f);
  EXPECT_EQ(ZXinputAxes()[12], 1.0f);
}

TEST_F(ConfigTest, ABindingOfADeviceNoLongerAttachedLoadsUnbound) {
  bindAndSave();
  // Input is released before the stick goes, as if it had been unplugged while the program was not
  // running.
  ZXinputRelease();
  detach(stick_);
  restart();
  u32 codes[3];
  bindingsOf(10, codes);
  // The lost halves become unbound and do not fall back to the default arrow keys. The third
  // binding is on the keyboard and survives.
  EXPECT_EQ(codes[0], ZXbindUnbound);
  EXPECT_EQ(codes[1], ZXbindUnbound);
  EXPECT_EQ(codes[2], keyCode(PLkeyLeftShift));
  bindingsOf(12, codes);
  EXPECT_EQ(codes[0], mouseCode(PLmouseOffsetButton0));
}

TEST_F(ConfigTest, AStoredValueOfTheWrongLengthIsIgnoredWithATrace) {
  bindAndSave();
  // One byte short, 60 instead of 61. The first byte says defined, as in a good record, so the
  // length alone is the ground for refusing it.
  u8 shortValue[ZXinputSignalRecordSize - 1] = {1};
  ASSERT_TRUE(ZXregWrite("inputSig", "a12", shortValue, sizeof shortValue, ZXregTypeBinary));
  // Seven bytes too long, 33 + 7 = 40, under a name that is no device id either. Both bad values
  // are written after the save, which would otherwise replace the one for a12.
  u8 longDevice[ZXinputDeviceRecordSize + 7] = {};
  ASSERT_TRUE(ZXregWrite("inputDev", "not-a-device", longDevice, sizeof longDevice, ZXregTypeBinary));
  restart();
  u32 codes[3];
  bindingsOf(12, codes);
  EXPECT_EQ(codes[0], keyCode(PLkeyReturn));  // the default stays
  EXPECT_TRUE(trace_.has("$$$ input: stored signal a12 has 60 bytes, not 61; ignored\n"));
  EXPECT_TRUE(trace_.has("$$$ input: stored device not-a-device is no device record (40 bytes); ignored\n"));
  // A refused record must not end the loading of the rest.
  bindingsOf(10, codes);
  EXPECT_EQ(codes[0], joystickCode(PLjoyOffsetX));  // the others load
}

TEST_F(ConfigTest, StoredValuesKeepTheirLayout) {
  bindAndSave();
  u8 record[128];
  // On the way in, size is the room in the buffer; on the way out, it is the length of the stored
  // value. It is therefore set again before the second read.
  u32 size = sizeof record, type = 0;
  ASSERT_TRUE(ZXregRead("inputSig", "a12", record, &size, &type));
  ASSERT_EQ(size, ZXinputSignalRecordSize);
  EXPECT_EQ(type, ZXregTypeBinary);
  EXPECT_EQ(record[0], 1);  // defined
  u8 mouse[PLguidSize];
  PLguidToBytes(PLguidSystemMouse, mouse);
  // The record is one byte for defined, then three pairs of a 16-byte device id and a 4-byte code:
  // 1 + 3 * 20 = 61. The first code is thus at 17, the second id at 21 and its code at 37.
  EXPECT_EQ(std::memcmp(record + 1, mouse, PLguidSize), 0);
  u32 code;
  std::memcpy(&code, record + 17, 4);
  EXPECT_EQ(code, mouseCode(PLmouseOffsetButton0));
  u8 none[PLguidSize] = {};
  EXPECT_EQ(std::memcmp(record + 21, none, PLguidSize), 0);  // unbound: no device
  std::memcpy(&code, record + 37, 4);
  EXPECT_EQ(code, ZXbindUnbound);

  char text[ZXinputGuidTextSize];
  u8 expected[ZXinputDeviceRecordSize];
  // Gives both the name under which the device is stored and the bytes expected there, taken from
  // the running input state.
  ZXinputGuidText(2, text, expected);
  size = sizeof record;
  ASSERT_TRUE(ZXregRead("inputDev", text, record, &size, &type));
  ASSERT_EQ(size, static_cast<u32>(ZXinputDeviceRecordSize));
  EXPECT_EQ(std::memcmp(record, expected, size), 0);
}
