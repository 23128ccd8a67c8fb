// The content check: the game's archive knallfix.bit as the build makes it
// from data/ with our generators, against the table of what the game loads
// (ids with their type and version, sequences with their loop bits and
// lengths, the figure time line, the flames, the title's camera path, the
// overlays' materials, the textures and palettes, the sounds), the sizes of
// figures and monsters, the models the shipped level files name, and the
// triangle budgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/providers.h"
#include "game/hud/hud_layout.h"
#include "graphics/entries/load_hook.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/spr3_queries.h"
#include "tests/support/resource_test_env.h"
#include "tools/bitpack/entry_kinds.h"

namespace {

// Builds lists of entry ids, then checks the built archive against them. Small functions produce
// the lists: models() joins the model groups, sequenceRules() ties model ids to the sequences they
// must carry. The ContentCheck fixture scans the archive anew for each test and offers typed
// access to its entries; tests that loop over a list go through it and name the failing id in hex.
// Budgets reuses that fixture but counts triangles in the text forms, which it finds through the
// description files, and uses the archive for the choice of parts. A group added to models() is
// therefore also covered by the type, companion and texture checks.
constexpr u32 kSprite = 7, kObject = 9;

// Every id of the models and overlays, and the types it may have.
struct Model {
  u32 id;
  bool spriteOnly;  // type 7 required; otherwise 7 or 9
};

// The low-detail twin of a figure lies 0x30 above it: figure 3 is 0xa000f003, its twin 0xa000f033.
// GameplayTimesOfTheTimeLines relies on the same distance.
std::vector<u32> figures(bool low) {
  std::vector<u32> ids;
  for (u32 i = 0; i < 8; ++i) ids.push_back(0xa000f000 + i + (low ? 0x30 : 0));
  return ids;
}
std::vector<u32> monsters(bool low) {
  std::vector<u32> ids;
  // The monster ids have a gap at 0xa000f015: k = 4 gives 0xa000f014, k = 5 gives 0xa000f016 and k
  // = 14 gives 0xa000f01f. The low-detail twins keep the gap, 0x30 higher.
  for (u32 k = 0; k < 15; ++k) ids.push_back((k < 5 ? 0xa000f010 + k : 0xa000f011 + k) + (low ? 0x30 : 0));
  return ids;
}
std::vector<u32> range(u32 first, u32 count, u32 step = 1) {
  std::vector<u32> ids;
  for (u32 i = 0; i < count; ++i) ids.push_back(first + i * step);
  return ids;
}
// models() would accept a sprite for an overlay, but OverlaysAreSelfLitAndSeenFromTheViewer loads
// each of these ids as an object, so an id added here has to be a plain object.
std::vector<u32> overlays() {
  std::vector<u32> ids = {0xa0006033, 0xa000fb4e, 0xa000fb4f, 0xa000fb50, 0xa000fb55, 0xa0006081};
  for (u32 id : range(0xa0006035, 8)) ids.push_back(id);
  for (u32 id : range(0xa0006060, 4)) ids.push_back(id);
  for (u32 id : range(0xa000fb40, 14)) ids.push_back(id);
  return ids;
}
std::vector<u32> decorations() {
  std::vector<u32> ids;
  std::ifstream in(KF_SOURCE_DIR "/data/decorations.md");
  // Takes only table rows that start with a lower-case id of the 0xa0007000 block. A file that
  // cannot be opened, or a changed table layout, gives an empty list over which the loops pass
  // without a check; the count of 24 in the first test is what notices that.
  const std::regex row(R"(^\| (0xa0007[0-9a-f]{3}) \|)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, row)) ids.push_back(static_cast<u32>(std::stoul(m[1], nullptr, 16)));
  return ids;
}

std::vector<Model> models() {
  std::vector<Model> list;
  auto add = [&](const std::vector<u32>& ids, bool spriteOnly) {
    for (u32 id : ids) list.push_back({id, spriteOnly});
  };
  add(figures(false), true);
  add(figures(true), true);
  add(monsters(false), true);
  add(monsters(true), true);
  add({0xa000fa21, 0xa000f008, 0xa000fb60, 0xa000fc41, 0xa000fc42, 0xa000fc43, 0xa000fc44, 0xa000fc45, 0xa000fa20,
       0xa000fb30, 0xa000fa0f},
      true);
  add(range(0xa000fa10, 8), true);
  for (u32 w = 0; w < 4; ++w) {
    // Worlds lie 0x100 apart and the kinds within one 0x10 apart, with two ids for each kind: w =
    // 1, t = 2 gives 0xa0005220 and 0xa000522f.
    for (u32 t = 0; t < 3; ++t) add({0xa0005100 + w * 0x100 + t * 0x10, 0xa000510f + w * 0x100 + t * 0x10}, false);
    add({0xa00051f0 + w * 0x100, 0xa00051f1 + w * 0x100, 0xa00051f2 + w * 0x100}, false);
    add(range(0xa0006200 + w * 0x10, 3), false);
  }
  add({0xa000fb21, 0xa000fb22, 0xa000fb23, 0xa000fb24, 0xa000fb00, 0xa0001020, 0xa0001021, 0xa000fb25, 0xa0006051}, false);
  add(range(0xa0006240, 3), false);
  add(range(0xa000fb10, 14), false);
  add(overlays(), false);
  add(decorations(), false);
  return list;
}

// Every listed model must have the sequence, and its loop bit must equal loops. For a rule with
// loops false the test also loads the model as a sprite to read its duration, so such a rule may
// name sprites only.
struct SequenceRule {
  std::vector<u32> models;
  u32 sequence;
  bool loops;
};

std::vector<SequenceRule> sequenceRules() {
  std::vector<u32> walkers = figures(false), low = figures(true);
  walkers.insert(walkers.end(), low.begin(), low.end());
  std::vector<u32> allMonsters = monsters(false), lowMonsters = monsters(true);
  allMonsters.insert(allMonsters.end(), lowMonsters.begin(), lowMonsters.end());
  std::vector<SequenceRule> rules;
  // Detailed figures and their low-detail twins share these rules, so a sequence given to one form
  // only fails the test.
  for (auto [id, loops] : std::initializer_list<std::pair<u32, bool>>{
           {0xc89ad6d7, true}, {0x158c1254, true},  {0xc89d04fe, true},  {0x8dca40f3, true},  {0x19b505de, true},
           {0xcddfb2e0, false}, {0xba1283c7, false}, {0xf9de3ca6, false}, {0x4fe349db, false}, {0x50b95eb2, false},
           {0xc9db68df, false}, {0x5dbcaeef, false}, {0x5feda5ad, false}, {0xc6e4f417, false}, {0xb1e3c481, false},
           {0xf1198f89, false}, {0xd9fdd522, false}, {0xe8eb93ae, false}, {0x69c9d4de, false}, {0x5099d1ac, true}})
    rules.push_back({walkers, id, loops});
  for (auto [id, loops] : std::initializer_list<std::pair<u32, bool>>{
           {0xc89ad6d7, true}, {0xc89d04fe, true}, {0xb96806c6, false}, {0xb53c0e82, false}, {0x5f027f9f, false},
           {0xdc24b515, false}, {0x89adc9fa, false}, {0xcddfb2e0, false}, {0xfeb39a07, false}, {0x8002e6ba, true},
           {0xf9de5e1e, false}, {0x4dba1784, false}, {0x330b6b39, false}, {0x4ad7d39d, false}})
    rules.push_back({allMonsters, id, loops});
  // The loop bit belongs to the model's sequence, not to the sequence id: 0x83cb6c7b loops for
  // these blocks and for the decorations but is held for 0xa000fa0f, just as 0x5099d1ac loops for
  // the figures and is held for the intros.
  std::vector<u32> blocks = {0xa000fb21, 0xa000fb00};
  for (u32 w = 0; w < 4; ++w) blocks.push_back(0xa00051f0 + w * 0x100);
  rules.push_back({blocks, 0x83cb6c7b, true});
  rules.push_back({decorations(), 0x83cb6c7b, true});
  rules.push_back({{0xa000fa0f}, 0x83cb6c7b, false});
  rules.push_back({range(0xa000fa10, 8), 0x22860604, false});
  rules.push_back({{0xa000fa21}, 0x67ab645b, false});
  rules.push_back({{0xa000f008}, 0x8534c530, false});
  rules.push_back({{0xa000fb60}, 0x9102740e, false});
  rules.push_back({{0xa000fb60}, 0xc89ad6d7, true});
  const std::vector<u32> intros = {0xa000fc41, 0xa000fc42, 0xa000fc43, 0xa000fc44, 0xa000fc45};
  rules.push_back({intros, 0xd5f500b3, false});
  rules.push_back({intros, 0x5099d1ac, false});
  rules.push_back({{0xa000fa20}, 0xdc24b515, false});
  rules.push_back({{0xa000fa20}, 0xb192ae5c, false});
  rules.push_back({{0xa000fb30}, 0x2bbc5d43, true});
  rules.push_back({{0xa000fb30}, 0xa47083a4, false});
  rules.push_back({{0xa000fb30}, 0x09b629c8, true});
  rules.push_back({{0xa000fb30}, 0x130181c4, false});
  return rules;
}

// The sounds: id and whether it is loud (peaks near full scale) or quiet.
const std::vector<u32>& soundIds() {
  static const std::vector<u32> ids = {0x30000000, 0x30000005, 0x30000009, 0x3000000f, 0x30000011, 0x30000013,
                                       0x30000017, 0x30000019, 0x3000001a, 0x3000001b, 0x3000001c, 0x3000001e,
                                       0x3000001f, 0x30000020, 0x30000046, 0x30000200, 0x30000201};
  return ids;
}

// Every test starts from reset resources with the sprite load hook and the one archive registered,
// and TearDown resets them again, so no test can lean on entries another one loaded.
class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources(64u << 20);
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
  }
  void TearDown() override { ZXbitReset(); }

