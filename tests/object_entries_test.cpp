// Sprite, 3D-object and font-image entries: written by our writer, loaded
// through the resources with the sprite system's check and read back field by
// field; damaged and inconsistent entries end in the loader's crash text.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "engine/debug/hooks.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/providers.h"
#include "graphics/entries/entry_problem.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/load_hook.h"
#include "graphics/entries/normal_tables.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "tests/model_fixtures.h"
#include "tests/support/resource_test_env.h"
#include "tools/bitpack/byte_writer.h"

using bitpack::Bytes;

namespace {

// Tests write entries into one archive, load them back and hand the view to a reader class. The
// readers work on the loaded bytes, so they are used before TearDown resets the resources.
class EntryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    // With the hook in place before the first scan, each load made by these tests also runs the
    // consistency check. A writer that produced a bad entry would end the test at the load.
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
  }
  void TearDown() override { ZXbitReset(); }
  void scan(std::vector<bitpack::Entry> entries) {
    bitpack::Archive a;
    a.entries = std::move(entries);
    dir.writeArchive("models.bit", a);
    ZXbitScan("*.bit");
  }
  ZXentryView load(u32 id, u32 type, u32 version) {
    // Goes through the normal load path and returns a view of the cached entry. The id, type and
    // version must match what the test stored.
    return ZXentryView::ofCached(ZXbitLoad(id, 0, static_cast<i32>(type), version));
  }
  kftest::ArchiveFolder dir;
};

// ---------------------------------------------------------------- 3D objects

// Two levels of two frames each (10-bit and float positions, then 16-bit),
// two materials, two texture-coordinate sets, a strip and a list group that
// use every stream.
bitpack::Object3D sampleObject() {
  bitpack::Object3D o;
  // Set because the default is off, so reading it back shows that the flag was really stored.
  o.billboard = true;
  bitpack::Material plain;
  plain.id = 0x11;
  plain.emissive = {0.1f, 0.2f, 0.3f};
  plain.specular = {0.5f, 0.5f, 0.5f};
  plain.power = 8;
  // The two materials differ in what shapes the stored entries. This one has no texture and narrow
  // normals, so its entries carry no texture index and its normals take one byte. The other has
  // both a texture and two-byte normals.
  plain.flags = ZXmatFlagTwoSided | ZXmatFlagSpecular;
  bitpack::Material textured;
  textured.id = 0x22;
  textured.texture = 0x80000305;
  textured.reflection = 0x77;
  textured.opacity = 0.5f;
  // Read by digit, 2 from bit 4 is the pass kind that reads back as the reflection pass, and 6 and
  // 5 from bits 8 and 12 are the two blend factors.
  textured.pass = 0x5620;
  textured.flags = ZXmatFlagWideNormals;
  textured.uvOverride = true;
  textured.uv = {2, 3, 0.25f, 0.5f};
  o.materials = {plain, textured};
  o.spheres = {{9, {1, 2, 3}, 0.75f}};

  // Builds the same frame in the encoding asked for. The shift moves it along x, so a reader that
  // mixed up the two frames of level 0 would be off by 1.
  auto frame = [](u32 encoding, f32 shift) {
    bitpack::Frame f;
    f.encoding = encoding;
    f.positions = {{0 + shift, 0, 0}, {1 + shift, 2, 3}, {1 + shift, 0, 3}};
    f.uvSets = {{0, false, {{0, 0}, {0.5f, 1}, {1, 1}}}, {7, true, {{0, 0}, {1, 0.5f}, {2, 1}}}};
    // Index 300 needs a list of at least 301 pairs. It is above 255, so it also forces the
    // two-byte form of a texture index.
    for (bitpack::UvSet& set : f.uvSets) set.coords.resize(301, {0.25f, 0.25f});  // index 300 is used
    bitpack::Group strip{0, ZXgroupGouraud, {}};
    // The numbers of an entry are vertex, texture index, normal, face normal and side, with -1 for
    // none. The strip puts a normal and a face normal on its first entry and a side on its last.
    strip.primitives.push_back({{{0, 0, 5, 40, -1}, {1, 0, -1, -1, -1}, {2, 0, -1, -1, 9}}});
    bitpack::Group list{1, ZXgroupLists, {}};
    // Normal 2000 fits only the two-byte table, which is why this group uses the wide-normal
    // material. Face normal 2561 is the highest index that passes the check. The trailing true
    // asks for the one-byte texture index.
    list.primitives.push_back({{{0, 1, 2000, -1, -1, true}, {1, 0, -1, -1, -1}, {2, 300, 7, 2561, -1}}});
    f.groups = {strip, list};
    return f;
  };
  // The frame count is the same in both levels, as the format requires. Between them the four
  // frames cover all three position encodings used here.
  o.levels = {{5.0f, {frame(10, 0), frame(32, 1)}}, {100.0f, {frame(16, 0), frame(16, 0)}}};
  return o;
}

