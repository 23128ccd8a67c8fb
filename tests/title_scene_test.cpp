// The title scene and the menu backdrop with fixture models: the phases of
// the scene on keys and on the end of an animation, the camera on the second
// model's path, and the backdrop's opening and loop animations and its light.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/key_queue.h"
#include "engine/script/objects.h"
#include "engine/script/script_math.h"
#include "engine/script/utility.h"
#include "frontend/screens/intro_scene.h"
#include "frontend/widgets/menu_backdrop.h"
#include "graphics/entries/load_hook.h"
#include "graphics/entries/sprite_v1.h"
#include "tests/model_fixtures.h"
#include "tests/support/resource_test_env.h"

namespace {

// The path of the second model: check point 0 at p0, check point 1 at p0 + d.
constexpr f32 p0[3] = {1, 2, 3};
// Uneven on purpose: x and z differ and neither is 0, so the direction lies between the multiples
// of 45 degrees, where the fast angle and atan2 agree.
constexpr f32 d[3] = {1, 2, 3};

// A check point is a sprite part of the marker kind whose three translations, one per axis, give
// its place.
bitpack::SpritePart checkPoint(u8 id, const f32* at) {
  bitpack::SpritePart p;
  p.uvSetOrKind = ZXmarkerCheckPoint;
  p.frameOrId = id;
  p.ops = {bitpack::opWord(bitpack::opTranslate, bitpack::axisX, at[0]),
           bitpack::opWord(bitpack::opTranslate, bitpack::axisY, at[1]),
           bitpack::opWord(bitpack::opTranslate, bitpack::axisZ, at[2])};
  return p;
}

// A model with the two check points and one animation that plays once.
bitpack::Entry model(u32 id, u32 animation) {
  bitpack::Sprite s;
  s.duration = 2;
  // p0 + d = (2, 4, 6), so the path's direction is again d.
  const f32 p1[3] = {p0[0] + d[0], p0[1] + d[1], p0[2] + d[2]};
  s.pictures.push_back({0.0f, {checkPoint(0, p0), checkPoint(1, p1)}});
  s.pictures.push_back({2.0f, {}});
  // The last value is the repeat flag, 0 here; the backdrop's loop sets it to 1.
  s.sequences = {{animation, 0, 2, 0}};
  return kftest::spriteEntry(id, s);
}

// The reference becomes null when the scene is deleted, which is how the tests see that the scene
// has ended.
ZS_objref g_sceneRef;  // as the world holds the scene

class TitleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    // The hook for sprite entries is registered before the scan below brings in the archive that
    // holds them.
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive a;
    a.entries = {model(intro_scene_titleModel, intro_scene_titleAnimation),
                 model(intro_scene_secondModel, intro_scene_secondAnimation)};
    bitpack::Sprite s;  // the backdrop: an opening and a repeating animation
    s.duration = 2;
    s.pictures.push_back({0.0f, {}});
    // The opening covers time 0 to 1 and the loop 1 to 2 of the same sprite.
    s.sequences = {{menu_backdrop_openingAnimation, 0, 1, 0}, {menu_backdrop_loopAnimation, 1, 2, 1}};
    a.entries.push_back(kftest::spriteEntry(menu_backdrop_model, s));
    dir.writeArchive("models.bit", a);
    ZXbitScan("*.bit");
    // A key left by an earlier test would otherwise end the title phase on its first step.
    ZXkeyClear();
  }
  void TearDown() override {
    // Objects go first, while the resources behind their models are still registered.
    ZS_obj_delete_all();
    ZXbitReset();
  }
  void step(ZS_object* obj) {
    // Every step is 50 ms on one clock that only moves forward and is shared by all objects of a
    // test.
    clockMs += 50;
    ZS_obj_step(obj, clockMs);
  }
  intro_scene* newScene() {
    intro_scene* scene = static_cast<intro_scene*>(ZS_obj_create(intro_scene_class()));
    // Creating the object and running its init are separate here: init is called through its slot,
    // then the scene is put into the global reference.
    ZS_slotAs<ZS_object*(ZS_object*)>(scene, ZS_slotInit)(scene);
    ZS_objref_assign(&g_sceneRef, scene);
    return scene;
  }
  kftest::ArchiveFolder dir;
  i32 clockMs = 10000;
};