  static std::pair<u32, u32> typeOf(u32 id) {
    // Both start at 0, a type none of the tests expects, so an id whose type is not filled in
    // fails the comparison instead of showing a stray value.
    u32 type = 0, version = 0;
    ZXbitEntryType(id, 0, &type, &version);
    return {type, version};
  }
  static ZXspriteV1 sprite(u32 id) {
    return ZXspriteV1(ZXentryView::ofCached(ZXbitLoad(id, 0, kSprite, ZXbitVersionSprite)));
  }
  static ZXobject3D object(u32 id) {
    return ZXobject3D(ZXentryView::ofCached(ZXbitLoad(id, 0, kObject, ZXbitVersionObject)));
  }
  // The objects a model draws: itself, or a sprite's parts.
  static std::vector<u32> objectsOf(u32 id) {
    // Whatever is not an object is loaded as a sprite, so the type should be checked first. The
    // ids come from the sprite's object table rather than from one picture, which also covers
    // parts that only later pictures show.
    if (typeOf(id).first == kObject) return {id};
    const ZXspriteV1 s = sprite(id);
    std::vector<u32> ids;
    for (u32 k = 0; k < s.objectCount(); ++k) ids.push_back(s.objectId(k));
    return ids;
  }
};

TEST_F(ContentCheck, EveryModelExistsWithTheTypeAndVersionTheGameLoads) {
  for (const Model& m : models()) {
    SCOPED_TRACE(testing::Message() << std::hex << m.id);
    const auto [type, version] = typeOf(m.id);
    if (m.spriteOnly) {
      EXPECT_EQ(type, kSprite);
    } else {
      EXPECT_TRUE(type == kSprite || type == kObject) << "type " << type;
    }
    EXPECT_EQ(version, type == kSprite ? ZXbitVersionSprite : ZXbitVersionObject);
    if (type == kSprite) {
      EXPECT_GT(sprite(m.id).pictureCount(), 0u) << "a sprite needs a picture";
    }
    // Every object a model draws has the texture-coordinate set the scene pass asks for.
    for (u32 part : objectsOf(m.id)) {
      // This has to stop the test before the next line, which would otherwise load an entry of
      // another type as an object.
      ASSERT_EQ(typeOf(part).first, kObject) << std::hex << part;
      EXPECT_EQ(object(part).level(0).frame(0).uvSet(0).id(), 0u) << std::hex << part;
    }
  }
  // No entry where the software driver looks for a model's companion.
  for (const Model& m : models()) EXPECT_FALSE(ZXbitExists(m.id + 0x10000, 0)) << std::hex << m.id;
  EXPECT_EQ(decorations().size(), 24u) << "six decorations a world in data/decorations.md";
  EXPECT_FALSE(ZXbitExists(0xFFFFFFFE, 0)) << "the id sound start-up plays in the belief that none has it";
}