// The entries of a primitive list as {bits, texture index}, in order.
std::vector<std::pair<u16, u32>> listEntries(const ZXobject3D& o, const ZXobjFrame& f) {
  std::vector<std::pair<u16, u32>> out;
  const ZXentryView& r = o.r;
  // Skips the 32-bit group count. Each group then has a header with its primitive count in byte 0
  // and its material index in byte 1, followed directly by the entries of its primitives.
  u64 at = f.primitives() + 4;
  for (u32 g = 0; g < r.u32At(f.primitives()); ++g) {
    const u8 prims = r.u8At(at);
    const bool textured = o.material(r.u8At(at + 1)).textured();
    at += ZXgroupHeaderSize;
    for (u32 p = 0; p < prims; ++p) {
      // A primitive has no stored length: its end is the entry with the last bit. The walk
      // therefore relies on an entry that has passed the check, since without that bit it would
      // run on into the next group.
      for (u16 bits = 0; !(bits & ZXentryLast);) {
        bits = r.u16At(at);
        // Entries of an untextured material store no index, and 0 is reported for them. With a
        // texture the short bit decides between one byte and two.
        const u32 uv = !textured ? 0 : bits & ZXentryShort ? r.u8At(at + 2) : r.u16At(at + 2);
        out.emplace_back(bits, uv);
        // The step depends on both the bits and the material. An untextured entry is just its two
        // bytes of bits, so reading it as a textured one would put all later entries out of place.
        at += ZXentrySize(bits, textured);
      }
    }
  }
  return out;
}

TEST_F(EntryFixture, ObjectWrittenByOurWriterReadsBackFieldByField) {
  scan({kftest::objectEntry(0x9001, sampleObject())});
  const ZXobject3D o(load(0x9001, ZXbitTypeObject, ZXbitVersionObject));
  EXPECT_TRUE(o.billboard());
  ASSERT_EQ(o.levelCount(), 2u);
  EXPECT_EQ(o.framesPerLevel(), 2u);
  EXPECT_EQ(o.uvSetsPerFrame(), 2u);
  // Values stored as plain floats come back bit for bit, so they are compared exactly. Packed
  // values further down get a tolerance.
  EXPECT_EQ(o.level(0).bound(), 5.0f);
  EXPECT_EQ(o.level(1).bound(), 100.0f);
  ASSERT_EQ(o.sphereCount(), 1u);
  const ZXcollSphere s = o.sphere(0);
  EXPECT_EQ(s.id, 9u);
  EXPECT_EQ(s.centre[2], 3.0f);
  EXPECT_EQ(s.radius, 0.75f);

  ASSERT_EQ(o.materialCount(), 2u);
  const ZXmaterial plain = o.material(0), textured = o.material(1);
  EXPECT_EQ(plain.id(), 0x11u);
  // The block runs from the emissive colour at 0 through ambient at 3 to specular at 9. Ambient
  // was not set in the sample, so 1.0 is the material's default.
  f32 colours[14];
  plain.colourBlock(colours);
  EXPECT_EQ(colours[0], 0.1f);
  EXPECT_EQ(colours[2], 0.3f);
  EXPECT_EQ(colours[3], 1.0f);  // ambient
  EXPECT_EQ(colours[9], 0.5f);  // specular
  EXPECT_EQ(plain.power(), 8.0f);
  EXPECT_FALSE(plain.textured());
  EXPECT_EQ(plain.normalIndexSize(), 1u);
  EXPECT_EQ(textured.texture(), 0x80000305u);
  EXPECT_EQ(textured.reflectionTexture(), 0x77u);
  EXPECT_EQ(textured.opacity(), 0.5f);
  EXPECT_EQ(textured.passKind(), ZXmatPassReflection);
  EXPECT_EQ(textured.passWord(), 0x5620u);
  EXPECT_EQ(textured.normalIndexSize(), 2u);
  EXPECT_TRUE(textured.overridesUv());
  EXPECT_EQ(textured.uvOverride(0), 2.0f);
  EXPECT_EQ(textured.uvOverride(3), 0.5f);

  // Positions decode from each encoding; the box is that of the decoded positions.
  const f32 expected[3][3] = {{0, 0, 0}, {1, 2, 3}, {1, 0, 3}};
  for (u32 level = 0; level < 2; ++level) {
    for (u32 fi = 0; fi < 2; ++fi) {
      const ZXvertexBlock vb = o.level(level).frame(fi).vertices();
      SCOPED_TRACE(testing::Message() << "level " << level << " frame " << fi);
      ASSERT_EQ(vb.count(), 3u);
      EXPECT_EQ(vb.encoding(), level == 1 ? 16u : fi == 0 ? 10u : 32u);
      // Just the second frame of level 0 was built with the shift. The frames of level 1 are equal
      // to each other.
      const f32 shift = level == 0 && fi == 1 ? 1.0f : 0.0f;
      for (u32 i = 0; i < 3; ++i) {
        f32 p[3];
        vb.position(i, p);
        EXPECT_NEAR(p[0], expected[i][0] + shift, 1e-6f);
        EXPECT_NEAR(p[1], expected[i][1], 1e-6f);
        EXPECT_NEAR(p[2], expected[i][2], 1e-6f);
      }
      // The highest y in the sample is 2 and the lowest x is the shift itself, so the box has to
      // follow the frame and not the level.
      EXPECT_NEAR(vb.boxMax(1), 2.0f, 1e-6f);
      EXPECT_NEAR(vb.boxMin(0), shift, 1e-6f);
    }
  }

  const ZXobjFrame f = o.level(0).frame(0);
  const ZXuvSet floats = f.uvSet(0), packed = f.uvSet(1);
  EXPECT_EQ(floats.id(), 0u);
  EXPECT_EQ(packed.id(), 7u);
  EXPECT_EQ(packed.format(), ZXuvFormatPacked16);
  // Set 0 keeps its pairs as plain floats, so the address of pair 1 leads straight to its u.
  EXPECT_EQ(o.r.f32At(floats.pairAt(1)), 0.5f);
  // The packed set holds a pair in one 32-bit word, u in the low half and v in the high half, each
  // turned back by its own scale and offset. Sixteen bits over the u range 0 to 2 give steps of
  // about 0.00003, well inside the tolerance.
  const u32 code = o.r.u32At(packed.pairAt(2));
  EXPECT_NEAR((code & 0xFFFF) * packed.uScale() + packed.uOffset(), 2.0f, 1e-4f);
  EXPECT_NEAR((code >> 16) * packed.vScale() + packed.vOffset(), 1.0f, 1e-4f);

  // Entries with their bits and texture indices; the streams in entry order.
  const std::vector<std::pair<u16, u32>> entries = listEntries(o, f);
  // The vertex index sits in the low bits with the flags above it. The short form follows the
  // entry's own request and not the size of the index: texture index 0 in the list's second entry
  // is still stored in two bytes, as is 300.
  const std::vector<std::pair<u16, u32>> want = {
      {0 | ZXentryFace | ZXentryLit, 0}, {1, 0}, {2 | ZXentrySide | ZXentryLast, 0},
      {0 | ZXentryLit | ZXentryShort, 1}, {1, 0}, {2 | ZXentryFace | ZXentryLit | ZXentryLast, 300}};
  EXPECT_EQ(entries, want);
  // The values start 2 bytes into each stream and are packed without padding. Normal 5 takes one
  // byte at 2, so 2000 begins at the odd offset 3 and 7 at 5. Face normals take two bytes whatever
  // the material is.
  const ZXentryView& r = o.r;
  EXPECT_EQ(r.u8At(f.normalStream() + 2), 5);  // one byte for the plain material
  EXPECT_EQ(r.u16At(f.normalStream() + 3), 2000);  // two for the wide-normal one
  EXPECT_EQ(r.u16At(f.normalStream() + 5), 7);
  EXPECT_EQ(r.u16At(f.faceNormalStream() + 2), 40);
  EXPECT_EQ(r.u16At(f.faceNormalStream() + 4), 2561);
  EXPECT_EQ(r.u16At(f.sideStream() + 2), 9);
  // The group headers.
  EXPECT_EQ(r.u32At(f.primitives()), 2u);
  EXPECT_EQ(r.u8At(f.primitives() + 4), 1);
  EXPECT_EQ(r.u8At(f.primitives() + 6), ZXgroupGouraud);
}

