// The drawing of 3D objects and the emission of their primitives through the
// recording driver: level choice, the box test, culling, strips and fans,
// cutting at the view planes, blended frames, translucent materials and the
// reflection pass.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/stats/counters.h"
#include "graphics/entries/load_hook.h"
#include "graphics/entries/normal_table_build.h"
#include "graphics/objects/obj3_draw.h"
#include "graphics/render/render_driver.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"
#include "platform/video/messages.h"
#include "tests/model_fixtures.h"
#include "tests/support/recording_driver.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/white_light.h"

namespace {

using bitpack::VertexEntry;

// A view of 200 x 200 pixels around (100, 100), depths from 1 to 100.
ZXviewRecord testView() {
  // Zero-initialised first, so a field that is not set below reaches ZXviewPrepare as 0.
  ZXviewRecord v{};
  std::memcpy(v.matrix, ZXidentity4, sizeof v.matrix);
  v.nearZ = 1;
  v.farZ = 100;
  v.halfWidth = v.halfHeight = 100;
  v.centreX = v.centreY = 100;
  // Depth in the buffer is depthScale * w + depthBias with w = 1 / z. The near plane, z 1, gives
  // -100/99 + 100/99 = 0, and the far plane, z 100, gives -1/99 + 100/99 = 1.
  v.depthScale = -100.0f / 99.0f;
  v.depthBias = 100.0f / 99.0f;
  v.aspect = 1;
  ZXviewPrepare(&v);
  return v;
}

i32 faceNormal(f32 x, f32 y, f32 z) {
  // The table is built on the first call and kept, so later calls just search it. What comes back
  // is the index of the nearest table normal, and the direction asked for is met approximately.
  static const auto table = ZXnormalTableBuild::build(4);
  return static_cast<i32>(ZXnormalTableBuild::nearest(table, x, y, z));
}

// An object of one level and one frame with texture-coordinate set 0, one
// material and the groups given.
bitpack::Object3D object(std::vector<bitpack::Vec3> positions, std::vector<bitpack::Group> groups,
                         bitpack::Material material = {}) {
  bitpack::Frame f;
  f.positions = std::move(positions);
  // Every position gets a texture coordinate, so a vertex number can serve as a texture index too.
  // The size is read from f.positions because the parameter has been moved from by now.
  f.uvSets = {{0, false, std::vector<std::array<f32, 2>>(f.positions.size(), {0.5f, 0.5f})}};
  f.groups = std::move(groups);
  bitpack::Object3D o;
  o.materials = {material};
  // The bound of 1e30 pixels is beyond any projected size used here, so this level serves at any
  // distance until a test adds a second one.
  o.levels = {{1e30f, {f}}};
  return o;
}

// A primitive of the vertices in order, the first entry lit.
bitpack::Primitive run(std::initializer_list<u16> vertices) {
  bitpack::Primitive p;
  for (u16 v : vertices) {
    VertexEntry e;
    e.vertex = v;
    // The list is still empty when the first entry is made, so that entry takes normal 0 and the
    // rest take -1, which stands for no normal of their own.
    e.normal = p.entries.empty() ? 0 : -1;
    p.entries.push_back(e);
  }
  return p;
}

// Each test stores its objects, may move the context with place, then draws and inspects the
// recorded calls. The fixture owns the view and the context that points to it, while the recording
// driver is borrowed and outlives the test.
class ObjectDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    // The load hook goes in before a test stores anything, so the entries drawn later pass through
    // it when they are loaded.
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    ZXrenderDriversFree();
    recording = &recordingDriver();
    window = PLwindowCreate("object test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, recording->add("recording", "rec", {{640, 480, ZXdepth16, 0}}), 0, 0));
    ZXsetProjection(&view);
    ctx.setIdentity();
    ctx.view = &view;
    // At depth 10 one unit covers 100 / 10 = 10 pixels, which is the scale behind most of the
    // expected coordinates below.
    place(0, 0, 10);
    kftest::lightFully();
  }
  void TearDown() override {
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXbitReset();
    // ZXprojection outlives the fixture, so it gets fixed values here and the next test does not
    // inherit the range of this view.
    ZXprojection = {20.0f, 2000.0f};
  }
  void place(f32 x, f32 y, f32 z) {
    // Starts from the identity, so a second call replaces the earlier position instead of adding
    // to it. Turns and scales applied before the call are lost as well.
    ctx.setIdentity();
    ctx.view = &view;
    const f32 p[3] = {x, y, z};
    ZXmatTranslateBy(&ctx, p);
  }
  void store(std::vector<bitpack::Entry> entries) {
    bitpack::Archive a;
    // The file name is fixed, so a test puts everything it draws into one call. The scan has to
    // follow the write because it finds the file by its pattern.
    a.entries = std::move(entries);
    dir.writeArchive("objects.bit", a);
    ZXbitScan("*.bit");
  }
  // Draws the object and answers the calls it made.
  std::vector<RecordedCall> draw(u32 id, u32 frameA = 0, u32 frameB = 0, f32 blend = 0) {
    // Cleared first, so the result holds the calls of this draw alone. It is returned by value and
    // stays as it is when the next draw clears the recording.
    recording->calls.clear();
    ZXobj3DrawEx(id, frameA, frameB, blend, 0, &ctx, 1.0f);
    return recording->calls;
  }
  static std::vector<const RecordedCall*> named(const std::vector<RecordedCall>& calls, const char* name) {
    // The pointers lead into the caller's vector, which must outlive them. Passing draw(1)
    // directly works only while the result is used within the same full expression, as the tests
    // do with .at(0).
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& c : calls)
      if (c.name == name) out.push_back(&c);
    return out;
  }

  kftest::ArchiveFolder dir;
  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
  ZXviewRecord view = testView();
  ZXxformContext ctx;
};