TEST_F(ContentCheck, SequencesHaveTheirLoopBitsAndLengthsAndHeldOnesEndBeforeTheDuration) {
  for (const SequenceRule& rule : sequenceRules())
    for (u32 id : rule.models) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " sequence " << rule.sequence);
      f32 first = 0, last = 0;
      u32 flags = 0;
      ASSERT_TRUE(ZXspr3GetSequence(id, rule.sequence, &first, &last, &flags));
      // Bit 0 of the flags is the loop bit; the other bits are not compared.
      EXPECT_EQ((flags & 1) != 0, rule.loops);
      EXPECT_GT(last, first);
      if (!rule.loops) {
        EXPECT_LT(last, sprite(id).duration()) << "a held pose must not wrap to picture 0";
      }
    }
}

TEST_F(ContentCheck, GameplayTimesOfTheTimeLines) {
  f32 first = 0, last = 0;
  u32 flags = 0;
  for (u32 id : figures(false)) {
    for (u32 twin : {id, id + 0x30}) {
      ASSERT_TRUE(ZXspr3GetSequence(twin, 0xc9db68df, &first, &last, &flags));
      // Both comparisons are strict, so 13.1 must lie inside the sequence: one from 12 to 14
      // passes, one that starts or ends at 13.1 does not.
      EXPECT_LT(first, 13.1f) << "the throw lets the bomb go once the frame passes 13.1";
      EXPECT_GT(last, 13.1f);
    }
  }
  for (u32 id : range(0xa000fa10, 8)) {
    ASSERT_TRUE(ZXspr3GetSequence(id, 0x22860604, &first, &last, &flags));
    EXPECT_EQ(first, 0.0f) << "the reach counts from frame 0";
    EXPECT_GT(last, 0.0f);
  }
  // The explosion lasts until its flames are done: they wait 0.35 s.
  f32 explosionLast = 0, flameLast = 0;
  ASSERT_TRUE(ZXspr3GetSequence(0xa000fa0f, 0x83cb6c7b, &first, &explosionLast, &flags));
  ASSERT_TRUE(ZXspr3GetSequence(0xa000fa10, 0x22860604, &first, &flameLast, &flags));
  // This compares end times. For the flame the end is also its length, because the loop above
  // requires it to start at 0. A flame ending at 0.65 needs an explosion that ends at 1.0 or
  // later.
  EXPECT_GE(explosionLast, 0.35f + flameLast);
  // Monsters dance at least two seconds.
  for (u32 id : monsters(false)) {
    ASSERT_TRUE(ZXspr3GetSequence(id, 0xb53c0e82, &first, &last, &flags));
    EXPECT_GE(last - first, 2.0f) << std::hex << id;
  }
}