TEST(NormalTables, IcosahedronOrderAndSubdivision) {
  // The order is part of the format, because entries store indices into these tables. It starts
  // with the top and the bottom, then alternates between the upper and the lower ring, whose
  // heights are plus and minus 1 / sqrt(5).
  const f32 first[6][3] = {{0, 1, 0},
                           {0, -1, 0},
                           {0, 0.4472136f, 0.8944272f},
                           {0.5257311f, -0.4472136f, 0.7236068f},
                           {0.8506508f, 0.4472136f, 0.2763932f},
                           {0.8506508f, -0.4472136f, -0.2763932f}};
  for (u32 bytes : {1u, 2u}) {
    for (int i = 0; i < 6; ++i)
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(ZXnormal(bytes, i)[a], first[i][a], 1e-6f);
    // Subdividing an icosahedron n times gives 10 * 4^n + 2 points: 162 for two rounds and 2562
    // for four. New points start as edge midpoints inside the sphere, so unit length shows that
    // each was pushed out to it.
    for (u32 i = 0; i < ZXnormalCount(bytes); ++i) {
      const f32* n = ZXnormal(bytes, i);
      ASSERT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
    }
  }
  // The small table is the beginning of the large one. An index below 162 therefore names the same
  // direction whether it is stored in one byte or in two.
  for (u32 i = 0; i < ZXnormalsSmall; ++i)
    for (int a = 0; a < 3; ++a) ASSERT_EQ(ZXnormal(1, i)[a], ZXnormal(2, i)[a]);
  // The 13th normal is the midpoint of the first edge, top to the first upper vertex.
  EXPECT_NEAR(ZXnormal(1, 12)[1], std::cos(std::atan2(0.8944272f, 1.4472136f)), 1e-6f);
}

