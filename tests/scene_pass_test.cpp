// The frame render and the scene pass through the recording driver: cameras
// in their viewports, the calls and vertices of the objects they see, the
// overlay pass after the camera passes, the lights an object gets, the
// stepped overlays and the version caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/classes/light.h"
#include "engine/script/shared_ops.h"
#include "engine/stats/clock.h"
#include "game/world/world.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "program/shell.h"
#include "tests/model_fixtures.h"
#include "tests/support/memory_driver.h"
#include "tests/support/recording_driver.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/white_light.h"

namespace {

constexpr u32 kCube = 0x00090001;
constexpr u32 kRedCube = 0x00090002;
constexpr u32 kCompanioned = 0x00090003;  // with a red companion at + 0x10000 for drivers without hardware

class ScenePass : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Object3D red = kftest::cubeModel();
    red.materials[0].ambient = {1, 0, 0};
    bitpack::Archive a;
    a.entries = {kftest::objectEntry(kCube, kftest::cubeModel()), kftest::objectEntry(kRedCube, red),
                 kftest::objectEntry(kCompanioned, kftest::cubeModel()),
                 kftest::objectEntry(kCompanioned + 0x10000, red)};
    dir.writeArchive("scene.bit", a);
    ZXbitScan("*.bit");
    PLtestClockInstall();

    ZXrenderDriversFree();
    recording = &recordingDriver();
    window = PLwindowCreate("scene test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    const i32 d = recording->add("recording", "rec", {{640, 480, ZXdepth16, 0}});
    ASSERT_TRUE(ZXrenderSetMode(window, d, 0, ZXrenderOpenZBuffer));
    recording->calls.clear();

    ZS_obj_create(initexit_class());
    ZS_obj_create(world_class());
  }
  void TearDown() override {
    ZS_obj_delete_all();
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXbitReset();
    PLtestClockRemove();
    ZXshell.active = 1;
  }

  camera* addCamera(f32 x, f32 y, f32 z) {
    camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
    camera_init(c);
    c->position[0] = x, c->position[1] = y, c->position[2] = z;
    return c;
  }
  // A white ambient light that the materials scale, reaching 20 units from
  // its position.
  light* addWhiteLight(f32 x, f32 y, f32 z) {
    light* l = static_cast<light*>(ZS_obj_create(light_class()));
    light_init(l);
    l->data = kftest::whiteAmbientLight();
    l->position[0] = x, l->position[1] = y, l->position[2] = z;
    return l;
  }
  base* addCube(u32 model, f32 x, f32 y, f32 z) {
    base* b = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 p[3] = {x, y, z};
    base_init(b, model, p, 0);
    return b;
  }
  std::vector<const RecordedCall*> draws() const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& c : recording->calls)
      if (c.name == "Draw3D") out.push_back(&c);
    return out;
  }

  kftest::ArchiveFolder dir;
  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
};

struct Box {
  f32 x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  f32 centreX() const { return (x0 + x1) / 2; }
  f32 centreY() const { return (y0 + y1) / 2; }
};
Box screenBox(const RecordedCall& c) {
  Box b;
  for (const ZXrenderVertex& v : c.vertices)
    b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x), b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
  return b;
}