TEST_F(ContentCheck, TheTitleCarriesTheCameraPathInEveryPicture) {
  const ZXspriteV1 s = sprite(0xa000f008);
  ASSERT_GT(s.pictureCount(), 2u);
  for (u32 p = 0; p + 1 < s.pictureCount(); ++p) {  // the last picture only closes the time line
    const ZXsprPicture picture = s.picture(p);
    std::set<u32> checks;
    ZXsprPart part = picture.firstPart();
    // Parts are reached one from the next, not by index, so the walk has to step over the parts
    // that are no check points too. Points 0 and 1 are both needed, as they are the two keys asked
    // for below.
    for (u32 k = 0; k < picture.partCount(); ++k, part = part.next())
      if (part.isMarker() && part.uvSetOrKind() == ZXmarkerCheckPoint) checks.insert(part.frameOrId());
    EXPECT_TRUE(checks.count(0) && checks.count(1)) << "picture " << p;
  }
  // The camera moves and looks somewhere: the two points differ.
  CMatrix identity;
  identity.setIdentity();
  // Only the matrix part of the context is assigned, through its base class.
  ZXxformContext root;
  static_cast<CMatrix&>(root) = identity;
  const i32 keys[2] = {0, 1};
  f32 at[6] = {};
  ZXspr3CalcCheck(0xa000f008, 2.0f, root, 2, keys, at, 0, nullptr);
  // The points come in the order of the keys, three floats each: at[0..2] for key 0 and at[3..5]
  // for key 1. The array starts as zeros, so a call that fills nothing in gives a sum of 0 and
  // fails.
  EXPECT_GT(std::fabs(at[3] - at[0]) + std::fabs(at[4] - at[1]) + std::fabs(at[5] - at[2]), 0.5f);
}

