// Sprites posed and asked without drawing: check points and markers at
// several times, the keyed pose of layers, movement, events, shots and
// sequences, line collisions against a small model, materials, and the
// "spr3" natives over entries written by our archive writer.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/providers.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_table.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/spr3_natives.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/sprites/texture_animation.h"
#include "tests/model_fixtures.h"
#include "tests/support/resource_test_env.h"
#include "tools/bitpack/layered_sprite.h"

namespace {

constexpr f32 kQuarter = 1.5707964f;
constexpr u32 kCube = 0x9001;
constexpr u32 kPosed = 0x7001;      // three pictures at 0, 1, 2; duration 2
constexpr u32 kTimeless = 0x7002;   // the same pictures, duration 0
constexpr u32 kMotion = 0x7003;     // events, shots, sequences
constexpr u32 kLayered = 0xC001;    // keyed layers, duration 3
constexpr u32 kLayeredLong = 0xC002;  // 2.5 s

using bitpack::opWord;

bitpack::SpritePart objectPart(u8 parent, std::vector<u32> ops) {
  bitpack::SpritePart p;
  p.parent = parent;
  p.object = 0;
  p.ops = std::move(ops);
  return p;
}

bitpack::SpritePart marker(u8 kind, u8 id, u8 parent, std::vector<u32> ops) {
  bitpack::SpritePart p;
  p.parent = parent;
  p.uvSetOrKind = kind;
  p.frameOrId = id;
  p.ops = std::move(ops);
  return p;
}

// Picture 0: the cube at x = 1, check point 5 two units along its z, a
// first-callback marker 7 at x = -1, the move marker at 0. Picture 1: the
// cube turned by 90 degrees about y, so check point 5 lies along +x; the
// move marker at x = 2. Picture 2 only closes the time line.
bitpack::Sprite posedSprite(f32 duration) {
  bitpack::Sprite s;
  s.duration = duration;
  s.boxMin = {-1, -2, -3};
  s.boxMax = {1, 2, 3};
  s.objects = {{kCube, 0}};
  s.params = {{0xABC, opWord(bitpack::opTranslate, bitpack::axisY, 0)}};
  const u32 tx1 = opWord(bitpack::opTranslate, bitpack::axisX, 1);
  const u32 tz2 = opWord(bitpack::opTranslate, bitpack::axisZ, 2);
  s.pictures.push_back({0.0f,
                        {objectPart(0, {tx1, bitpack::opWordParameter(0, 0)}),
                         marker(ZXmarkerCheckPoint, 5, 1, {tz2}),
                         marker(ZXmarkerFirstCallback, 7, 0, {opWord(bitpack::opTranslate, bitpack::axisX, -1)}),
                         marker(0, 0, 0, {opWord(bitpack::opTranslate, bitpack::axisX, 0)})}});
  s.pictures.push_back({1.0f,
                        {objectPart(0, {tx1, opWord(bitpack::opRotate, bitpack::axisY, kQuarter)}),
                         marker(ZXmarkerCheckPoint, 5, 1, {tz2}),
                         marker(0, 0, 0, {opWord(bitpack::opTranslate, bitpack::axisX, 2)})}});
  s.pictures.push_back({2.0f, {marker(ZXmarkerCheckPoint, 5, 0, {opWord(bitpack::opTranslate, bitpack::axisX, 100)})}});
  return s;
}

bitpack::Sprite motionSprite() {
  bitpack::Sprite s;
  s.duration = 2;
  s.pictures.push_back({0.0f, {}});
  s.events = {{0.5f, 11, -300, 0}, {1.0f, 12, 0, ZXeventSilent}, {1.5f, 13, 0, 0}};
  s.shots = {0.5f, 1.0f};
  s.sequences = {{0x44, 0, 3, 0}, {0x55, 1, 9, ZXsequenceLoops}};
  return s;
}

bitpack::PoseTrack linearTrack(u32 kind, u32 axis, std::vector<std::pair<f32, f32>> keys, i32 parameter = -1) {
  bitpack::PoseTrack t;
  t.channels = {{kind, axis, parameter}};
  for (auto [time, value] : keys) {
    bitpack::PoseKey k;
    k.time = time;
    k.mode = bitpack::keyLinear;
    k.values = {value};
    t.keys.push_back(k);
  }
  return t;
}

// Layer 0 draws the cube moving along x (10 units a second, guard keys at 0
// and 3); layer 1, a check point 4 above it; layer 2, the move marker
// travelling along z (guard keys outside the duration); layer 3, a
// first-callback marker turned about y with cubic keys.
bitpack::LayeredSprite layeredSprite() {
  bitpack::LayeredSprite s;
  s.duration = 3;
  s.boxMin = {-4, -5, -6};
  s.boxMax = {4, 5, 6};
  s.params = {0xD00D};
  bitpack::SpriteLayer body;
  body.object = kCube;
  body.tracks = {linearTrack(bitpack::channelTranslate, 0, {{0, 0}, {1, 10}, {2, 20}, {3, 30}})};
  bitpack::SpriteLayer check;
  check.parent = 0;
  check.markerKind = ZXmarkerCheckPoint;
  check.markerId = 4;
  check.tracks = {linearTrack(bitpack::channelTranslate, 1, {{0, 5}}, 0)};
  check.tracks[0].keys[0].mode = bitpack::keyHold;
  bitpack::SpriteLayer move;
  move.tracks = {linearTrack(bitpack::channelTranslate, 2, {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})};
  bitpack::SpriteLayer spin;
  spin.markerKind = ZXmarkerFirstCallback;
  spin.markerId = 9;
  spin.tracks = {linearTrack(bitpack::channelRotate, 1, {{0, 0}, {1, kQuarter}})};
  for (bitpack::PoseKey& k : spin.tracks[0].keys) k.mode = bitpack::keyCubic, k.tangents = true, k.weights = {1, 1, 1, 1};
  s.layers = {body, check, move, spin};
  s.events = {{0.25f, 21, 0, 0}, {2.0f, 22, 0, 0}};
  s.shots = {1.0f};
  s.sequences = {{0x66, 2, 4, 0}};
  return s;
}

// A cube with three collision spheres: two on its z axis, one off it.
bitpack::Object3D cubeWithSpheres() {
  bitpack::Object3D cube = kftest::cubeModel();
  cube.spheres = {{3, {0, 0, -0.8f}, 0.3f}, {4, {0, 0, 0.8f}, 0.3f}, {5, {0.35f, 0, 0}, 0.3f}};
  return cube;
}

bitpack::Object3D texturedObject(u32 texture) {
  bitpack::Object3D o = kftest::cubeModel(texture);
  o.materials[0].id = 0x77;
  return o;
}

class SpriteQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::LayeredSprite longer = layeredSprite();
    longer.duration = 2.5f;
    bitpack::Archive a;
    a.entries = {kftest::objectEntry(kCube, cubeWithSpheres()),
                 kftest::spriteEntry(kPosed, posedSprite(2)),
                 kftest::spriteEntry(kTimeless, posedSprite(0)),
                 kftest::spriteEntry(kMotion, motionSprite()),
                 kftest::rawEntry(kLayered, ZXbitTypeLayeredSprite, ZXbitVersionSprite, bitpack::layeredSpriteData(layeredSprite())),
                 kftest::rawEntry(kLayeredLong, ZXbitTypeLayeredSprite, ZXbitVersionSprite, bitpack::layeredSpriteData(longer)),
                 kftest::objectEntry(0x9002, texturedObject(0x80000300)),
                 kftest::objectEntry(0x9003, texturedObject(0x80000405)),
                 kftest::objectEntry(0x9004, texturedObject(0x1234)),
                 kftest::textEntry(0x80000300, "frame"),
                 kftest::textEntry(0x80000302, "frame"),
                 kftest::textEntry(0x80000303, "frame")};
    dir.writeArchive("sprites.bit", a);
    ZXbitScan("*.bit");
  }
  void TearDown() override { ZXbitReset(); }

  // Marker positions through the natives (the sprite's own space).
  std::vector<f32> checks(u32 id, f32 time, std::vector<i32> keys) {
    std::vector<f32> out(3 * keys.size(), -99.0f);
    spr3calccheck(id, time, static_cast<i32>(keys.size()), keys.data(), out.data());
    return out;
  }
  kftest::ArchiveFolder dir;
};

