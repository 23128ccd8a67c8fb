// The record buffer over the option store's "Config" values.

#include <gtest/gtest.h>

#include <string>

#include "engine/options/option_store.h"
#include "engine/options/record_buffer.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// A script string of the capacity holding the text.
struct Str {
  u8 bytes[2 + 255] = {};
  Str(u8 capacity, std::string_view text) {
    bytes[0] = capacity;
    bytes[1] = static_cast<u8>(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes[2 + i] = static_cast<u8>(text[i]);
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes + 2), bytes[1]); }
};

class RecordBuffer : public ::testing::Test {
 protected:
  TempFolder tmp;
  ScopedEnv options{"ZXOPTIONS", nullptr};
  ScopedCurrentFolder here{tmp.path()};
  bool opened = (ZXregOpen("Knallfix", 1, true), true);
  ~RecordBuffer() override { ZXregClose(); }

  std::string stored(const char* name) { return readFile(tmp / "Knallfix/Config.regdir/" + name + ".regdat"); }

  static i32 getFixed() {
    i32 v = -1;
    ZS_record_getfixed(&v);
    return v;
  }
  static void save(const char* name, std::initializer_list<i32> fixed) {
    ZS_record_reset();
    for (i32 v : fixed) ZS_record_putfixed(v);
    ASSERT_TRUE(ZS_config_save(Str(20, name).bytes));
  }
};

}  // namespace

TEST_F(RecordBuffer, RecordIsItsFieldsWithoutAHeader) {
  ZS_record_reset();
  ZS_record_putfixed(7);
  ZS_record_putstring(Str(10, "abc").bytes);
  ZS_record_putfixed(-2);
  ASSERT_TRUE(ZS_config_save(Str(20, "kf_player_0").bytes));
  EXPECT_EQ(stored("kf_player_0"), std::string("\14\0\0\0\3\0\0\0" "\7\0\0\0\3abc\xFE\xFF\xFF\xFF", 20));

  ASSERT_TRUE(ZS_config_load(Str(20, "kf_player_0").bytes));
  EXPECT_EQ(getFixed(), 7);
  Str two(2, "");
  ZS_record_getstring(two.bytes);
  EXPECT_EQ(two.text(), "ab");
  EXPECT_EQ(getFixed(), -2);  // read from behind the c
}

TEST_F(RecordBuffer, MissingAndDeletedRecordsDoNotLoad) {
  EXPECT_FALSE(ZS_config_load(Str(20, "nothing").bytes));
  save("input", {1});
  EXPECT_TRUE(ZS_config_load(Str(20, "input").bytes));
  EXPECT_TRUE(ZS_config_delete(Str(20, "input").bytes));
  EXPECT_FALSE(ZS_config_load(Str(20, "input").bytes));
  EXPECT_FALSE(ZS_config_delete(Str(20, "input").bytes));
}

TEST_F(RecordBuffer, GetsPastTheRecordYieldNothingOfAnEarlierOne) {
  save("long", {1, 2, 3});
  ZS_record_reset();
  ZS_record_putfixed(5);
  ZS_record_putstring(Str(10, "xyz").bytes);
  ASSERT_TRUE(ZS_config_save(Str(20, "short").bytes));

  ASSERT_TRUE(ZS_config_load(Str(20, "long").bytes));
  ASSERT_TRUE(ZS_config_load(Str(20, "short").bytes));
  EXPECT_EQ(getFixed(), 5);
  Str s(10, "old");
  ZS_record_getstring(s.bytes);
  EXPECT_EQ(s.text(), "xyz");
  EXPECT_EQ(getFixed(), 0);  // the long record's 3 lies here in the buffer
  ZS_record_getstring(s.bytes);
  EXPECT_EQ(s.text(), "");

  // A record rebuilt in the buffer reads only its own bytes.
  ASSERT_TRUE(ZS_config_load(Str(20, "long").bytes));
  ZS_record_reset();
  ZS_record_putfixed(9);
  EXPECT_EQ(getFixed(), 0);

  // A load that fails leaves no record in hand.
  EXPECT_FALSE(ZS_config_load(Str(20, "nothing").bytes));
  EXPECT_EQ(getFixed(), 0);
}

TEST_F(RecordBuffer, StringCutByTheRecordsEndTakesOnlyWhatIsThere) {
  ZS_record_reset();
  ZS_record_putstring(Str(10, "abcdef").bytes);
  ASSERT_TRUE(ZS_config_save(Str(20, "cut").bytes));
  std::string bytes = stored("cut");
  writeFile(tmp / "Knallfix/Config.regdir/cut.regdat", std::string("\4\0\0\0", 4) + bytes.substr(4, 8));
  ASSERT_TRUE(ZS_config_load(Str(20, "cut").bytes));
  Str s(10, "");
  ZS_record_getstring(s.bytes);
  EXPECT_EQ(s.text(), "abc");
}

TEST_F(RecordBuffer, RecordThatOutgrowsTheBufferIsNotSaved) {
  save("keep", {42});
  ZS_record_reset();
  for (u32 i = 0; i <= ZS_recordCapacity / 4; ++i) ZS_record_putfixed(static_cast<i32>(i));
  EXPECT_FALSE(ZS_config_save(Str(20, "keep").bytes));
  ASSERT_TRUE(ZS_config_load(Str(20, "keep").bytes));
  EXPECT_EQ(getFixed(), 42);

  // A full buffer is fine, and a reset starts over.
  ZS_record_reset();
  for (u32 i = 0; i < ZS_recordCapacity / 4; ++i) ZS_record_putfixed(static_cast<i32>(i));
  EXPECT_TRUE(ZS_config_save(Str(20, "full").bytes));
  EXPECT_EQ(stored("full").size(), 8 + ZS_recordCapacity);
}