TEST_F(ContentCheck, OverlaysAreSelfLitAndSeenFromTheViewer) {
  for (u32 id : overlays()) {
    const ZXobject3D o = object(id);
    for (u32 k = 0; k < o.materialCount(); ++k) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " material " << k);
      f32 c[14];
      o.material(k).colourBlock(c);
      // A textured material must have its first three colour values at exactly 1, while an
      // untextured one needs only a sum above 0, since those values are the colour it shows.
      if (o.material(k).textured()) {
        EXPECT_EQ(c[0], 1.0f);
        EXPECT_EQ(c[1], 1.0f);
        EXPECT_EQ(c[2], 1.0f);
      } else {
        EXPECT_GT(c[0] + c[1] + c[2], 0.0f) << "a flat overlay colour is its emissive colour";
      }
      EXPECT_TRUE(o.material(k).flags() & 2) << "two-sided";
    }
  }
}

// The portraits at the scales and places the game draws them: beside the
// set-up lines (scale 8, lines 3.5 apart, inside a line's 4-unit cursor
// cell), in the figure picker (scale 9, rows 6 apart) and in the in-game
// display (scale 9 in single player, 8 in every corner of the multiplayer
// slots), whole on a 4:3 screen, whose overlay pass shows x in -30 .. 30 and
// y in -22.5 .. 22.5 at depth 30.
TEST_F(ContentCheck, PortraitsFitTheirLinesCellsAndScreenCorners) {
  constexpr f32 kHalfWidth = 30.0f, kHalfHeight = 22.5f;
  for (u32 id : range(0xa0006035, 8)) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    f32 lo[3], hi[3];
    ZXobj3GetPartBox(id, 0, lo, hi);
    EXPECT_NEAR(lo[0] + hi[0], 0.0f, 1e-4f) << "centred";
    EXPECT_NEAR(lo[1] + hi[1], 0.0f, 1e-4f) << "centred";
    // The larger of width and height stands for both directions. The set-up lines are the tighter
    // limit: 3.5 / 8 allows a side below 0.4375, the picker's 6 / 9 one below 0.667.
    const f32 side = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    EXPECT_LT(side * 8.0f, 3.5f) << "apart on the set-up lines";
    EXPECT_LT(side * 9.0f, 6.0f) << "apart in the figure picker";
    // Half the scaled side is the reach from the place to each edge, which holds because the
    // portrait is centred. With a side of 0.4 at scale 9 the reach is 1.8, so the place may lie at
    // most 28.2 from the middle across and 20.7 up or down.
    auto whole = [&](const f32* at, f32 scale) {
      EXPECT_LE(std::fabs(at[0]) + side * scale / 2, kHalfWidth) << at[0] << ", " << at[1];
      EXPECT_LE(std::fabs(at[1]) + side * scale / 2, kHalfHeight) << at[0] << ", " << at[1];
    };
    whole(hud_place(0, false).player, 9.0f);
    for (i32 slot = 0; slot < hud_slotCount; ++slot) whole(hud_place(slot, true).player, 8.0f);
  }
}