TEST_F(ScenePass, TwoCamerasSeeTheCubesInTheirOwnHalf) {
  addCamera(0, 0, -20);
  addCamera(0, 0, -20);
  addWhiteLight(0, 0, 0);
  addCube(kCube, 0, 0, 0);
  addCube(kRedCube, 0, -1, 0);  // above the first one (y points down)
  ZXrenderFrame();

  // The frame: cleared, begun, both windings drawn, then the passes.
  const std::vector<std::string> names = recording->names();
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"Clear", "BeginFrame", "SetCull", "GetSize"}));
  EXPECT_EQ(recording->calls[0].intArg(0), 0);
  EXPECT_EQ(recording->calls[2].intArg(0), 0);
  EXPECT_EQ(recording->count("Flush"), 2) << "between the cameras and before the overlays";
  EXPECT_EQ(recording->count("EndFrame"), 1);

  // Per camera and cube one batch of the faces towards the camera: the
  // front face of the first cube, the front and the underside of the one above.
  const auto d = draws();
  ASSERT_EQ(d.size(), 4u);
  for (size_t i = 0; i < d.size(); ++i) {
    const size_t faces = i % 2 ? 2 : 1;
    EXPECT_EQ(d[i]->intArg(0), ZXprimTriangleList);
    ASSERT_EQ(d[i]->vertices.size(), 6 * faces);
    ASSERT_EQ(d[i]->indices.size(), 6 * faces);
    for (size_t k = 0; k < d[i]->indices.size(); ++k) EXPECT_EQ(d[i]->indices[k], k);
  }
  // The front face of the first cube by hand: view depth 19.5, x and y
  // scaled by 10 (half width 0.1333 and half height 0.1 at the near
  // plane), y by the viewport's aspect 320 / 480 too.
  const f32 half = 5.0f / 19.5f * 160.0f;
  const Box first = screenBox(*d[0]), second = screenBox(*d[2]);
  EXPECT_NEAR(first.x0, 160 - half, 1e-3f);
  EXPECT_NEAR(first.x1, 160 + half, 1e-3f);
  EXPECT_NEAR(first.y0, 240 - half, 1e-3f) << "square pixels";
  EXPECT_NEAR(second.centreX(), 480, 1e-3f) << "the second camera's viewport is the right half";
  EXPECT_NEAR(second.x1 - second.x0, first.x1 - first.x0, 1e-3f);
  const ZXrenderVertex& v = d[0]->vertices[0];
  const f32 q1 = -0.1f * 50 / 49.9f * 0.9f, q2 = 50 / 49.9f * 0.9f + 0.1f;
  EXPECT_NEAR(v.rhw, 1 / 19.5f, 1e-6f);
  EXPECT_NEAR(v.z, q1 / 19.5f + q2, 1e-5f) << "scene depths between 0.1 and 1";
  EXPECT_EQ(v.diffuse, 0xFFFFFFFFu) << "white in the white light";
  EXPECT_EQ(d[1]->vertices[0].diffuse, 0xFFFF0000u) << "the red cube's ambient colour";
  EXPECT_LT(screenBox(*d[1]).centreY(), first.centreY()) << "the second cube is above";

  // The material's render state before its batch.
  const auto at = std::find_if(recording->calls.begin(), recording->calls.end(),
                               [](const RecordedCall& c) { return c.name == "SetZFunc"; });
  ASSERT_NE(at, recording->calls.end());
  std::vector<std::string> state;
  for (auto it = at; it->name != "Draw3D"; ++it) state.push_back(it->name);
  EXPECT_EQ(state, (std::vector<std::string>{"SetZFunc", "SetVertexAlpha", "SetTransMode", "SetAlphaTest",
                                             "SetSpecular", "SetBlend", "SetZWrite", "SetTexAddress", "SetTexture",
                                             "SetGouraud"}));
  EXPECT_EQ(at[5].intArg(0), ZXblendOne);
  EXPECT_EQ(at[5].intArg(1), ZXblendZero);
  EXPECT_EQ(at[3].intArg(1), -1) << "alpha test off";
}

TEST_F(ScenePass, OverlaysAreDrawnAfterTheCameraPassesInFrontOfTheScene) {
  addCamera(0, 0, -20);
  addCube(kCube, 0, 0, 0);
  addWhiteLight(0, 0, 100);  // the overlay pass keeps the camera's lights: this one reaches the overlay
  base_nocam* overlay = static_cast<base_nocam*>(ZS_obj_create(base_nocam_class()));
  base_nocam_init(overlay);
  overlay->model = kRedCube;
  overlay->position[2] = 100;
  overlay->scale[0] = overlay->scale[1] = overlay->scale[2] = 10;
  ZXrenderFrame();

  const auto d = draws();
  ASSERT_EQ(d.size(), 2u) << "the overlay once, in the pass without a camera";
  const auto flush = std::find_if(recording->calls.begin(), recording->calls.end(),
                                  [](const RecordedCall& c) { return c.name == "Flush"; });
  EXPECT_LT(d[0], &*flush);
  EXPECT_GT(d[1], &*flush);
  EXPECT_EQ(d[1]->vertices[0].diffuse, 0xFFFF0000u);
  for (const ZXrenderVertex& v : d[1]->vertices) {
    EXPECT_GE(v.z, 0.0f);
    EXPECT_LE(v.z, 0.1f) << "overlay depths lie in front of the scene";
  }
  // The overlay view over the whole screen keeps the aspect: a square stays square.
  const Box b = screenBox(*d[1]);
  EXPECT_NEAR(b.centreX(), 320, 1e-3f);
  EXPECT_NEAR(b.centreY(), 240, 1e-3f);
  EXPECT_NEAR(b.x1 - b.x0, (b.y1 - b.y0) * 1.0f, 1e-3f);
  EXPECT_NEAR(b.x1 - b.x0, 2 * 5.0f / 95.0f * 320.0f, 1e-3f);
}