TEST(ObjectText, ReadsTheTextFormAndRefusesWhatIsInconsistent) {
  // An entry reads vertex/texture*normal. The words face= and side= apply to the entry that
  // follows them, so face goes to entry 0 and side to entry 1. The group names its material by
  // position, 0, and not by the id 5.
  const std::string text =
      "billboard\n"
      "material 5 diffuse=1,0,0 texture=0x100 flags=2   # a red two-sided textured material\n"
      "sphere 1 0 0 0 2\n"
      "level 1e9\n"
      "frame encoding=16\n"
      "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
      "n 0 0 -1\n"
      "uvset 0 packed\nuv 0 0\nuv 1 0\nuv 0 1\n"
      "group 0 fan gouraud\n"
      "prim face=0 0/0*0 side=3 1/1 2/2\n";
  bitpack::Object3D o;
  std::string error;
  // Asserted, not just expected, because the lines below index into what was parsed.
  ASSERT_TRUE(bitpack::parseObject(text, o, error)) << error;
  EXPECT_TRUE(o.billboard);
  ASSERT_EQ(o.materials.size(), 1u);
  EXPECT_EQ(o.materials[0].texture, 0x100u);
  EXPECT_EQ(o.materials[0].diffuse[1], 0.0f);
  const bitpack::Frame& f = o.levels.at(0).frames.at(0);
  EXPECT_EQ(f.encoding, 16u);
  EXPECT_TRUE(f.uvSets.at(0).packed);
  const auto& entries = f.groups.at(0).primitives.at(0).entries;
  ASSERT_EQ(entries.size(), 3u);
  // The text gives a face normal as a number in the frame's own n list, and the parser swaps it
  // for the index of the nearest table normal. Hence the comparison with 0.99 instead of exactly
  // 1.
  const f32* face = ZXnormal(2, static_cast<u32>(entries[0].face));  // the table normal nearest (0, 0, -1)
  EXPECT_GT(-face[2], 0.99f);
  EXPECT_EQ(entries[1].side, 3);
  EXPECT_EQ(entries[2].uv, 2);
  EXPECT_EQ(f.groups[0].flags, ZXgroupFans | ZXgroupGouraud);

  const std::pair<std::string, std::string> bad[] = {
      {"level\nframe\nv 0 0 0\n", "an object needs"},  // no material, no primitive: still fine? see below
      {"material 1\nlevel\nframe\nv 0 0 0\ngroup 2 list\n", "line 5: group needs a material that is defined"},
      {"material 1\nlevel\nframe\nv 0 0 0\nn 0 1 0\ngroup 0 list\nprim 0*0 0 3\n", "line 7: vertex '3'"},
      {"material 1\nlevel\nframe\nv 0 0 0\nn 0 1 0\ngroup 0 list\nprim 0 0 0\n", "must be lit"},
      {"material 1\nlevel\nframe\nv 0 0 0\nn 0 1 0\ngroup 0 list\nprim 0*0 0 0 0\n", "in threes"},
      {"material 1 texture=4\nlevel\nframe\nv 0 0 0\nn 0 1 0\ngroup 0 strip\nprim 0*0 0 0\n",
       "texture coordinates go with textured materials only"},
      {"level\nframe encoding=12\n", "line 2: frame takes encoding"},
      {"level\nframe\nlevel\n", "every level needs as many frames as the first"},
      {"material 1 shiny\n", "unknown material word 'shiny'"},
  };
  for (const auto& [source, message] : bad) {
    SCOPED_TRACE(source);
    const bool ok = bitpack::parseObject(source, o, error);
    // Here the expected text is a marker for the accepted case and is not looked for in the error.
    if (message == "an object needs") {
      EXPECT_TRUE(ok) << error;  // a frame without groups draws nothing but is consistent
      continue;
    }
    EXPECT_FALSE(ok);
    // Searching for a piece of the message leaves the wording around it free to change.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST_F(EntryFixture, TheGameArchivesModelsPassTheirCheck) {
  // Reads the archive from the build folder, so it must have been built before this test runs. The
  // load already applies the check, and the lines after it confirm that the right model came back.
  ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
  const ZXobject3D wall(load(0xa00051f1, ZXbitTypeObject, ZXbitVersionObject));
  const ZXvertexBlock vb = wall.level(0).frame(0).vertices();
  EXPECT_EQ(vb.count(), 8u);
  // The model reaches from 0.75 below its origin up to y 0 and is centred in x and z, so a mix-up
  // of axes or signs would show.
  const f32 low[3] = {-0.5f, -0.75f, -0.5f}, high[3] = {0.5f, 0, 0.5f};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(vb.boxMin(a), low[a], 1e-6f);
    EXPECT_NEAR(vb.boxMax(a), high[a], 1e-6f);
  }
  EXPECT_EQ(wall.level(0).frame(0).uvSet(0).id(), 0u) << "the set the scene pass draws with";
}

// ---------------------------------------------------------------- sprites