void expectNear(const std::vector<f32>& got, const std::vector<f32>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

TEST_F(SpriteQueries, CheckPointsOfAPosedSpriteAtSeveralTimes) {
  // Keys: check point 5, first-callback marker 7 (256 + 7), an absent check point.
  const std::vector<i32> keys = {5, 263, 9};
  expectNear(checks(kPosed, 0.5f, keys), {1, 0, 2, -1, 0, 0, 0, 0, 0}, "picture 0");
  expectNear(checks(kPosed, 1.5f, keys), {3, 0, 0, 0, 0, 0, 0, 0, 0}, "picture 1, turned");
  expectNear(checks(kPosed, 1.999f, keys), {3, 0, 0, 0, 0, 0, 0, 0, 0}, "the closing picture is never posed alone");
  expectNear(checks(kPosed, 2.5f, keys), {1, 0, 2, -1, 0, 0, 0, 0, 0}, "wrapped to 0.5");
  // Duration 0: the time is not wrapped (no division by zero); a late time
  // poses the last picture before the closing one, a negative one picture 0.
  expectNear(checks(kTimeless, 5.0f, keys), {3, 0, 0, 0, 0, 0, 0, 0, 0}, "no wrap");
  expectNear(checks(kTimeless, -1.0f, keys), {1, 0, 2, -1, 0, 0, 0, 0, 0}, "negative time");

  EXPECT_EQ(spr3doescheckexist(kPosed, 0.5f, 5), 1);
  EXPECT_EQ(spr3doescheckexist(kPosed, 0.5f, 7), 0);  // a callback marker, not a check point
  EXPECT_EQ(spr3doescheckexist(kTimeless, 9.0f, 5), 1);
  EXPECT_EQ(spr3doescheckexist(kLayered, 0.0f, 4), 1);
  EXPECT_EQ(spr3doescheckexist(kLayered, 0.0f, 5), 0);
  EXPECT_EQ(spr3doescheckexist(kCube, 0.0f, 5), 0);  // not a sprite
}

TEST_F(SpriteQueries, ParametersReplaceAnOpOfThePose) {
  // The cube's second op takes parameter 0xABC: translate along y by its value.
  std::vector<f32> out(3);
  const i32 key = 5;
  const ZXposeParam params[2] = {{0xABC, 1.0f}, {0xABC, 4.0f}};  // the later one wins
  spr3calccheckvar(kPosed, 0.5f, 1, &key, out.data(), 2, params);
  expectNear(out, {1, 4, 2}, "parameter applied");
  // Unsupplied, the op applies its own value and kind: translate x by about 0.
  const ZXposeParam other = {0x123, 9.0f};
  spr3calccheckvar(kPosed, 0.5f, 1, &key, out.data(), 1, &other);
  expectNear(out, {1, 0, 2}, "own value");
}

TEST_F(SpriteQueries, KeyedLayersAtSeveralTimesIncludingTheLastKeyAndAWrap) {
  const std::vector<i32> keys = {4};
  struct Case {
    f32 time;
    f32 x;
  } cases[] = {
      {0.5f, 10},    // before key 1: key 1's values (key 0 is a guard)
      {1.5f, 15},    // halfway between keys 1 and 2
      {2.75f, 27.5f},  // towards the last key
      {3.0f, 10},    // wrapped to 0
      {4.5f, 15},    // looping: the second pass
  };
  for (const Case& c : cases)
    expectNear(checks(kLayered, c.time, keys), {c.x, 5, 0}, ("t = " + std::to_string(c.time)).c_str());
  // A check point not found keeps the caller's values for type 12.
  expectNear(checks(kLayered, 1.0f, {77}), {-99, -99, -99}, "not found");
  // The hold key's channel takes parameter slot 0 when supplied.
  std::vector<f32> out(3);
  const i32 key = 4;
  const ZXposeParam lift = {0xD00D, -2.0f};
  spr3calccheckvar(kLayered, 1.5f, 1, &key, out.data(), 1, &lift);
  expectNear(out, {15, -2, 0}, "parameter");
}

TEST_F(SpriteQueries, MarkerPoseOfALayer) {
  const u8* cached = ZXbitLoad(kLayered, 0, ZXbitTypeLayeredSprite, ZXbitVersionSprite);
  const ZXspriteV2 sprite(ZXentryView::ofCached(cached));
  CMatrix m;
  m.setIdentity();
  ASSERT_TRUE(ZXobjComputePoseAt(sprite, 4.5f, ZXmarkerCheckPoint, 4, &m));  // wrapped to 1.5
  EXPECT_NEAR(m.m[3], 15.0f, 1e-4f);
  EXPECT_NEAR(m.m[7], 5.0f, 1e-4f);
  // The spin marker: cubic keys at 0 and 1, the time lands on key 1 with its
  // neighbours beyond the array read as key 1: a quarter turn, no more.
  CMatrix spin;
  spin.setIdentity();
  ASSERT_TRUE(ZXobjComputePoseAt(sprite, 2.0f, ZXmarkerFirstCallback, 9, &spin));
  EXPECT_NEAR(spin.m[2], 1.0f, 1e-4f);  // column 2 of Ry(90): (1, 0, 0)
  CMatrix none;
  none.setIdentity();
  none.m[3] = 7.0f;
  EXPECT_FALSE(ZXobjComputePoseAt(sprite, 0.0f, ZXmarkerCheckPoint, 99, &none));
  EXPECT_EQ(none.m[3], 7.0f);
}

TEST_F(SpriteQueries, MoveVectors) {
  f32 v[3];
  // Type 7: the move marker's op words are its position: x 0 in picture 0, 2 in picture 1.
  EXPECT_EQ(spr3getmovevector(kPosed, 0.5f, 1.5f, 0.0f, 2.0f, v), 1);
  expectNear({v[0], v[1], v[2]}, {2, 0, 0}, "type 7");
  // Type 12, range [0, 2], from 1.8 past the end round to 0.3:
  // (p(0.3) - p(0)) + (p(2) - p(1.8)) along z.
  EXPECT_EQ(spr3getmovevector(kLayered, 1.8f, 0.3f, 0.0f, 2.0f, v), 1);
  expectNear({v[0], v[1], v[2]}, {0, 0, 0.5f}, "across the end");
  EXPECT_EQ(spr3getmovevector(kLayered, 1.2f, 1.2f, 0.0f, 2.0f, v), 1);
  expectNear({v[0], v[1], v[2]}, {0, 0, 0}, "no time");
  {
    kftest::TraceCapture trace;
    v[0] = 5;
    EXPECT_EQ(spr3getmovevector(kLayered, 2.5f, 1.0f, 0.0f, 2.0f, v), 0);
    expectNear({v[0], v[1], v[2]}, {0, 0, 0}, "outside the range");
    EXPECT_TRUE(trace.has("getmovevector: bit 0000c001, range 0.000 to 2.000, ta 2.500, tb 1.000\n"));
  }
  // A duration of 0 does not wrap.
  EXPECT_EQ(spr3getmovevector(kTimeless, 0.5f, 7.0f, 0.0f, 9.0f, v), 1);
  expectNear({v[0], v[1], v[2]}, {2, 0, 0}, "zero duration");
  // A sprite without a move marker: zero and false.
  EXPECT_EQ(spr3getmovevector(kMotion, 0.5f, 1.5f, 0.0f, 2.0f, v), 0);
}

TEST_F(SpriteQueries, EventsShotsAndSequences) {
  animationEvent events[4];
  ASSERT_EQ(ZXspr3GetAnimEvents(kMotion, 0.5f, 1.5f, events, 4), 2);  // [0.5, 1.5)
  EXPECT_EQ(events[0].soundId, 11u);
  EXPECT_EQ(events[0].volume, -300.0f);
  EXPECT_EQ(events[1].flags, ZXeventSilent);
  EXPECT_EQ(ZXspr3GetAnimEvents(kMotion, 0.0f, 2.0f, events, 1), 1);
  EXPECT_EQ(ZXspr3GetAnimEvents(kMotion, 1.0f, 1.0f, events, 4), 0);
  EXPECT_EQ(ZXspr3GetAnimEvents(kLayered, 0.0f, 3.0f, events, 4), 2);
  EXPECT_EQ(ZXspr3GetAnimEvents(kPosed, 0.0f, 3.0f, events, 4), 0);  // no motion lists
  EXPECT_EQ(ZXspr3GetAnimEvents(kCube, 0.0f, 3.0f, events, 4), 0);

  EXPECT_EQ(spr3countshots(kMotion, 0.5f, 1.0f), 1);
  EXPECT_EQ(spr3countshots(kMotion, 0.0f, 5.0f), 2);
  EXPECT_EQ(spr3countshots(kMotion, 1.0f, 0.5f), 0);
  EXPECT_EQ(spr3countshots(kLayered, 0.0f, 2.0f), 1);

  f32 first = 0, last = 0;
  u32 flags = 0;
  ASSERT_EQ(spr3getsequence(kMotion, 0x55, &first, &last, &flags), 1);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(last, 9.0f);
  EXPECT_EQ(flags, ZXsequenceLoops);
  EXPECT_EQ(spr3getsequence(kMotion, 0x56, &first, &last, &flags), 0);
  ASSERT_EQ(spr3getsequence(kLayered, 0x66, &first, &last, &flags), 1);
  EXPECT_EQ(last, 4.0f);
}

TEST_F(SpriteQueries, LinesAgainstCollisionSpheres) {
  // The cube stands at x = 1 in picture 0. A line along z at (0.28, 0.28)
  // from the cube's axis passes through the boxes of spheres 3 and 4 but
  // misses the spheres; it goes through sphere 5, whose centre is nearest
  // to it 5 units from p0.
  const f32 p0[3] = {1.28f, 0.28f, 5}, p1[3] = {1.28f, 0.28f, -5};
  f32 distance = -1;
  EXPECT_EQ(spr3cdlinesprite(kPosed, 0.5f, p0, p1, &distance), 5);
  EXPECT_NEAR(distance, 5.0f, 1e-4f);
  // Along the axis, sphere 3 comes first in the table and wins, though
  // sphere 4 is nearer to p0.
  const f32 q0[3] = {1, 0, 5}, q1[3] = {1, 0, -5};
  EXPECT_EQ(spr3cdlinesprite(kPosed, 0.5f, q0, q1, &distance), 3);
  EXPECT_NEAR(distance, 5.8f, 1e-4f);
  // Nothing in the way.
  const f32 r0[3] = {4, 0, 5}, r1[3] = {4, 0, -5};
  EXPECT_EQ(spr3cdlinesprite(kPosed, 0.5f, r0, r1, &distance), -1);
  // Through a keyed layer: the cube at x = 15 at t = 1.5.
  const f32 s0[3] = {15, 5, 0.8f}, s1[3] = {15, -5, 0.8f};
  EXPECT_EQ(spr3cdlinesprite(kLayered, 1.5f, s0, s1, nullptr), 4);
  // A segment of no length is its point: inside sphere 5 it hits.
  const f32 inside[3] = {1.35f, 0, 0};
  EXPECT_EQ(spr3cdlinesprite(kPosed, 0.5f, inside, inside, &distance), 5);
  EXPECT_EQ(distance, 0.0f);
}

TEST_F(SpriteQueries, LinesAgainstTheMesh) {
  // The line, not only the segment: both segments end before the cube at x = 1.
  const f32 a0[3] = {1.2f, 0.1f, -5}, a1[3] = {1.2f, 0.1f, -4};
  EXPECT_EQ(spr3cdlinespritemat(kPosed, 0.5f, a0, a1), 1u);
  const f32 b0[3] = {1.2f, 0.1f, 5}, b1[3] = {1.2f, 0.1f, 6};  // the cube lies behind p0
  EXPECT_EQ(spr3cdlinespritemat(kPosed, 0.5f, b0, b1), 1u);
  const f32 c0[3] = {3, 0, -5}, c1[3] = {3, 0, 5};
  EXPECT_EQ(spr3cdlinespritemat(kPosed, 0.5f, c0, c1), 0u);
  // In the cube's own space, along every axis.
  const f32 x0[3] = {-5, 0.2f, 0.1f}, x1[3] = {5, 0.2f, 0.1f};
  EXPECT_EQ(ZXcollideMesh(kCube, x0, x1), 1u);
  const f32 y0[3] = {0.2f, -5, 0.3f}, y1[3] = {0.2f, 5, 0.3f};
  EXPECT_EQ(ZXcollideMesh(kCube, y0, y1), 1u);
  const f32 d0[3] = {0.7f, 0.7f, -5}, d1[3] = {0.7f, 0.7f, 5};
  EXPECT_EQ(ZXcollideMesh(kCube, d0, d1), 0u);
}

TEST_F(SpriteQueries, BoxesAndMaterials) {
  f32 min[3] = {}, max[3] = {};
  spr3getsize(kPosed, 0.0f, min, max);
  EXPECT_EQ(min[2], -3.0f);
  EXPECT_EQ(max[1], 2.0f);
  spr3getboundingbox(kLayered, min, max);
  EXPECT_EQ(min[0], -4.0f);
  EXPECT_EQ(max[2], 6.0f);
  ZXobj3GetPartBox(kCube, 0, min, max);
  EXPECT_EQ(min[0], -0.5f);
  EXPECT_EQ(max[2], 0.5f);
  f32 untouched[3] = {7, 7, 7};
  spr3getsize(kCube, 0.0f, untouched, untouched);
  EXPECT_EQ(untouched[0], 7.0f);

  u32 words[ZXspr3MaterialDataWords];
  ASSERT_EQ(spr3getmaterialdata(kPosed, 1, words), 1);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[20] & ZXspr3MaterialDataFound, ZXspr3MaterialDataFound);
  EXPECT_EQ(words[21], 0u);
  ASSERT_EQ(spr3getmaterialdata(kLayered, 1, words), 1);
  ASSERT_EQ(spr3getmaterialdata(0x9002, 0x77, words), 1);
  EXPECT_EQ(words[15], 0x80000300u);  // the texture word
  EXPECT_EQ(spr3getmaterialdata(kPosed, 99, words), 0);
  for (u32 w : words) EXPECT_EQ(w, 0u);
}

