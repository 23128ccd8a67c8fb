/*
 * Pins name ids to standard CRC-32 values, then follows names through the pool: interned to a
 * handle, registered under their hash, looked up by id.
 */
#include <gtest/gtest.h>

#include "engine/script/names.h"

TEST(NameIds, StandardCrc32) {
  EXPECT_EQ(ZXnameHash("world"), 0x3A771143u);
  EXPECT_EQ(ZXnameHash(""), 0u);
  EXPECT_EQ(ZXnameHash("123456789"), 0xCBF43926u);  // the CRC-32 check value
  static_assert(ZXnameHash("world") == 0x3A771143u, "usable as a constant");
  EXPECT_EQ(ZXcrc32("123456789", 9), 0xCBF43926u);
}

TEST(NamePool, InternKeepsOneCopyAndRegisterKeepsFirstName) {
  u32 a = ZXnameIntern("pool_test_name");
  EXPECT_EQ(ZXnameIntern("pool_test_name"), a);
  EXPECT_NE(ZXnameIntern("pool_test_other"), a);

  u32 id = ZXnameRegister(a);
  EXPECT_EQ(id, ZXnameHash("pool_test_name"));
  EXPECT_STREQ(ZXnameOf(id), "pool_test_name");
  // An unregistered id gives null here but an empty string from the next call, so only this result
  // needs a null check.
  EXPECT_EQ(ZXnameOf(0x12345678u), nullptr);
  EXPECT_STREQ(ZXnameOrEmpty(0x12345678u), "");
}

TEST(NamePool, SameIdTwiceKeepsTheFirst) {
  // "plumless" and "buckeroo" are a known CRC-32 collision.
  ASSERT_EQ(ZXnameHash("plumless"), ZXnameHash("buckeroo"));
  u32 id = ZXnameRegister(ZXnameIntern("plumless"));
  // Both names share one id, so the return value cannot reveal which was kept; the lookup below
  // does.
  EXPECT_EQ(ZXnameRegister(ZXnameIntern("buckeroo")), id);
  EXPECT_STREQ(ZXnameOf(id), "plumless");
}