TEST_F(EntryFixture, SpriteWrittenByOurWriterReadsBackFieldByField) {
  bitpack::Sprite s;
  s.flags = ZXspr1Kinds | ZXspr1Blend;
  s.duration = 2.5f;
  s.boxMin = {-1, -2, -3};
  s.boxMax = {1, 2, 3};
  s.objects = {{0x9001, 2}, {0x9002, 5}};
  // An operation word shares its 32 bits between the operation with its axis, in the lowest six,
  // and the upper bits of a float.
  s.params = {{0xAB, bitpack::opWord(bitpack::opRotate, bitpack::axisY, 0.5f)}};
  s.texAnimBase = 0x50000;
  s.texAnims[3] = {12, ZXtexAnimForward};
  // In order: parent, object slot, texture-coordinate set, frame and opacity, then the operations.
  // Parent 0 is the sprite itself and parent n is the nth part counted from 1, so the marker below
  // with parent 1 hangs on this part.
  bitpack::SpritePart body{0, 1, 4, 6, 200, {bitpack::opWord(bitpack::opTranslate, bitpack::axisX, 1.5f),
                                             bitpack::opWordParameter(0, 0.25f)}};
  // A marker is a part without an object. The fields that hold the texture-coordinate set and the
  // frame in a drawn part carry the marker's kind and id here.
  bitpack::SpritePart check{1, ZXsprNoObject, ZXmarkerCheckPoint, 42, 255, {}};
  s.pictures = {{0, {body, check}}, {1.25f, {body}}};
  s.sequences = {{0x5EC, 3, 9, ZXsequenceLoops}};
  s.shots = {0.5f, 1.5f};
  s.events = {{0.75f, 0x2001, -300, 0}, {1.0f, 0, 0, ZXeventSilent}};
  scan({kftest::spriteEntry(0x7001, s)});

  const ZXspriteV1 v(load(0x7001, ZXbitTypeSprite, ZXbitVersionSprite));
  // The motion flag was not set above. The writer adds it because the sprite has sequences, shots
  // and events.
  EXPECT_EQ(v.flags(), ZXspr1Kinds | ZXspr1Blend | ZXspr1Motion);
  EXPECT_EQ(v.duration(), 2.5f);
  EXPECT_EQ(v.boxMin(2), -3.0f);
  EXPECT_EQ(v.boxMax(1), 2.0f);
  ASSERT_EQ(v.objectCount(), 2u);
  EXPECT_EQ(v.objectId(1), 0x9002u);
  EXPECT_EQ(v.objectKind(0), 2u);
  EXPECT_EQ(v.objectKind(1), 5u);
  ASSERT_EQ(v.paramCount(), 1u);
  EXPECT_EQ(v.paramId(0), 0xABu);
  EXPECT_EQ(v.paramOpWord(0) & 0x3F, bitpack::opRotate | bitpack::axisY);
  // The whole word is read as a float with the operation bits left in. For 0.5 the lowest six bits
  // can shift the value by at most 63 * 2^-24, about 0.000004, which the tolerance covers.
  EXPECT_NEAR(std::bit_cast<f32>(v.paramOpWord(0)), 0.5f, 1e-5f);
  EXPECT_EQ(v.texAnimBase(), 0x50000u);
  EXPECT_EQ(v.texAnim(3).frameCount, 12u);
  EXPECT_EQ(v.texAnim(3).flags, ZXtexAnimForward);
  // Slot 2 was not filled, so a zero here shows that slot 3 was stored in its own place and not at
  // the front of the table.
  EXPECT_EQ(v.texAnim(2).frameCount, 0u);

  ASSERT_EQ(v.pictureCount(), 2u);
  EXPECT_EQ(v.picture(1).startTime(), 1.25f);
  const ZXsprPicture first = v.picture(0);
  ASSERT_EQ(first.partCount(), 2u);
  // Parts vary in length with their number of operations, so the second is reached through the
  // first. A wrong size for the two operations of the body would spoil the marker fields checked
  // below.
  const ZXsprPart p0 = first.firstPart(), p1 = p0.next();
  EXPECT_EQ(p0.parent(), 0);
  EXPECT_EQ(p0.objectSlot(), 1);
  EXPECT_EQ(p0.uvSetOrKind(), 4);
  EXPECT_EQ(p0.frameOrId(), 6);
  EXPECT_EQ(p0.opacity(), 200);
  ASSERT_EQ(p0.opCount(), 2u);
  EXPECT_EQ(p0.opWord(0) & 0x3F, bitpack::opTranslate | bitpack::axisX);
  // An odd value in the low six bits marks a parameter word, and the bits above that one give the
  // slot: 0 << 1 | 1 = 1.
  EXPECT_EQ(p0.opWord(1) & 0x3F, 1u);  // takes parameter slot 0
  EXPECT_TRUE(p1.isMarker());
  EXPECT_EQ(p1.parent(), 1);
  EXPECT_EQ(p1.uvSetOrKind(), ZXmarkerCheckPoint);
  EXPECT_EQ(p1.frameOrId(), 42);

  const ZXsprMotion m = v.motion();
  ASSERT_EQ(m.sequenceCount, 1u);
  EXPECT_EQ(m.sequence(0).id, 0x5ECu);
  EXPECT_EQ(m.sequence(0).firstFrame, 3.0f);
  EXPECT_EQ(m.sequence(0).lastFrame, 9.0f);
  EXPECT_EQ(m.sequence(0).flags, ZXsequenceLoops);
  ASSERT_EQ(m.shotCount, 2u);
  EXPECT_EQ(m.shot(1), 1.5f);
  ASSERT_EQ(m.eventCount, 2u);
  EXPECT_EQ(m.event(0).soundId, 0x2001u);
  EXPECT_EQ(m.event(0).volume, -300.0f);
  EXPECT_EQ(m.event(1).flags, ZXeventSilent);
}

TEST(SpriteText, ReadsPartsMarkersAndMotion) {
  const std::string text =
      "duration 2\nflags kinds blend\nbox -1 -1 -1 1 1 1\n"
      "object 0x9001 kind=3\nparam 7 ry=0.5\ntexanim 0x60000\ntexrange 1 8 forward\n"
      "picture 0\npart 0 uv=1 frame=2 tx=1 billboard\nmarker checkpoint 9 parent=1 p2=0.5\n"
      "sequence 1 0 10 loop\nshot 0.5\nevent 0.25 0x2001 volume=-100\n";
  bitpack::Sprite s;
  std::string error;
  ASSERT_TRUE(bitpack::parseSprite(text, s, error)) << error;
  EXPECT_EQ(s.flags, ZXspr1Kinds | ZXspr1Blend);
  ASSERT_EQ(s.pictures.at(0).parts.size(), 2u);
  const bitpack::SpritePart& part = s.pictures[0].parts[0];
  // tx=1 and billboard each add one operation, in the order they are written. The billboard is a
  // rotation about the special axis.
  EXPECT_EQ(part.ops.size(), 2u);
  EXPECT_EQ(part.ops[1] & 0x3F, bitpack::opRotate | bitpack::axisSpecial);
  // p2=0.5 refers to parameter slot 2, so its low bits are 2 << 1 | 1 = 5.
  EXPECT_EQ(s.pictures[0].parts[1].ops[0] & 0x3F, 2u << 1 | 1u);
  EXPECT_EQ(s.texAnims[1].frameCount, 8u);
  EXPECT_EQ(s.events.at(0).volume, -100.0f);
  // The sprite passed in still holds the object of the first parse, yet the part is refused:
  // objects must come from the text itself.
  EXPECT_FALSE(bitpack::parseSprite("picture 0\npart 0\n", s, error));  // no object 0
  EXPECT_NE(error.find("line 2"), std::string::npos);
  // Parents count from 1, so parent=1 on the first part names the part itself, which does not come
  // before it.
  EXPECT_FALSE(bitpack::parseSprite("object 1\npicture 0\npart 0 parent=1\n", s, error));
  EXPECT_NE(error.find("parent must come before"), std::string::npos);
}