f32 objectsCounted() {
  // Walks the linked list of counters by name. The -1 for a missing counter is a value a count
  // cannot have. The tests compare differences, so objects counted earlier do not matter.
  for (CStatCounter* c = CStatCounter::first(); c; c = c->next)
    if (std::strcmp(c->name, "Obj3") == 0) return c->current;
  return -1;
}

TEST_F(ObjectDrawing, StripsAndFansShareOneBatch) {
  bitpack::Group strip{0, 0, {run({0, 1, 2, 3, 4})}};
  bitpack::Group fan{0, ZXgroupFans, {run({0, 1, 2, 3})}};
  store({kftest::objectEntry(1, object({{-2, 0, 0}, {-1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {strip, fan}))});
  const auto calls = draw(1);
  const auto d = named(calls, "Draw3D");
  ASSERT_EQ(d.size(), 1u) << "one material: one batch";
  EXPECT_EQ(d[0]->vertices.size(), 9u);
  // The strip's five entries give three triangles and the fan's four give two. The fan does not
  // reuse the strip's vertices: its own start at 5, hence (5, 6, 7) and (5, 7, 8), and 5 + 4 = 9
  // vertices in the batch.
  EXPECT_EQ(d[0]->indices, (std::vector<u16>{0, 1, 2, 1, 2, 3, 2, 3, 4, 5, 6, 7, 5, 7, 8}));
  // Projected: w = 1 / 10, x = w * 100 * x + 100.
  EXPECT_FLOAT_EQ(d[0]->vertices[0].x, 80);
  EXPECT_FLOAT_EQ(d[0]->vertices[1].y, 110);
  EXPECT_FLOAT_EQ(d[0]->vertices[1].rhw, 0.1f);
  EXPECT_NEAR(d[0]->vertices[1].z, -100.0f / 99.0f * 0.1f + 100.0f / 99.0f, 1e-6f);
  EXPECT_EQ(named(calls, "SetGouraud")[0]->intArg(0), 0);
}

TEST_F(ObjectDrawing, FacesLookingAwayAreLeftOutOfOneSidedPrimitivesOnly) {
  auto faces = [] {
    // Two triangles over the same three vertices with opposite order and opposite face normals, so
    // exactly one looks at the eye. The one-sided object keeps 3 vertices, the two-sided one 6.
    bitpack::Primitive p = run({0, 1, 2, 0, 2, 1});
    p.entries[0].face = faceNormal(0, 0, -1);  // towards the eye at (0, 0, -10)
    p.entries[3].face = faceNormal(0, 0, 1);   // away from it
    // Entry 3 starts the second triangle. It gets a normal of its own, so that triangle does not
    // lean on the lit entry of the first.
    p.entries[3].normal = 0;
    return p;
  };
  bitpack::Material twoSided;
  twoSided.flags = ZXmatFlagTwoSided;
  store({kftest::objectEntry(1, object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {faces()}}})),
         kftest::objectEntry(2, object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {faces()}}}, twoSided))});
  EXPECT_EQ(named(draw(1), "Draw3D").at(0)->vertices.size(), 3u);
  EXPECT_EQ(named(draw(2), "Draw3D").at(0)->vertices.size(), 6u);
}