TEST_F(TitleScene, KeysEndEachPhase) {
  ZXkeyPush('x', 0);  // typed before the scene: cleared by its init
  intro_scene* scene = newScene();
  base* title = static_cast<base*>(scene->introModel);
  EXPECT_EQ(title->model, intro_scene_titleModel);
  EXPECT_EQ(title->animation, intro_scene_titleAnimation);
  EXPECT_NE(title->flags & holdAtEnd, 0u);
  EXPECT_FLOAT_EQ(title->position[2], -10.0f);
  light* l = static_cast<light*>(scene->introLight);
  EXPECT_FLOAT_EQ(l->angle[1], -90.0f);
  EXPECT_FLOAT_EQ(l->data.reach, 10000.0f);
  EXPECT_FLOAT_EQ(static_cast<camera*>(scene->introCamera)->halfWidth, 1.333f);
  step(scene);
  // Two steps, yet the light has turned for only 0.05 s: the first step passes no time. 0.05 * 90
  // / 4.9 is about 0.92 degrees, so the angle goes from -90 to about -89.08.
  step(scene);
  EXPECT_EQ(scene->stateId, ZS_mainStateId) << "the typed key did not reach the scene";
  EXPECT_FLOAT_EQ(l->angle[1], -90.0f + 0.05f * 90.0f / 4.9f) << "the light turns in the title";

  ZXkeyPush('a', 0);
  // Both keys wait in the queue before a single step, which must take only the first of them.
  // Otherwise the scene would run through both phases at once.
  ZXkeyPush('b', 0);
  step(scene);
  EXPECT_EQ(scene->stateId, intro_scene_stateSecond);
  const base* second = static_cast<const base*>(scene->introModel);
  EXPECT_EQ(second->model, intro_scene_secondModel);
  EXPECT_EQ(second->animation, intro_scene_secondAnimation);
  // The second phase sets the light anew and does not go on from the angle reached in the title.
  EXPECT_FLOAT_EQ(l->angle[0], -60.0f);
  EXPECT_FLOAT_EQ(l->angle[1], 0.0f);

  // One key is consumed by the first phase; the second one ends the scene.
  const i32 count = ZS_obj_count();
  step(scene);
  EXPECT_EQ(g_sceneRef, nullptr);
  EXPECT_EQ(ZS_obj_count(), count - 4) << "model, light, camera and scene";
}

TEST_F(TitleScene, TheEndOfEachAnimationMovesOn) {
  intro_scene* scene = newScene();
  step(scene);
  // The flag is set by hand, so the test does not depend on how long the animation takes.
  static_cast<base*>(scene->introModel)->flags |= animationFinished;
  step(scene);
  EXPECT_EQ(scene->stateId, intro_scene_stateSecond);
  // A step without key or flag must leave the second phase running, which shows that the title's
  // finished flag was not carried over.
  step(scene);
  EXPECT_NE(g_sceneRef, nullptr);
  // The model is read from the scene again, because the flag must land on the one the second phase
  // shows.
  static_cast<base*>(scene->introModel)->flags |= animationFinished;
  step(scene);
  EXPECT_EQ(g_sceneRef, nullptr);
}

TEST_F(TitleScene, TheCameraLooksAlongThePath) {
  intro_scene* scene = newScene();
  ZXkeyPush('a', 0);
  step(scene);
  const camera* cam = static_cast<const camera*>(scene->introCamera);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam->position[i], p0[i], 1e-4f) << "p0 plus the model's position (0)";
  // The fast angle, not atan2: for this direction they differ.
  const f32 heading = -ZS_vector_angle(d[2], d[0]);
  // Guards the test itself: if both angles agreed for this direction, the checks could not tell
  // which one the camera uses.
  ASSERT_GT(std::abs(heading + std::atan2(d[0], d[2])), 1e-3f);
  EXPECT_NEAR(cam->angle[1], heading * ZS_radiansToDegrees, 1e-3f);
  const f32 c = std::cos(heading), s = std::sin(heading);
  // d turned about the y axis by the heading, roughly (0.19, 2, 3.16). Its x is not 0, as it would
  // be with an exact angle, so the pitch has to be taken from the turned vector and not from the
  // length of d in the ground plane. It comes to about 28.5 degrees.
  const f32 turned[3] = {c * d[0] + s * d[2], d[1], -s * d[0] + c * d[2]};
  EXPECT_NEAR(cam->angle[0], ZS_vector_angle(turned[2], turned[1]) * ZS_radiansToDegrees, 1e-3f);
  ASSERT_GT(std::abs(ZS_vector_angle(turned[2], turned[1]) - std::atan2(turned[1], turned[2])), 1e-3f);
}

TEST_F(TitleScene, ABackdropOpensAgainEachTimeItIsMade) {
  // The second round shows that a new backdrop starts with its opening again, although an earlier
  // one had already reached the loop.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    menu_backdrop* b = menu_backdrop_create();
    EXPECT_EQ(b->model, menu_backdrop_model);
    EXPECT_FLOAT_EQ(b->position[2], 1.5f);
    EXPECT_EQ(b->animation, menu_backdrop_openingAnimation);
    step(b);
    EXPECT_EQ(b->animation, menu_backdrop_openingAnimation);
    b->flags |= animationFinished;
    // This step only has to change the state. The loop animation is checked after one more step,
    // when the new state has run.
    step(b);
    EXPECT_EQ(b->stateId, menu_backdrop_stateLoop);
    step(b);
    EXPECT_EQ(b->animation, menu_backdrop_loopAnimation);
    EXPECT_EQ(b->flags & holdAtEnd, 0u) << "the loop repeats";
    light* l = static_cast<light*>(b->backdropLight);
    EXPECT_FLOAT_EQ(l->angle[0], -60.0f);
    // Counted just before the delete, so the difference of 2 is the backdrop and its light alone.
    const i32 count = ZS_obj_count();
    ZS_obj_delete(b);
    EXPECT_EQ(ZS_obj_count(), count - 2) << "its light goes with it";
  }
}

}  // namespace