// A type-12 sprite made by hand: one object layer with one track of two keys
// (one with tangents) and one channel, and a marker layer below it.
Bytes layeredSprite(i32 secondParent = 0, u32 keyCount = 2, i32 slot = -1) {
  // The arguments let a test break one rule at a time: the parent of layer 1, the stated number of
  // keys, of which two are stored in any case, and the parameter slot, of which there is one. The
  // defaults give a consistent sprite. Blocks are written as zeros first, and their offsets are
  // patched in once the position of the target is known.
  bitpack::ByteWriter w;
  w.zeros(ZXspr2HeaderSize);
  w.patch(8, std::bit_cast<u32>(2.5f));
  w.patch(40, 2);
  w.patch(44, w.here());
  w.patch(48, 1);  // one parameter
  // Nothing was written since the layer offset was patched in, so this is the same position.
  const u32 layers = w.here();
  w.zeros(2 * ZXsprLayerSize);
  w.patch(layers, static_cast<u32>(-1));  // the sprite's own transform
  w.patch(layers + 4, 0x9001);
  w.patch(layers + 20, 1);
  w.patch(layers + 24, w.here());
  const u32 track = w.here();
  w.zeros(ZXposeTrackSize);
  // A track holds the key count at 0, the offset of the keys at 4, the channel count at 8 and the
  // offset of the channels at 12. The channels are written first, so the key offset can be filled
  // in only after them.
  w.patch(track, keyCount);
  w.patch(track + 8, 1);
  w.patch(track + 12, w.here());
  w.u32v(1);
  w.u32v(2);
  w.u32v(static_cast<u32>(slot));
  w.patch(track + 4, w.here());
  const u32 keys = w.here();
  w.zeros(2 * ZXposeKeySize);
  // A key is 12 bytes: its time, the offset of its values and the offset of its tangents. The
  // values are appended behind both keys, so key 1 has time 1 and value 0.5.
  for (u32 k = 0; k < 2; ++k) {
    w.patch(keys + 12 * k, std::bit_cast<u32>(static_cast<f32>(k)));
    w.patch(keys + 12 * k + 4, w.here());
    w.f32v(0.5f * static_cast<f32>(k));
  }
  // Just the first key gets tangents, and the 0 left in the second means it has none. They are the
  // last block of the entry, so a test can damage them by cutting bytes off the end.
  w.patch(keys + 8, w.here());
  w.zeros(ZXposeTangentsSize);
  w.patch(layers + ZXsprLayerSize, static_cast<u32>(secondParent));
  w.patch(layers + ZXsprLayerSize + 8, 2);
  w.patch(layers + ZXsprLayerSize + 12, 33);
  return w.take();
}

TEST_F(EntryFixture, LayeredSpriteReadsBack) {
  scan({kftest::rawEntry(0xC001, ZXbitTypeLayeredSprite, ZXbitVersionSprite, layeredSprite())});
  const ZXspriteV2 v(load(0xC001, ZXbitTypeLayeredSprite, ZXbitVersionSprite));
  EXPECT_EQ(v.duration(), 2.5f);
  ASSERT_EQ(v.layerCount(), 2u);
  const ZXsprLayer body = v.layer(0), marker = v.layer(1);
  EXPECT_EQ(body.objectId(), 0x9001u);
  EXPECT_EQ(marker.parent(), 0);
  EXPECT_EQ(marker.markerKind(), 2u);
  EXPECT_EQ(marker.markerId(), 33u);
  ASSERT_EQ(body.trackCount(), 1u);
  const ZXposeTrack t = body.track(0);
  ASSERT_EQ(t.keyCount(), 2u);
  EXPECT_EQ(t.channel(0).kind, 1u);
  EXPECT_EQ(t.channel(0).axis, 2u);
  EXPECT_EQ(t.channel(0).parameterSlot, -1);
  EXPECT_EQ(t.key(1).time(), 1.0f);
  EXPECT_EQ(t.key(1).value(0), 0.5f);
  // Tangents are found by offset. The two keys cover both cases, one with tangents and one
  // without.
  EXPECT_NE(t.key(0).tangentsAt(), 0u);
  EXPECT_EQ(t.key(1).tangentsAt(), 0u);
}

// ---------------------------------------------------------------- font images

TEST_F(EntryFixture, FontImageWrittenByOurWriterReadsBack) {
  bitpack::FontImage f;
  f.width = 32;
  f.height = 16;
  f.flags = ZXfontFlagBlended | 0x02;  // palette index and alpha per texel
  f.cellHeight = 9;
  f.glyphs.resize(34);
  f.glyphs[33] = {7, 8, 4};
  // Two bytes per texel, so 32 * 16 * 2 = 1024 bytes. The single byte that is not zero shows that
  // the texels begin where the reader says.
  f.texels.assign(32 * 16 * 2, 0);
  f.texels[5] = 0xEE;
  scan({kftest::rawEntry(0x8001, ZXbitTypeFontImage, ZXbitVersionFontImage, bitpack::fontImageData(f))});
  const ZXfontImage v(load(0x8001, ZXbitTypeFontImage, ZXbitVersionFontImage));
  EXPECT_EQ(v.width(), 32u);
  EXPECT_EQ(v.height(), 16u);
  EXPECT_EQ(v.levelCount(), 1u);
  EXPECT_EQ(v.formatFlags(), ZXfontFlagBlended | 0x02u);
  EXPECT_EQ(v.cellHeight(), 9u);
  EXPECT_FALSE(v.unmapped());
  EXPECT_EQ(v.glyph(33).advance, 7u);
  EXPECT_EQ(v.glyph(33).x, 8u);
  EXPECT_EQ(v.glyph(33).y, 4u);
  // Only 34 glyphs were given. One beyond them reads back with no advance.
  EXPECT_EQ(v.glyph(137).advance, 0u);
  EXPECT_EQ(v.r.u8At(v.texelsAt() + 5), 0xEE);
  // A font image serves as a texture too.
  EXPECT_EQ(ZXentryView::ofCached(ZXbitLoad(0x8001, 0, ZXbitTypeTexture, ZXbitVersionTexture)).bytes(), v.r.bytes());
}

