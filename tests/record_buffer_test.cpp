// The record buffer over the option store's "Config" values.

#include <gtest/gtest.h>

#include <string>

#include "engine/options/option_store.h"
#include "engine/options/record_buffer.h"
#include "engine/script/strings.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// A script string field of capacity 20 holding the text, or of any capacity.
template <int Capacity = 20>
struct Str : ZS_stringOf<Capacity> {
  explicit Str(std::string_view text = "") {
    this->init();
    ZS_str_set(this->str(), text.data(), text.size());
  }
  std::string value() const { return std::string(this->text, this->length); }
};

// The order of the members matters: the folder has to exist and be the current one before the
// store is opened, since the files are expected below it. The destructor's body closes the store
// before the members go.
class RecordBuffer : public ::testing::Test {
 protected:
  TempFolder tmp;
  ScopedEnv options{"ZXOPTIONS", nullptr};
  ScopedCurrentFolder here{tmp.path()};
  // The comma drops the call's result; the member is there only to run the call at this point of
  // the construction.
  bool opened = (ZXregOpen("Knallfix", 1, true), true);
  ~RecordBuffer() override { ZXregClose(); }

  std::string stored(const char* name) { return readFile(tmp / "Knallfix/Config.regdir/" + name + ".regdat"); }

  // Starts from -1, so a 0 that comes back was written by the get.
  static i32 getFixed() {
    i32 v = -1;
    ZS_record_getfixed(&v);
    return v;
  }
  static void save(const char* name, std::initializer_list<i32> fixed) {
    ZS_record_reset();
    for (i32 v : fixed) ZS_record_putfixed(v);
    ASSERT_TRUE(ZS_config_save(Str(name)));
  }
};

}  // namespace

TEST_F(RecordBuffer, RecordIsItsFieldsWithoutAHeader) {
  ZS_record_reset();
  ZS_record_putfixed(7);
  ZS_record_putstring(Str("abc"));
  ZS_record_putfixed(-2);
  ASSERT_TRUE(ZS_config_save(Str("kf_player_0")));
  // Octal 14 is 12, the record's size: 4 bytes for the 7, a length byte and three letters, 4 bytes
  // for the -2. With the eight bytes in front that makes 20.
  EXPECT_EQ(stored("kf_player_0"), std::string("\14\0\0\0\3\0\0\0" "\7\0\0\0\3abc\xFE\xFF\xFF\xFF", 20));

  ASSERT_TRUE(ZS_config_load(Str("kf_player_0")));
  EXPECT_EQ(getFixed(), 7);
  Str<2> two;
  ZS_record_getstring(two);
  EXPECT_EQ(two.value(), "ab");
  EXPECT_EQ(getFixed(), -2);  // read from behind the c
}

TEST_F(RecordBuffer, MissingAndDeletedRecordsDoNotLoad) {
  EXPECT_FALSE(ZS_config_load(Str("nothing")));
  save("input", {1});
  EXPECT_TRUE(ZS_config_load(Str("input")));
  EXPECT_TRUE(ZS_config_delete(Str("input")));
  EXPECT_FALSE(ZS_config_load(Str("input")));
  EXPECT_FALSE(ZS_config_delete(Str("input")));
}

TEST_F(RecordBuffer, GetsPastTheRecordYieldNothingOfAnEarlierOne) {
  save("long", {1, 2, 3});
  ZS_record_reset();
  ZS_record_putfixed(5);
  ZS_record_putstring(Str("xyz"));
  ASSERT_TRUE(ZS_config_save(Str("short")));

  ASSERT_TRUE(ZS_config_load(Str("long")));
  ASSERT_TRUE(ZS_config_load(Str("short")));
  EXPECT_EQ(getFixed(), 5);
  Str s("old");
  ZS_record_getstring(s);
  EXPECT_EQ(s.value(), "xyz");
  // "short" is 4 + 1 + 3 = 8 bytes long, and the third number of "long" began at byte 8. The get
  // has to stop at the record's size, not at what the buffer holds.
  EXPECT_EQ(getFixed(), 0);  // the long record's 3 lies here in the buffer
  ZS_record_getstring(s);
  EXPECT_EQ(s.value(), "");

  // A record rebuilt in the buffer reads only its own bytes.
  ASSERT_TRUE(ZS_config_load(Str("long")));
  ZS_record_reset();
  ZS_record_putfixed(9);
  // The get goes on behind the 9 just put, where the record ends, although the 2 of "long" was
  // loaded there.
  EXPECT_EQ(getFixed(), 0);

  // A load that fails leaves no record in hand.
  EXPECT_FALSE(ZS_config_load(Str("nothing")));
  EXPECT_EQ(getFixed(), 0);
}

TEST_F(RecordBuffer, StringCutByTheRecordsEndTakesOnlyWhatIsThere) {
  ZS_record_reset();
  ZS_record_putstring(Str("abcdef"));
  ASSERT_TRUE(ZS_config_save(Str("cut")));
  std::string bytes = stored("cut");
  // The size is rewritten from 7 to 4, and of the record only the length byte, still 6, and "abc"
  // are kept.
  writeFile(tmp / "Knallfix/Config.regdir/cut.regdat", std::string("\4\0\0\0", 4) + bytes.substr(4, 8));
  ASSERT_TRUE(ZS_config_load(Str("cut")));
  Str s;
  ZS_record_getstring(s);
  EXPECT_EQ(s.value(), "abc");
}

TEST_F(RecordBuffer, RecordThatOutgrowsTheBufferIsNotSaved) {
  save("keep", {42});
  ZS_record_reset();
  // The <= puts one number more than fit. The save must then fail and leave the stored 42 as it
  // was.
  for (u32 i = 0; i <= ZS_recordCapacity / 4; ++i) ZS_record_putfixed(static_cast<i32>(i));
  EXPECT_FALSE(ZS_config_save(Str("keep")));
  ASSERT_TRUE(ZS_config_load(Str("keep")));
  EXPECT_EQ(getFixed(), 42);

  // A full buffer is fine, and a reset starts over.
  ZS_record_reset();
  for (u32 i = 0; i < ZS_recordCapacity / 4; ++i) ZS_record_putfixed(static_cast<i32>(i));
  EXPECT_TRUE(ZS_config_save(Str("full")));
  EXPECT_EQ(stored("full").size(), 8 + ZS_recordCapacity);
}