TEST_F(ObjectDrawing, LevelsByProjectedSizeAndTheBoxTest) {
  bitpack::Object3D o = object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {run({0, 1, 2})}}});
  bitpack::Frame coarse = o.levels[0].frames[0];
  // Half the size of the fine level, so the x of vertex 1 tells which level was drawn: at depth 10
  // the coarse one gives 100 + 0.5 * 10 = 105, where the fine one would give 110.
  coarse.positions = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
  o.levels.push_back({50.0f, {coarse}});  // drawn while the projected size stays below 50 pixels
  store({kftest::objectEntry(1, o)});

  // At depth 10 a unit is 10 pixels: the coarse level.
  EXPECT_FLOAT_EQ(named(draw(1), "Draw3D").at(0)->vertices[1].x, 105);
  // At depth 1.5 a unit is 67 pixels: the fine one.
  place(0, 0, 1.5f);
  EXPECT_NEAR(named(draw(1), "Draw3D").at(0)->vertices[1].x, 100 + 100 / 1.5f, 1e-3f);

  // Behind the near plane: nothing drawn, nothing counted.
  place(0, 0, -10);
  // The counter is compared with its value just before the draw. A rejected object must leave it
  // alone, and one that is drawn must raise it by exactly one.
  const f32 before = objectsCounted();
  EXPECT_TRUE(draw(1).empty());
  EXPECT_EQ(objectsCounted(), before);
  place(0, 0, 10);
  draw(1);
  EXPECT_EQ(objectsCounted(), before + 1);
}

TEST_F(ObjectDrawing, PrimitivesCrossingASidePlaneAreCutThoseOutsideSkipped) {
  bitpack::Group g{0, ZXgroupLists, {run({0, 1, 2}), run({3, 4, 5})}};
  // At depth 10 the right plane lies at x = 10: the first triangle crosses it,
  // the second lies wholly beyond it.
  store({kftest::objectEntry(1, object({{0, 0, 0}, {20, 0, 0}, {0, 5, 0}, {12, 0, 0}, {20, 0, 0}, {12, 5, 0}}, {g}))});
  const auto calls = draw(1);
  const auto d = named(calls, "Draw3D");
  ASSERT_EQ(d.size(), 1u);
  // Vertex 1 at x 20 is outside, so both of its edges are cut at x = 10, giving (10, 0) and (10,
  // 2.5) beside the two kept vertices. The second triangle starts at x 12 and adds nothing to the
  // batch.
  ASSERT_EQ(d[0]->vertices.size(), 4u) << "a triangle cut once is a quadrilateral";
  EXPECT_EQ(d[0]->indices, (std::vector<u16>{0, 1, 2, 0, 2, 3}));
  for (const ZXrenderVertex& v : d[0]->vertices) {
    EXPECT_LE(v.x, 200 + 1e-3f);
    EXPECT_EQ(v.diffuse, 0xFFFFFFFFu) << "the colours interpolated and packed again";
  }
}