TEST_F(ScenePass, ViewportsOfThreeCamerasAndNoneWhileHeld) {
  for (int i = 0; i < 3; ++i) addCamera(0, 0, -20);
  camera* off = addCamera(0, 0, -20);
  off->halfWidth = -1;  // switched off
  addCube(kCube, 0, 0, 0);
  ZXrenderFrame();
  const auto d = draws();
  ASSERT_EQ(d.size(), 3u);
  const f32 centres[3][2] = {{160, 120}, {480, 120}, {160, 360}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(screenBox(*d[i]).centreX(), centres[i][0], 1e-3f);
    EXPECT_NEAR(screenBox(*d[i]).centreY(), centres[i][1], 1e-3f);
  }

  recording->calls.clear();
  ZXshell.physicsHold1 = 1;
  ZXrenderFrame();
  ZXshell.physicsHold1 = 0;
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(recording->count("Flush"), 1) << "the overlay pass alone";
}

TEST_F(ScenePass, DriversWithoutHardwareDrawTheCompanionModel) {
  ASSERT_EQ(ZXrenderGetCaps()->hardware, 0);
  addCamera(0, 0, -20);
  addWhiteLight(0, 0, 0);
  addCube(kCompanioned, 0, 0, 0);
  ZXrenderFrame();
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0]->vertices[0].diffuse, 0xFFFF0000u);
}

TEST_F(ScenePass, NothingIsDrawnWithoutAWorld) {
  ZS_obj_delete(ZS_obj_by_index(1));
  addCamera(0, 0, -20);
  ZXrenderFrame();
  EXPECT_EQ(recording->count("BeginFrame"), 0);
}

TEST_F(ScenePass, LightsReachingAnObject) {
  addCamera(0, 0, -20);
  std::vector<light*> lights;
  for (int i = 0; i < 11; ++i) {
    light* l = static_cast<light*>(ZS_obj_create(light_class()));
    light_init(l);
    l->position[0] = i == 0 ? 21.0f : i == 1 ? 19.0f : 0.5f * static_cast<f32>(i);
    lights.push_back(l);
  }
  // A light on a parent, turned: its lit direction follows the parent.
  base* carrier = addCube(0, 0, 0, 50);
  carrier->angle[1] = 90;
  light* carried = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(carried);
  ZS_objref_assign(&carried->parent, carrier);
  carried->position[2] = 1;
  ZXrenderFrame();

  ASSERT_EQ(ZXsceneLightList.count, 12);
  EXPECT_EQ(ZXsceneLightList.lights[0], &lights[0]->data);
  EXPECT_NEAR(carried->data.position[0], 1, 1e-5f);
  EXPECT_NEAR(carried->data.position[2], 50, 1e-5f);
  EXPECT_NEAR(carried->data.direction[0], 1, 1e-3f);
  EXPECT_NEAR(carried->data.direction[2], 0, 1e-3f);

  light_data* taken[ZXmeshLightMax];
  const f32 origin[3] = {0, 0, 0};
  ASSERT_EQ(ZXsceneLightsReaching(origin, taken), 8) << "ten in reach: the first eight";
  EXPECT_EQ(taken[0], &lights[1]->data) << "19 units reach it, 21 do not";
  EXPECT_EQ(taken[7], &lights[8]->data);
}

// An overlay of run level 8 that counts its steps and the times it got.
struct stepped_overlay : base_nocam {
  i32 steps;
  u32 lastMs;
};
void steppedMain(stepped_overlay* self) {
  ++self->steps;
  self->lastMs = self->lastRunMs;
}
const ZS_class& steppedClass() {
  static const ZS_class cls("stepped_overlay", sizeof(stepped_overlay), ZS_runLevelMax, &base_nocam_class(),
                            {{ZS_slotMain, ZS_fn<steppedMain>()}});
  return cls;
}

// One that removes itself when stepped.
const ZS_class& vanishingClass() {
  static const ZS_class cls("vanishing_overlay", sizeof(base_nocam), ZS_runLevelMax, &base_nocam_class(),
                            {{ZS_slotMain, ZS_fn<ZS_state_remove_run>()}});
  return cls;
}