// The team bars at their scales: 10 x 4 on the set-up lines (3.5 apart),
// 5 x 3.5 left of the names of a team table (rows 2.25 apart; the bar at
// x -18.5, the names at -16.5: text x -220 in the table's units, 0.075 each).
TEST_F(ContentCheck, TeamBarsStayApartAndClearOfTheNames) {
  for (u32 id : range(0xa0006060, 4)) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    f32 lo[3], hi[3];
    ZXobj3GetPartBox(id, 0, lo, hi);
    EXPECT_NEAR(lo[0] + hi[0], 0.0f, 1e-4f) << "centred";
    EXPECT_NEAR(lo[1] + hi[1], 0.0f, 1e-4f) << "centred";
    EXPECT_LT((hi[1] - lo[1]) * 4.0f, 3.5f) << "apart on the set-up lines";
    EXPECT_LT((hi[1] - lo[1]) * 3.5f, 2.25f) << "apart in a team table";
    // The names start at -220 * 0.075 = -16.5, so the bar's right edge must satisfy -18.5 + 5 *
    // hi[0] < -16.5, that is hi[0] below 0.4. As the bar is centred, its width stays below 0.8.
    EXPECT_LT(-18.5f + hi[0] * 5.0f, -220.0f * 0.075f) << "clear of the table's names";
  }
}

TEST_F(ContentCheck, TexturesAreSquarePowersOfTwoWithThreeLevelsAndTheirPalettes) {
  std::set<u32> textures;
  for (const Model& m : models())
    for (u32 part : objectsOf(m.id)) {
      const ZXobject3D o = object(part);
      for (u32 k = 0; k < o.materialCount(); ++k)
        if (o.material(k).textured()) textures.insert(o.material(k).texture());
    }
  // Guards the loops below, which would pass without checking anything if no textures were
  // collected.
  ASSERT_GT(textures.size(), 40u);
  std::set<u32> frames;
  for (u32 t : textures) {
    if ((t & 0xFFFF0000) == 0x80000000) {  // a global texture animation: frames 00 and 01 both
      const u32 slot = t & 0xFF00;
      EXPECT_TRUE(ZXbitExists(0x80000000 | slot, 0)) << std::hex << t;
      ASSERT_EQ(typeOf(0x80000001 | slot).first, 4u) << std::hex << t;
      // Collects the frames from 00 up to the first id that is not a texture, at most 256.
      // Materials name only one id of an animation, so its other frames get their size and palette
      // checked only through this.
      for (u32 f = 0; f < 0x100 && typeOf(0x80000000 | slot | f).first == 4; ++f) frames.insert(0x80000000 | slot | f);
      continue;
    }
    EXPECT_GE(t, 0x50000000u);
    EXPECT_LT(t, 0x52000000u);
    EXPECT_FALSE(ZXbitExists(t + 0x2000000, 0)) << "no entry where Direct3D looks for a variant";
    EXPECT_FALSE(ZXbitExists(t + 0x4000000, 0));
    frames.insert(t);
  }
  for (u32 t : frames) {
    SCOPED_TRACE(testing::Message() << std::hex << t);
    ASSERT_EQ(typeOf(t), std::make_pair(4u, 12u));
    const u8* e = ZXbitLoad(t, 0, 4, 12);
    // The sizes are 16-bit values, low byte first: the bytes 0x00 0x01 make 256.
    const u32 w = e[12] | e[13] << 8, h = e[14] | e[15] << 8, levels = e[16] | e[17] << 8;
    EXPECT_EQ(w, h);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    EXPECT_EQ(w & (w - 1), 0u);
    EXPECT_LE(w, 256u);
    // Three levels (the one drawn follows the detail setting); the bomb's
    // hand-written spark of 8 x 8 texels (slot 0x30) keeps its single one.
    if ((t & 0xFFFFFF00) != 0x80003000) {
      EXPECT_EQ(levels, 3u);
    }
    const u32 palette = e[3];
    ASSERT_NE(palette, 0xFFu) << "palettised";
    ASSERT_EQ(typeOf(0xFFFF0400 + palette), std::make_pair(1u, 0u));
  }
  // These six palettes must exist whether or not a texture above uses them.
  for (u32 p = 0; p <= 5; ++p) EXPECT_EQ(typeOf(0xFFFF0400 + p), std::make_pair(1u, 0u)) << p;
}