std::vector<u32> g_textures;
void recordTexture(u32 id, u32) { g_textures.push_back(id); }

TEST_F(SpriteQueries, NativesOverEntries) {
  EXPECT_EQ(spr3getpics(0xDEAD), 0);
  EXPECT_EQ(ZXmemFind(0xDEAD, 0), nullptr) << "nothing was loaded";
  EXPECT_EQ(spr3getpics(kPosed), 3);
  EXPECT_EQ(spr3getpics(kLayeredLong), 75);
  EXPECT_EQ(spr3getpics(kCube), 0);
  EXPECT_EQ(std::bit_cast<f32>(spr3getduration(kLayeredLong)), 2.5f);
  EXPECT_EQ(std::bit_cast<f32>(spr3getduration(kPosed)), 2.0f);
  EXPECT_EQ(spr3getduration(0xDEAD), 0u);

  // Preloading hands every texture to the render driver: the frames of
  // global slot 3 from offset 0 up to the first missing one (frame 1 always
  // counts as existing), none of slot 4 (its frame 0 is missing), a plain
  // texture as it is. A sprite preloads its objects.
  const auto saved = ZXrenderTable.setTexture;
  ZXrenderTable.setTexture = recordTexture;
  g_textures.clear();
  spr3preload(0x9002);
  spr3preload(0x9003);
  spr3preload(0x9004);
  spr3preload(kPosed);
  ZXrenderTable.setTexture = saved;
  EXPECT_EQ(g_textures, (std::vector<u32>{0x80000300, 0x80000301, 0x80000302, 0x80000303, 0x1234}));
  EXPECT_NE(ZXmemFind(kCube, 0), nullptr);
}

TEST(TextureAnimationNatives, SlotsAreReadAndWrittenWholeAndTheIndexIsChecked) {
  std::memset(ZXtexAnimSlots, 0, sizeof ZXtexAnimSlots);
  const u32 written[5] = {std::bit_cast<u32>(3.0f), std::bit_cast<u32>(10.0f), 2, 4, 1};
  spr3setglobaltexanim(7, written);
  u32 read[5] = {};
  spr3getglobaltexanim(7, read);
  EXPECT_EQ(std::vector<u32>(read, read + 5), std::vector<u32>(written, written + 5));
  EXPECT_EQ(ZXtexAnimSlots[7].frameCount, 4u);
  kftest::TraceCapture trace;
  spr3setglobaltexanim(256, written);
  spr3getglobaltexanim(1000, read);
  EXPECT_EQ(std::vector<u32>(read, read + 5), std::vector<u32>(5, 0));
  EXPECT_TRUE(trace.has("$$$ spr3setglobaltexanim: no texture-animation slot 256\n"));
  EXPECT_TRUE(trace.has("$$$ spr3getglobaltexanim: no texture-animation slot 1000\n"));
  std::memset(ZXtexAnimSlots, 0, sizeof ZXtexAnimSlots);
}

}  // namespace