// ---------------------------------------------------------------- damaged entries

struct Damage {
  // One way to spoil a sound entry: the type chooses the sample, change edits a copy of its bytes,
  // and problem is a piece of the text the check must then give.
  const char* name;
  u32 type;
  std::function<void(Bytes&)> change;
  const char* problem;
};

// Neither helper checks the offset, so the caller has to stay inside the bytes.
void put32(Bytes& b, u64 at, u32 v) { ZXbitFormat::writeU32(b.data() + at, v); }
u32 get32(const Bytes& b, u64 at) { return ZXbitFormat::readU32(b.data() + at); }

// Offsets inside the sample object's bytes, found through the readers.
ZXobjFrame sampleFrame(const Bytes& b) { return ZXobject3D(ZXentryView(b.data(), static_cast<u32>(b.size()))).level(0).frame(0); }

TEST(EntryChecks, TruncatedAndInconsistentEntriesAreFound) {
  const Bytes object = bitpack::objectData(sampleObject());
  const Bytes sprite = [] {
    bitpack::Sprite s;
    // The smallest sprite that has something for each case to spoil: one object slot, a part with
    // operations, a marker hanging on it, and a sound event.
    s.objects = {{1, 0}};
    s.pictures = {{0, {{0, 0, 0, 0, 255, {1, 2}}, {1, ZXsprNoObject, 1, 0, 255, {}}}}};
    s.events = {{0, 5, 0, 0}};
    return bitpack::spriteData(s);
  }();
  const Bytes font = [] {
    bitpack::FontImage f;
    f.width = 8;
    f.height = 8;
    f.texels.assign(64, 1);
    return bitpack::fontImageData(f);
  }();
  // Types 9, 7 and 8 are the object, the sprite and the font. Most index cases use the first value
  // that is too large, such as normal 162 of 162, so a comparison that is off by one would let
  // them through.
  const Damage cases[] = {
      {"object header cut", 9, [](Bytes& b) { b.resize(60); }, "object header cut off"},
      {"no levels", 9, [](Bytes& b) { put32(b, 4, 0); }, "0 detail levels"},
      {"nine levels", 9, [](Bytes& b) { put32(b, 4, 9); }, "9 detail levels"},
      {"material table beyond the end", 9, [](Bytes& b) { put32(b, 44, static_cast<u32>(b.size())); },
       "material table cut off"},
      {"spheres beyond the end", 9, [](Bytes& b) { put32(b, 64, 0x10000); }, "collision spheres cut off"},
      {"level beyond the end", 9, [](Bytes& b) { put32(b, 12, static_cast<u32>(b.size()) - 8); },
       "detail level 1 cut off"},
      {"vertex encoding", 9, [](Bytes& b) { put32(b, sampleFrame(b).vertices().at + 4, 12); }, "vertex encoding 12"},
      {"more vertices than stored", 9, [](Bytes& b) { put32(b, sampleFrame(b).vertices().at, 4000); },
       "4000 vertices at"},
      {"vertex index beyond the count", 9,
       [](Bytes& b) {
         ZXobjFrame f = sampleFrame(b);
         // Past the group count of 4 bytes, the header of 3 and the first entry of 2 lies the low
         // byte of the second entry. Its vertex index goes from 1 to 3, where three vertices allow
         // 0 to 2.
         b[f.primitives() + 4 + 3 + 2] = 3;  // the strip's second entry names vertex 3 of 3
       },
       "vertex index 3 of 3 vertices"},
      {"material index beyond the table", 9, [](Bytes& b) { b[sampleFrame(b).primitives() + 5] = 2; },
       "material 2 of 2 materials"},
      {"entries without an end", 9,
       [](Bytes& b) {
         const u64 strip = sampleFrame(b).primitives() + 4 + 3;
         // The strip's entries are two bytes each, so the third begins at 4 and byte 5 is its high
         // half. The bit cleared there is the last bit.
         b[strip + 5] &= ~0x08;  // the strip's last entry: the walk goes on into the next group's header
       },
       "vertex index"},
      {"normal index beyond the small table", 9, [](Bytes& b) { b[sampleFrame(b).normalStream() + 2] = 162; },
       "normal 162 of 162"},
      {"face normal beyond the large table", 9,
       [](Bytes& b) { ZXbitFormat::writeU16(b.data() + sampleFrame(b).faceNormalStream() + 2, 2562); },
       "face normal 2562"},
      {"normal stream beyond the end", 9,
       [](Bytes& b) { put32(b, sampleFrame(b).at + 12, static_cast<u32>(b.size()) - 2); }, "normal stream cut off"},
      {"texture coordinates beyond the end", 9,
       [](Bytes& b) { put32(b, sampleFrame(b).uvSetList() + 4, static_cast<u32>(b.size()) - 28); },
       "texture coordinate 300 of the set"},
      {"sprite header cut", 7, [](Bytes& b) { b.resize(500); }, "sprite header cut off"},
      {"object slot beyond the table", 7,
       [](Bytes& b) { b[ZXspriteV1(ZXentryView(b.data(), static_cast<u32>(b.size()))).picture(0).at + 48 + 1] = 1; },
       "draws object 1 of 1"},
      {"part before its parent", 7,
       [](Bytes& b) { b[ZXspriteV1(ZXentryView(b.data(), static_cast<u32>(b.size()))).picture(0).at + 48] = 1; },
       "part 0 of picture 0 follows part 1"},
      {"seventeen parameters", 7, [](Bytes& b) { put32(b, 44, 17); }, "17 parameters"},
      {"events beyond the end", 7, [](Bytes& b) { put32(b, get32(b, 40) + 8 + 20, 1000); }, "motion lists cut off"},
      {"picture offsets beyond the end", 7, [](Bytes& b) { put32(b, 564, 0x4000000); }, "picture offsets cut off"},
      {"font texels cut", 8, [](Bytes& b) { b.pop_back(); }, "8x8 texels cut off"},
      {"font without levels", 8, [](Bytes& b) { b[4] = 0; }, "without levels"},
      {"unmapped font's table", 8, [](Bytes& b) { b[7] = 1, b.resize(2000); }, "glyph table of 256 glyphs"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so damage does not add up from one to the next.
    Bytes b = c.type == 9 ? object : c.type == 7 ? sprite : font;
    const u32 version = c.type == 9 ? 17 : c.type == 7 ? 15 : 16;
    ZXentryProblem problem;
    // The undamaged bytes have to pass first. Otherwise a fault in the sample itself could pass
    // for the one the case makes.
    ASSERT_TRUE(ZXspr3CheckEntry(c.type, version, ZXentryView(b.data(), static_cast<u32>(b.size())), problem))
        << problem.text;
    c.change(b);
    // The view is built again because change may have shortened or moved the bytes.
    EXPECT_FALSE(ZXspr3CheckEntry(c.type, version, ZXentryView(b.data(), static_cast<u32>(b.size())), problem));
    EXPECT_NE(std::string(problem.text).find(c.problem), std::string::npos) << problem.text;
  }
  // Type 12.
  ZXentryProblem problem;
  Bytes layered = layeredSprite();
  EXPECT_TRUE(ZXspr3CheckEntry(12, 15, ZXentryView(layered.data(), static_cast<u32>(layered.size())), problem));
  // Layers count from 0, with -1 for the sprite, so parent 1 on layer 1 is itself. With three keys
  // stated, the third is read from the values behind the two real ones: its value offset becomes
  // the bits of 0.5, 0x3F000000, far past the end. Slot 1 is too high for one parameter, and the
  // last cut goes through the tangents.
  const std::pair<Bytes, const char*> layeredCases[] = {
      {layeredSprite(1), "layer 1 follows layer 1"},
      {layeredSprite(0, 3), "key 2 of layer 0 cut off"},
      {layeredSprite(0, 2, 1), "parameter slot 1 of layer 0"},
      {Bytes(layered.begin(), layered.end() - 4), "tangents of key 0"},
  };
  for (const auto& [bytes, message] : layeredCases) {
    EXPECT_FALSE(ZXspr3CheckEntry(12, 15, ZXentryView(bytes.data(), static_cast<u32>(bytes.size())), problem));
    EXPECT_NE(std::string(problem.text).find(message), std::string::npos) << problem.text;
  }
}

TEST_F(EntryFixture, DamagedEntryEndsInTheLoadersCrashText) {
  Bytes object = bitpack::objectData(kftest::cubeModel());
  ZXobjFrame f = sampleFrame(object);
  // The low byte of the first entry holds the vertex index. Its flags are in the high byte and
  // stay as they were, so the index is the one thing wrong.
  object[f.primitives() + 4 + 3] = 8;  // the first entry names vertex 8 of the cube's 8
  scan({kftest::rawEntry(0x9003, ZXbitTypeObject, ZXbitVersionObject, object),
        kftest::rawEntry(0x9004, ZXbitTypeObject, ZXbitVersionObject, Bytes(40, 0))});
  // The statement runs in a child process, which is expected to exit with the crash code. What it
  // writes to standard error must show the trace line first and then the crash text with the same
  // problem.
  EXPECT_EXIT(
      {
        ZXdebugCtrl(ZXdebugTraceToOutput, 0);  // trace lines to standard error
        ZXbitLoad(0x9003, 0, ZXbitTypeObject, ZXbitVersionObject);
      },
      testing::ExitedWithCode(ZXcrashExitCode),
      "\\$\\$\\$ BIT entry #00009003 is inconsistent \\(vertex index 8 of 8 vertices\\)\\. BIT file .*models\\.bit is "
      "possibly damaged\\.\n(.|\n)*CRASH(.|\n)*BIT entry #00009003 is inconsistent");
  // The second entry has 40 bytes, fewer than an object header, so the check stops at the size
  // before it reads any field. Trace output is not switched on here, and the pattern asks for the
  // crash text alone.
  EXPECT_EXIT(ZXbitLoad(0x9004, 0, ZXbitTypeObject, ZXbitVersionObject), testing::ExitedWithCode(ZXcrashExitCode),
              "BIT entry #00009004 is inconsistent \\(object header cut off at 40 bytes\\)\\. BIT file .* is possibly "
              "damaged");
}

}  // namespace