TEST_F(ContentCheck, SoundsHaveValidHeadersLengthsAndLevels) {
  for (u32 id : soundIds()) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    ASSERT_EQ(typeOf(id), std::make_pair(2u, 9u));
    const u8* e = ZXbitLoad(id, 0, 2, 9);
    const u32 head = e[0];
    const u8* h = e + head;
    // The sound header begins e[0] bytes into the entry, and its fields are stored low byte first.
    // The top length byte is widened to u32 before the shift, because a byte of 0x80 or more moved
    // up by 24 would not fit a signed int.
    const u32 rate = h[0] | h[1] << 8, format = h[2], length = h[3] | h[4] << 8 | h[5] << 16 | u32{h[6]} << 24;
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(format, 0u);
    // With one byte a sample the length is also the sample count: at least 22050 * 5 / 1000 = 110
    // samples (5 ms) and at most 33075 (1.5 s).
    EXPECT_GE(length, 22050u * 5 / 1000);
    EXPECT_LE(length, 22050u * 3 / 2);
    int peak = 0;
    // Samples follow the seven header bytes as signed 8-bit values. They are widened to int before
    // the absolute value is taken, so -128 counts as 128.
    for (u32 i = 0; i < length; ++i) peak = std::max(peak, std::abs(static_cast<int>(static_cast<i8>(h[7 + i]))));
    EXPECT_GE(peak, 50) << "well above silence";
  }
  // The explosion is the loudest and longest of them.
  EXPECT_TRUE(ZXbitExists(0x30000005, 0));
}

TEST_F(ContentCheck, FiguresAndMonstersFitACellAtRest) {
  std::vector<u32> ids = figures(false);
  for (std::vector<u32> more : {figures(true), monsters(false), monsters(true)}) ids.insert(ids.end(), more.begin(), more.end());
  for (u32 id : ids) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    const ZXspriteV1 s = sprite(id);
    const ZXsprPicture picture = s.picture(0);
    std::vector<ZXxformContext> contexts = ZXposeContexts(picture.partCount());
    ZXxformContext root;
    root.setIdentity();
    std::vector<ZXsprPart> parts(picture.partCount(), ZXsprPart{s.r, 0});
    ZXobjComputePose(s, picture, 0, nullptr, root, contexts.data(), parts.data());
    // The limits start inside out, so the first corner measured replaces both.
    f32 low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (u32 k = 0; k < picture.partCount(); ++k) {
      if (parts[k].isMarker()) continue;
      f32 lo[3], hi[3];
      ZXobj3GetPartBox(s.objectId(parts[k].objectSlot()), 0, lo, hi);
      // The matrix of part k is at k + 1, so contexts and parts must not be read with the same
      // index.
      const f32* m = contexts[k + 1].m;
      for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose the low or high end on each axis: c = 5 takes high x, low
        // y and high z. All eight corners are needed because a turned part can have its extremes
        // at any of them.
        const f32 p[3] = {c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2]};
        for (int a = 0; a < 3; ++a) {
          // Row a of the matrix starts at 4 * a and has its translation in the fourth place.
          const f32 v = m[4 * a] * p[0] + m[4 * a + 1] * p[1] + m[4 * a + 2] * p[2] + m[4 * a + 3];
          low[a] = std::min(low[a], v);
          high[a] = std::max(high[a], v);
        }
      }
    }
    for (int a = 0; a < 3; ++a) EXPECT_LE(high[a] - low[a], 1.0f) << "axis " << a;
    EXPECT_LE(high[1], 0.02f) << "standing on the floor (y points down)";
    EXPECT_GE(low[1], -1.0f) << "at most one unit tall";
    EXPECT_GE(low[0], -0.5f);
    EXPECT_LE(high[0], 0.5f);
  }
}

TEST_F(ContentCheck, EveryModelTheLevelFilesNameExists) {
  const std::filesystem::path levels = KF_SOURCE_DIR "/data/levels";
  if (!std::filesystem::exists(levels)) GTEST_SKIP() << "no level files yet";
  // The digits are read as hexadecimal with or without the 0x, which stays outside the second
  // group. One digit from 1 to 9 is allowed after deko, so a line with "deko 10" is not matched.
  const std::regex deko(R"(^\s*deko\s*[1-9]\s*bit\s*=\s*(0x)?([0-9a-fA-F]+))");
  for (const auto& file : std::filesystem::directory_iterator(levels)) {
    if (file.path().extension() != ".txt") continue;
    std::ifstream in(file.path());
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    // The second line of a level file holds the world counted from 1: "3" becomes 2, and its
    // blocks start at 0xa00053f0. Text that is no number reads as 0, becomes -1 and stops the test
    // below.
    const int world = std::atoi(line.c_str()) - 1;
    SCOPED_TRACE(file.path().filename().string());
    ASSERT_GE(world, 0);
    ASSERT_LE(world, 3);
    for (u32 id : {0xa00051f0u, 0xa00051f1u, 0xa00051f2u}) EXPECT_TRUE(ZXbitExists(id + world * 0x100, 0));
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, deko)) {
        const u32 id = static_cast<u32>(std::stoul(m[2], nullptr, 16));
        EXPECT_TRUE(ZXbitExists(id, 0)) << std::hex << id;
      }
  }
}