TEST_F(ObjectDrawing, FramesOfDifferentEncodingsBlend) {
  bitpack::Object3D o = object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {run({0, 1, 2})}}});
  o.materials[0].flags = ZXmatFlagTwoSided;
  bitpack::Frame& a = o.levels[0].frames[0];
  a.encoding = 10;
  // The copy is made before push_back, which may move the frames and leave the reference a
  // dangling. Nothing uses a after that point.
  bitpack::Frame b = a;
  b.encoding = 32;
  b.positions = {{4, 0, 0}, {5, 0, 0}, {4, 1, 0}};
  o.levels[0].frames.push_back(b);
  store({kftest::objectEntry(1, o)});
  // A blend of 0.25 goes a quarter of the way from frame 0 to frame 1: vertex 1 lands at 1 + 0.25
  // * (5 - 1) = 2, which is pixel 120.
  const auto calls = draw(1, 0, 1, 0.25f);
  const auto d = named(calls, "Draw3D");
  ASSERT_EQ(d.size(), 1u);
  // (1, 0, 0), (2, 0, 0), (1, 1, 0) at depth 10.
  EXPECT_NEAR(d[0]->vertices[0].x, 110, 1e-3f);
  EXPECT_NEAR(d[0]->vertices[1].x, 120, 1e-3f);
  EXPECT_NEAR(d[0]->vertices[2].y, 110, 1e-3f);
  EXPECT_TRUE(draw(1, 0, 2).empty()) << "a frame the object does not have draws nothing";
}

TEST_F(ObjectDrawing, BillboardsFaceTheCameraWithTheirScaleKept) {
  bitpack::Material twoSided;
  twoSided.flags = ZXmatFlagTwoSided;
  bitpack::Object3D o = object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {run({0, 1, 2})}}}, twoSided);
  o.billboard = true;
  store({kftest::objectEntry(1, o)});
  // The turns must vanish from the result while the doubling stays. An x of 1 becomes 2, or pixel
  // 120, and the unchanged y and rhw show that no tilt is left.
  ZXmatRotY(&ctx, 1.2f);
  ZXmatRotX(&ctx, -0.4f);
  const f32 twice[3] = {2, 2, 2};
  ZXmatScaleBy(&ctx, twice);
  const auto calls = draw(1);
  const auto d = named(calls, "Draw3D");
  ASSERT_EQ(d.size(), 1u);
  // As if unturned: (2, 0, 0) and (0, 2, 0) at depth 10.
  EXPECT_NEAR(d[0]->vertices[1].x, 120, 1e-3f);
  EXPECT_NEAR(d[0]->vertices[1].y, 100, 1e-3f);
  EXPECT_NEAR(d[0]->vertices[2].y, 120, 1e-3f);
  EXPECT_NEAR(d[0]->vertices[2].rhw, 0.1f, 1e-6f);
}

TEST_F(ObjectDrawing, TranslucentMaterials) {
  auto withOpacity = [](f32 opacity, u32 flags) {
    bitpack::Material m;
    // A red ambient colour tells lit from unlit: lighting turns the vertex red, and without it the
    // vertex stays white.
    m.ambient = {1, 0, 0};
    m.opacity = opacity;
    m.flags = flags | ZXmatFlagTwoSided;
    return object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, ZXgroupLists, {run({0, 1, 2})}}}, m);
  };
  store({kftest::objectEntry(1, withOpacity(0.96f, 0)), kftest::objectEntry(2, withOpacity(0.96f, ZXmatFlagNeverTranslucent)),
         kftest::objectEntry(3, withOpacity(1.0f, 0))});
  // Both objects blend and leave the depth buffer unwritten. The flag on the second changes the
  // vertex colour, not the blend state.
  for (u32 id : {1u, 2u}) {
    const auto calls = draw(id);
    const auto blend = named(calls, "SetBlend");
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0]->intArg(0), ZXblendSrcAlpha);
    EXPECT_EQ(blend[0]->intArg(1), ZXblendInvSrcAlpha);
    EXPECT_EQ(named(calls, "SetZWrite")[0]->intArg(0), 0);
    // Alpha 244 (0.96 of 255, below 248): white with the alpha, unlit; with
    // the flag that keeps it opaque, lit.
    EXPECT_EQ(named(calls, "Draw3D")[0]->vertices[0].diffuse, id == 1 ? 0xF4FFFFFFu : 0xF4FF0000u);
  }
  const auto opaque = draw(3);
  EXPECT_EQ(named(opaque, "SetBlend")[0]->intArg(0), ZXblendOne);
  EXPECT_EQ(named(opaque, "SetZWrite")[0]->intArg(0), 1);
  EXPECT_EQ(named(opaque, "Draw3D")[0]->vertices[0].diffuse, 0xFFFF0000u);
}

