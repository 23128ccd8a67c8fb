#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/adpcm.h"

TEST(Adpcm, DecodesAKnownVectorLowNibbleFirst) {
  // Worked by hand from the step table (7, 8, ... 16 at index 8, 34 at 16,
  // 73 at 24, 66 at 23, 60 at 22) and the index table.
  const u8 bytes[] = {0x77, 0x0F, 0x08};
  const i16 expected[] = {11, 41, -22, -13, -21, -14};
  i16 out[6] = {};
  ZXadpcmDecode(bytes, 3, out);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(Adpcm, EveryCallStartsFromZeroAndSamplesAreClamped) {
  std::vector<u8> up(60, 0x77), down(60, 0xFF);
  std::vector<i16> out(120);
  ZXadpcmDecode(up.data(), 60, out.data());
  EXPECT_EQ(out.back(), 32767);
  ZXadpcmDecode(down.data(), 60, out.data());
  EXPECT_EQ(out[0], -11);  // not carried on from the call before
  EXPECT_EQ(out.back(), -32768);
}

TEST(Adpcm, StepIndexStaysInTheTable) {
  ZXadpcmChannel ch;
  for (int i = 0; i < 30; ++i) ZXadpcmStep(ch, 7);
  EXPECT_EQ(ch.index, 88);
  for (int i = 0; i < 100; ++i) ZXadpcmStep(ch, 0);
  EXPECT_EQ(ch.index, 0);
}