// Triangles of the text forms the build wrote (models.bitdesc names them).
class Budgets : public ContentCheck {
 protected:
  // The text form of every model, by id: the generated ones and the
  // hand-written ones, each path relative to its description's folder.
  static std::map<u32, std::string>& files() {
    static std::map<u32, std::string> map;
    // The map is filled on first use and then kept for the whole run. The hand-written
    // descriptions are read second, so their path wins where both name the same id.
    if (!map.empty()) return map;
    const std::regex entry(R"(^entry (0x[0-9a-f]+) (object|sprite)=(\S+))");
    const std::pair<std::string, std::string> descriptions[] = {
        {KF_BINARY_DIR "/data/models", "models.bitdesc"}, {KF_SOURCE_DIR "/data", "knallfix.bitdesc"}};
    for (const auto& [folder, name] : descriptions) {
      std::ifstream in(folder + "/" + name);
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, entry))
          map[static_cast<u32>(std::stoul(m[1], nullptr, 16))] = folder + "/" + m[3].str();
    }
    return map;
  }
  static u32 triangles(u32 objectId) {
    // An id without a line in the descriptions makes at() throw, which ends the test rather than
    // counting as 0 triangles.
    std::ifstream in(files().at(objectId));
    std::stringstream text;
    text << in.rdbuf();
    bitpack::Object3D o;
    std::string error;
    EXPECT_TRUE(bitpack::parseObject(text.str(), o, error)) << error;
    u32 n = 0;
    // An object without levels or frames counts as 0, which the test then reports through its
    // demand for more than 0 triangles.
    if (o.levels.empty() || o.levels[0].frames.empty()) return 0;
    for (const bitpack::Group& g : o.levels[0].frames[0].groups)
      for (const bitpack::Primitive& p : g.primitives)
        n += g.flags & 0x4 ? static_cast<u32>(p.entries.size() / 3) : static_cast<u32>(p.entries.size() - 2);
    return n;
  }
  // What the model draws at rest (a sprite's first picture).
  u32 drawn(u32 id) {
    if (typeOf(id).first == kObject) return triangles(id);
    const ZXspriteV1 s = sprite(id);
    const ZXsprPicture picture = s.picture(0);
    u32 n = 0;
    ZXsprPart part = picture.firstPart();
    // Counts by part, not by object: an object that two parts show counts twice, as it is drawn
    // twice.
    for (u32 k = 0; k < picture.partCount(); ++k, part = part.next())
      if (!part.isMarker()) n += triangles(s.objectId(part.objectSlot()));
    return n;
  }
};

TEST_F(Budgets, TriangleBudgets) {
  struct Budget {
    std::vector<u32> ids;
    u32 most;
  };
  std::vector<u32> walls, items = range(0xa000fb10, 14);
  // Of each world's three blocks only the first two are held to the wall budget; 0xa00051f2 and
  // its counterparts have none here.
  for (u32 w = 0; w < 4; ++w) walls.insert(walls.end(), {0xa00051f0 + w * 0x100, 0xa00051f1 + w * 0x100});
  walls.push_back(0xa000fb21);
  items.insert(items.end(), {0xa000fb25, 0xa0006051});
  const Budget budgets[] = {{figures(false), 500}, {figures(true), 150}, {monsters(false), 400}, {monsters(true), 120},
                            {walls, 24},           {items, 150},         {overlays(), 50}};
  for (const Budget& b : budgets)
    for (u32 id : b.ids) {
      const u32 n = drawn(id);
      EXPECT_GT(n, 0u) << std::hex << id;
      EXPECT_LE(n, b.most) << std::hex << id;
    }
}

}  // namespace