TEST_F(ObjectDrawing, ReflectionPassFollowsItsGroup) {
  bitpack::Material m;
  m.texture = 0x1234;
  m.reflection = 0x77;
  m.opacity = 0.5f;
  // The pass word holds the kind from bit 4, the source factor from bit 8 and the destination
  // factor from bit 12. The two factors are the reverse of the usual pair, so the second SetBlend
  // can be told from ordinary alpha blending.
  m.pass = ZXmatPassReflection << 4 | ZXblendInvSrcAlpha << 8 | ZXblendSrcAlpha << 12;
  m.flags = ZXmatFlagTwoSided;
  bitpack::Group g{0, ZXgroupLists, {run({0, 1, 2})}};
  // The material has a texture, so each entry needs a texture index, which run leaves unset.
  for (VertexEntry& e : g.primitives[0].entries) e.uv = 0;
  store({kftest::objectEntry(1, object({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {g}, m))});
  const auto calls = draw(1);
  std::vector<std::string> names;
  for (const RecordedCall& c : calls) names.push_back(c.name);
  // Comparison starts at the first draw, so the set-up before it is free to change. What follows
  // must be exactly the state switch and the second draw.
  const auto first = std::find(names.begin(), names.end(), "Draw3D");
  ASSERT_NE(first, names.end());
  EXPECT_EQ(std::vector<std::string>(first, names.end()),
            (std::vector<std::string>{"Draw3D", "SetTexture", "SetBlend", "SetZWrite", "SetTexAddress", "Draw3D"}));
  const auto textures = named(calls, "SetTexture");
  EXPECT_EQ(textures[0]->intArg(0), 0x1234);
  EXPECT_EQ(textures[1]->intArg(0), 0x77);
  const auto blends = named(calls, "SetBlend");
  EXPECT_EQ(blends[1]->intArg(0), ZXblendInvSrcAlpha);
  EXPECT_EQ(blends[1]->intArg(1), ZXblendSrcAlpha);
  const auto d = named(calls, "Draw3D");
  EXPECT_EQ(d[0]->vertices[0].diffuse, 0xFFFFFFFFu) << "the normal pass of a reflection material is opaque";
  EXPECT_EQ(d[1]->vertices[0].diffuse >> 24, 127u) << "the pass's alpha: half of 255, truncated";
  // A reflection of the view direction (0, 0, 1) at the normal (0, 1, 0) is itself: u 0.5, v 1.
  EXPECT_NEAR(d[1]->vertices[0].u, 0.5f, 1e-3f);
  EXPECT_NEAR(d[1]->vertices[0].v, 1.0f, 1e-3f);
}

TEST_F(ObjectDrawing, WorkArraysGrowInStepsOf256) {
  // Space is needed for all 3000 vertices although one triangle uses three of them. Eleven steps
  // of 256 give 2816, too few, so the array grows to twelve, 3072. The other tests here use at
  // most six vertices and cannot have reached that size before.
  std::vector<bitpack::Vec3> many(3000, {0, 0, 0});
  many[1] = {1, 0, 0};
  many[2] = {0, 1, 0};
  store({kftest::objectEntry(1, object(many, {{0, ZXgroupLists, {run({0, 1, 2})}}}))});
  kftest::TraceCapture trace;
  draw(1);
  EXPECT_TRUE(trace.has("$$$ clip vec count (obj3) 3072\n"));
  trace.clear();
  draw(1);
  EXPECT_TRUE(trace.lines().empty()) << "no growth the second time";
}

}  // namespace
