// The arithmetic of posing and of time lines on plain arrays: op words and
// parameters, key search and interpolation, time wrap and picture search.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "graphics/sprites/pose_keys.h"
#include "graphics/sprites/pose_ops.h"
#include "graphics/sprites/sprite_timeline.h"

namespace {

constexpr f32 kPi = 3.14159265f;

struct Matrix {
  f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  void apply(const f32* p, f32* out) const {
    for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
  }
};

void expectPoint(const Matrix& m, std::vector<f32> p, std::vector<f32> expected) {
  f32 out[3];
  m.apply(p.data(), out);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(out[a], expected[a], 1e-5f) << "axis " << a;
}

// An op word: the float v with its low six bits replaced by the flags.
u32 opWord(f32 v, u32 flags) { return (std::bit_cast<u32>(v) & ~0x3Fu) | flags; }

TEST(PoseOps, RotationsAreRightHandedAndActOnTheRight) {
  Matrix z;
  ZXposeRotate(z.m, 2, kPi / 2);
  expectPoint(z, {1, 0, 0}, {0, 1, 0});
  Matrix x;
  ZXposeRotate(x.m, 0, kPi / 2);
  expectPoint(x, {0, 1, 0}, {0, 0, 1});
  Matrix y;
  ZXposeRotate(y.m, 1, kPi / 2);
  expectPoint(y, {0, 0, 1}, {1, 0, 0});
  // Translate, then turn: the turn acts first on the point.
  Matrix m;
  ZXposeTranslate(m.m, 0, 5.0f);
  ZXposeRotate(m.m, 1, kPi / 2);
  expectPoint(m, {1, 0, 0}, {5, 0, -1});
  // The same operations on the left act last.
  Matrix left;
  ZXposeApplyOnLeft(left.m, ZXposeKind::rotate, 1, kPi / 2);
  ZXposeApplyOnLeft(left.m, ZXposeKind::translate, 0, 5.0f);
  expectPoint(left, {1, 0, 0}, {5, 0, -1});
}

TEST(PoseOps, OpWordsBelowTheThresholdChangeNothing) {
  struct Case {
    u32 op;
    f32 value;
    ZXopEffect effect;
  } cases[] = {
      {ZXopTranslate, 1e-7f, ZXopEffect::none},
      {ZXopTranslate | 2, 0.5f, ZXopEffect::changed},
      {ZXopScale, 1.0f + 1e-7f, ZXopEffect::none},
      {ZXopScale | 4, 2.0f, ZXopEffect::changed},
      {ZXopRotate, -1e-7f, ZXopEffect::none},
      {ZXopRotate | 2, 0.3f, ZXopEffect::changed},
      {ZXopRotate | ZXopAxisSpecial, 0.3f, ZXopEffect::billboard},
      {ZXopTranslate | ZXopAxisSpecial, 0.3f, ZXopEffect::none},
      {0x18, 0.3f, ZXopEffect::none},  // kinds beyond rotate do nothing
  };
  const Matrix identity;
  for (const Case& c : cases) {
    Matrix m;
    EXPECT_EQ(ZXposeApplyOp(m.m, c.op, c.value), c.effect) << "op " << c.op;
    const bool unchanged = std::equal(m.m, m.m + 16, identity.m);
    EXPECT_EQ(unchanged, c.effect != ZXopEffect::changed) << "op " << c.op;
  }
  // The op word is its own value: a translation by about 2.5 along z.
  Matrix m;
  const u32 op = opWord(2.5f, ZXopTranslate | 4);
  ZXposeApplyOp(m.m, op, std::bit_cast<f32>(op));
  EXPECT_NEAR(m.m[11], 2.5f, 1e-5f);
}

TEST(PoseOps, ParametersReplaceValueAndOpWord) {
  const u32 spriteIds[3] = {0xA, 0xB, 0xC};
  const u32 spriteOps[3] = {ZXopRotate | 2, ZXopScale, ZXopTranslate};
  const ZXposeParam params[3] = {{0xB, 3.0f}, {0xA, 0.25f}, {0xA, 0.75f}};
  i32 map[ZXposeParamMax];
  ZXposeParamMap(spriteIds, 3, params, 3, map);
  EXPECT_EQ(map[0], 2);  // the later of two with one id wins
  EXPECT_EQ(map[1], 0);
  EXPECT_EQ(map[2], -1);

  const u32 fromSlot0 = opWord(1.0f, ZXopFromParameter | (0 << 1));
  ZXposeOp a = ZXposeResolveOp(fromSlot0, map, 3, spriteOps, params);
  EXPECT_EQ(a.op, spriteOps[0]);
  EXPECT_EQ(a.value, 0.75f);
  // Slot 2 has no caller parameter, slot 5 is beyond the sprite's three:
  // the op keeps its own value and kind.
  for (u32 slot : {2u, 5u}) {
    const u32 stored = opWord(1.5f, ZXopFromParameter | (slot << 1));
    ZXposeOp own = ZXposeResolveOp(stored, map, 3, spriteOps, params);
    EXPECT_EQ(own.op, stored);
    EXPECT_EQ(own.value, std::bit_cast<f32>(stored));
  }
}

TEST(PoseOps, StripRotationKeepsScaleAndTranslation) {
  Matrix m;
  ZXposeTranslate(m.m, 0, 1.0f);
  ZXposeTranslate(m.m, 1, 2.0f);
  ZXposeRotate(m.m, 1, 0.7f);
  ZXposeScale(m.m, 0, 3.0f);
  ZXmatStripRotation(m.m);
  const f32 expected[12] = {3, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-5f) << i;
}

// A track on plain arrays: times with their mode bits, values per key, and
// four tangent weights per key.
struct PlainTrack {
  std::vector<f32> times;
  u32 valuesPerKey = 1;
  std::vector<f32> values;
  std::vector<f32> tangents;  // empty: none
  u32 keyCount() const { return static_cast<u32>(times.size()); }
  f32 keyTime(u32 k) const { return times.at(k); }
  f32 keyValue(u32 k, u32 i) const { return values.at(k * valuesPerKey + i); }
  f32 keyTangent(u32 k, u32 j) const { return tangents.empty() ? 0.0f : tangents.at(4 * k + j); }
};

// A time with its mode bits.
f32 keyTime(f32 t, u32 mode) { return std::bit_cast<f32>((std::bit_cast<u32>(t) & ~3u) | mode); }

f32 valueAt(const PlainTrack& track, f32 t, u32 i = 0) { return ZXtrackValue(track, ZXtrackLocate(track, t), i); }

TEST(PoseKeys, SearchSkipsTheFirstGuardKey) {
  PlainTrack track{{0, 1, 2, 3}, 1, {10, 20, 30, 40}, {}};
  // 0.5 lies before key 1, which is used with u = 0: key 1's values.
  EXPECT_EQ(ZXtrackFindKey(track, 0.5f), 1u);
  EXPECT_EQ(ZXtrackLocate(track, 0.5f).u, 0.0f);
  EXPECT_EQ(ZXtrackFindKey(track, 1.5f), 1u);
  EXPECT_EQ(ZXtrackFindKey(track, 2.0f), 2u);
  EXPECT_EQ(ZXtrackFindKey(track, 2.5f), 2u);
  EXPECT_EQ(ZXtrackFindKey(track, 9.0f), 2u);  // the last key closes the track
  PlainTrack one{{0}, 1, {5}, {}};
  EXPECT_EQ(ZXtrackFindKey(one, 3.0f), 0u);
  // A time that is no number ends the search too.
  EXPECT_EQ(ZXtrackFindKey(track, std::nanf("")), 1u);
}

TEST(PoseKeys, HoldLinearAndCubic) {
  const u32 hold = ZXkeyHold, linear = ZXkeyLinear, cubic = 0;
  PlainTrack held{{keyTime(0, hold), keyTime(1, hold), keyTime(2, hold), keyTime(3, hold)}, 1, {0, 10, 20, 30}, {}};
  EXPECT_EQ(valueAt(held, 1.5f), 10.0f);
  PlainTrack lin{{keyTime(0, linear), keyTime(1, linear), keyTime(2, linear), keyTime(3, linear)},
                 2, {0, 0, 10, -10, 20, -20, 30, -30}, {}};
  EXPECT_NEAR(valueAt(lin, 1.25f), 12.5f, 1e-3f);
  EXPECT_NEAR(valueAt(lin, 1.25f, 1), -12.5f, 1e-3f);
  // Cubic without tangent weights: the smooth step between keys 1 and 2.
  PlainTrack cub{{keyTime(0, cubic), keyTime(1, cubic), keyTime(2, cubic), keyTime(3, cubic)}, 1, {0, 10, 20, 30}, {}};
  const f32 u = 0.5f, step = 3 * u * u - 2 * u * u * u;
  EXPECT_NEAR(valueAt(cub, 1.5f), 10 + 10 * step, 1e-3f);
  // With weights (0.5, 0.5, 0.5, 0.5) on key 1: m0 = m1 = 10, a straight line.
  cub.tangents = std::vector<f32>(16, 0.5f);
  EXPECT_NEAR(valueAt(cub, 1.25f), 12.5f, 1e-3f);
}

TEST(PoseKeys, NeighboursBeyondTheEndsAreTheEndKeys) {
  // Two cubic keys: the search gives key 1, the last one; the neighbours
  // after it are read as key 1 itself, never past the array (at() throws).
  PlainTrack two{{0, 1}, 1, {4, 8}, std::vector<f32>(8, 1.0f)};
  EXPECT_EQ(ZXtrackFindKey(two, 0.5f), 1u);
  EXPECT_NEAR(valueAt(two, 0.5f), 8.0f, 1e-5f);
  EXPECT_NEAR(valueAt(two, 5.0f), 8.0f, 1e-5f);
  // Three cubic keys at t in the last span: key 1 with key 2 as both k + 1 and k + 2.
  PlainTrack three{{0, 1, 2}, 1, {0, 10, 20}, std::vector<f32>(12, 0.5f)};
  EXPECT_NO_THROW(valueAt(three, 1.9f));
  // Keys at one time: no division by zero.
  PlainTrack same{{keyTime(0, ZXkeyLinear), keyTime(1, ZXkeyLinear), keyTime(1, ZXkeyLinear),
                   keyTime(2, ZXkeyLinear)},
                  1, {0, 5, 7, 9}, {}};
  const f32 v = valueAt(same, 1.0f);
  EXPECT_TRUE(std::isfinite(v));
}

TEST(SpriteTimeline, WrapAndPictureSearch) {
  EXPECT_FLOAT_EQ(ZXsprWrapTime(2.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(ZXsprWrapTime(-0.5f, 2.0f), 1.5f);
  EXPECT_EQ(ZXsprWrapTime(-0.5f, 0.0f), 0.0f);  // no wrap, a negative time becomes 0
  EXPECT_EQ(ZXsprWrapTime(7.0f, 0.0f), 7.0f);   // a duration of 0 does not divide
  EXPECT_EQ(ZXsprWrapTime(std::nanf(""), 2.0f), 0.0f);
  EXPECT_EQ(ZXsprWrapTime(INFINITY, 2.0f), 0.0f);

  // Pictures at 0, 1, 2 with duration 2: picture 2 only closes the time line.
  const f32 starts[3] = {0, 1, 2};
  auto at = [&](f32 t) { return ZXsprFindPicture(3, ZXsprWrapTime(t, 2.0f), [&](u32 i) { return starts[i]; }); };
  EXPECT_EQ(at(1.5f), 1u);
  EXPECT_EQ(at(2.5f), 0u);
  EXPECT_EQ(at(1.0f), 1u);
  EXPECT_EQ(at(1.999f), 1u);
  EXPECT_EQ(ZXsprFindPicture(1, 5.0f, [&](u32 i) { return starts[i]; }), 0u);
  EXPECT_EQ(ZXsprFindPicture(0, 5.0f, [&](u32 i) { return starts[i]; }), 0u);
  EXPECT_FLOAT_EQ(ZXsprPictureBlend(0.5f, 0.0f, 1.0f), 0.5f);
  EXPECT_EQ(ZXsprPictureBlend(0.5f, 1.0f, 1.0f), 0.0f);
}

}  // namespace