TEST_F(ScenePass, OverlaysOfLevelEightAreSteppedOncePerFrame) {
  addCamera(0, 0, -20);
  ZS_obj_create(vanishingClass());
  stepped_overlay* o = static_cast<stepped_overlay*>(ZS_obj_create(steppedClass()));
  o->model = kCube;
  ZXrenderFrame();
  EXPECT_EQ(o->steps, 1) << "also behind an overlay that removed itself";
  EXPECT_EQ(ZS_obj_count(), 4);
  EXPECT_EQ(o->lastMs, ZXtimeMs() - ZXgameTimeBase);
  EXPECT_TRUE(draws().empty()) << "it draws itself";
  ZXshell.active = 0;
  o->lastRunMs = 5;
  ZXrenderFrame();
  EXPECT_EQ(o->steps, 2);
  EXPECT_EQ(o->lastRunMs, 5u) << "stepped with -1 while inactive";
}

// Objects of run level 8 that delete g_victim when they are stepped: one
// drawn in camera passes, one in the overlay pass.
ZS_object* g_victim = nullptr;
void deleteVictim(ZS_object*) {
  if (g_victim) ZS_obj_delete(std::exchange(g_victim, nullptr));
}
const ZS_class& deletingBaseClass() {
  static const ZS_class cls("deleting_base", sizeof(base), ZS_runLevelMax, &base_class(),
                            {{ZS_slotMain, ZS_fn<deleteVictim>()}});
  return cls;
}
const ZS_class& deletingOverlayClass() {
  static const ZS_class cls("deleting_overlay", sizeof(base_nocam), ZS_runLevelMax, &base_nocam_class(),
                            {{ZS_slotMain, ZS_fn<deleteVictim>()}});
  return cls;
}

// Run under AddressSanitizer: nothing of a deleted object is read again.
TEST_F(ScenePass, ObjectsDeletedByAStepLeaveTheFramesLists) {
  // An object of the first camera's pass deletes the second camera.
  addCamera(0, 0, -20);
  g_victim = addCamera(0, 0, -20);
  addWhiteLight(0, 0, -10);
  addCube(kCube, 0, 0, 0);
  ZS_obj_create(deletingBaseClass());
  ZXrenderFrame();
  EXPECT_EQ(g_victim, nullptr);
  EXPECT_EQ(draws().size(), 1u) << "the cube, in the first camera's pass only";

  // A stepped overlay deletes the light that the next overlay is lit by.
  recording->calls.clear();
  g_victim = addWhiteLight(0, 0, -10);
  ZS_obj_create(deletingOverlayClass());
  base_nocam* overlay = static_cast<base_nocam*>(ZS_obj_create(base_nocam_class()));
  base_nocam_init(overlay);
  overlay->model = kCube;
  overlay->position[2] = 100;
  ZXrenderFrame();
  EXPECT_EQ(g_victim, nullptr);
  EXPECT_EQ(draws().size(), 2u) << "the cube and the overlay";
}

}  // namespace

namespace {

// A stepped overlay that deletes the objects listed in g_doomed.
std::vector<ZS_object*> g_doomed;
void deleteDoomed(ZS_object*) {
  for (ZS_object* o : std::exchange(g_doomed, {})) ZS_obj_delete(o);
}
const ZS_class& doomingOverlayClass() {
  static const ZS_class cls("dooming_overlay", sizeof(base_nocam), ZS_runLevelMax, &base_nocam_class(),
                            {{ZS_slotMain, ZS_fn<deleteDoomed>()}});
  return cls;
}

TEST_F(ScenePass, TheObjectAfterOneThatDeletedObjectsInFrontOfItIsStepped) {
  struct Case {
    const char* what;
    int inFront;  // objects in front of the deleting one that it deletes
    bool itself;
  };
  const Case cases[] = {{"one in front", 1, false}, {"two in front", 2, false}, {"three in front", 3, false},
                        {"two in front and itself", 2, true}};
  for (const Case& c : cases) {
    ZS_obj_delete_all();
    ZS_obj_create(initexit_class());
    ZS_obj_create(world_class());
    addCamera(0, 0, -20);
    std::vector<ZS_object*> doomed;
    for (int k = 0; k < c.inFront; ++k) doomed.push_back(ZS_obj_create(steppedClass()));
    ZS_object* deleting = ZS_obj_create(doomingOverlayClass());
    if (c.itself) doomed.push_back(deleting);
    stepped_overlay* after = static_cast<stepped_overlay*>(ZS_obj_create(steppedClass()));
    stepped_overlay* last = static_cast<stepped_overlay*>(ZS_obj_create(steppedClass()));
    g_doomed = doomed;
    ZXrenderFrame();
    EXPECT_TRUE(g_doomed.empty()) << c.what;
    EXPECT_EQ(after->steps, 1) << c.what;
    EXPECT_EQ(last->steps, 1) << c.what;
  }
}

}  // namespace
