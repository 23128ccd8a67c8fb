// The level light as values over frames of 16 ms: the first fade from black,
// the dim light of an open menu and the way back, the colours by world.

#include <gtest/gtest.h>

#include "engine/script/classes/initexit.h"
#include "game/arena/level_light.h"
#include "game/world/world.h"
#include "tests/game_frames.h"

namespace {

// Times below are counted in steps of this length, so it has to equal what one frames.step()
// advances. With another value the measured seconds would no longer fit the rates.
constexpr f32 kFrame = 0.016f;

class LightFader : public ::testing::Test {
 protected:
  // Objects left by an earlier test are deleted first, so they are not stepped along with this
  // one's. The world has to exist before createLevelLight, which stores the new light in it.
  void SetUp() override {
    ZS_obj_delete_all();
    ZS_obj_create(initexit_class());
    w = static_cast<world*>(ZS_obj_create(world_class()));
  }
  void TearDown() override { ZS_obj_delete_all(); }

  void setState(light_fader* l, u32 id) { ZS_state_set_by_id(l, light_fader_lookupState, id); }
  // Frames until the light is idle (at most the seconds).
  f32 secondsUntilIdle(light_fader* l, f32 limit) {
    // A light that is idle already gives 0. One that never settles gives a time at or just past
    // the limit, so the caller's comparison fails instead of the loop running on.
    f32 t = 0;
    while (l->stateId != light_fader_stateIdle && t < limit) {
      frames.step();
      t += kFrame;
    }
    return t;
  }

  world* w = nullptr;
  kftest::GameFrames frames;
};

TEST_F(LightFader, CreatedWithTheColoursOfItsWorldAndKeptByTheWorld) {
  struct Case {
    i32 index;
    f32 ambient[3], diffuse[3], specular[3], c0;
  };
  // Indices 7 and -1 expect the row of 3, so an index without colours of its own still gets a full
  // set.
  const Case cases[] = {
      {0, {0.02f, 0.02f, 0.01f}, {0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f}, 0.08f},
      {1, {0.02f, 0.01f, 0.04f}, {0.05f, 0.1f, 0.0f}, {0.8f, 0.8f, 0.8f}, 0.05f},
      {2, {0.025f, 0.025f, 0.04f}, {0.2f, 0.2f, 0.3f}, {0.8f, 0.8f, 0.8f}, 0.06f},
      {3, {0.04f, 0.02f, 0.02f}, {0.2f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}, 0.06f},
      {7, {0.04f, 0.02f, 0.02f}, {0.2f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}, 0.06f},
      {-1, {0.04f, 0.02f, 0.02f}, {0.2f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}, 0.06f},
  };
  for (const Case& c : cases) {
    light_fader* l = createLevelLight(c.index);
    // The test deletes no light between the passes, so the world's pointer has to follow the
    // newest one.
    EXPECT_EQ(w->levelLight, l);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(l->targetAmbient[k], c.ambient[k]) << c.index;
      EXPECT_FLOAT_EQ(l->targetDiffuse[k], c.diffuse[k]) << c.index;
      EXPECT_FLOAT_EQ(l->targetSpecular[k], c.specular[k]) << c.index;
      EXPECT_FLOAT_EQ(l->data.colour1[k], 0.0f) << "starts black";
      EXPECT_FLOAT_EQ(l->data.colour3[k], 0.0f);
    }
    EXPECT_FLOAT_EQ(l->data.attenuation[0], c.c0);
    EXPECT_FLOAT_EQ(l->data.attenuation[1], 0.0f);
    EXPECT_FLOAT_EQ(l->data.attenuation[2], 0.0f);
    EXPECT_EQ(l->data.kind, light_kindPoint);
    EXPECT_FLOAT_EQ(l->data.reach, 10000.0f);
    EXPECT_FLOAT_EQ(l->angle[0], -60.0f);
    EXPECT_FLOAT_EQ(l->position[0], -10.0f);
    EXPECT_FLOAT_EQ(l->position[1], -10.0f);
    EXPECT_FLOAT_EQ(l->position[2], 20.0f);
    EXPECT_EQ(l->parent, nullptr);
  }
}

TEST_F(LightFader, TheFirstFadeTakesTenSecondsToFullSpecularThenIdlesAtTwo) {
  for (i32 index : {3, 0}) {
    light_fader* l = createLevelLight(index);
    const f32 full = index == 3 ? 1.0f : 0.8f;
    frames.step();  // main: into the ease state
    EXPECT_EQ(l->stateId, light_fader_stateEase);
    EXPECT_FLOAT_EQ(l->easeRate, 0.1f);
    // Diffuse needs at most 0.3 / 0.1 = 3 s, and the extra frame covers rounding. Specular has by
    // then risen to about 0.3 and is still on its way.
    frames.run(3.0f + kFrame);
    EXPECT_FLOAT_EQ(l->data.colour2[0], l->targetDiffuse[0]) << "diffuse arrives first and stays";
    EXPECT_NEAR(l->data.colour3[0], 0.3f, 0.1f * kFrame * 2);
    const f32 t = 3.0f + kFrame + secondsUntilIdle(l, 20.0f);
    EXPECT_NEAR(t, full * 10.0f, 2 * kFrame) << "world " << index;
    EXPECT_FLOAT_EQ(l->data.colour3[2], full);
    // The faster rate is set by the idle state's own frame, not on entering the state, so one more
    // step is needed.
    frames.step();
    EXPECT_FLOAT_EQ(l->easeRate, 2.0f);
    ZS_obj_delete(l);
  }
}

TEST_F(LightFader, AMenuDimsToFortyPercentAndClosingItBringsTheLightBack) {
  light_fader* l = createLevelLight(3);
  frames.step();
  secondsUntilIdle(l, 20.0f);
  // This idle frame raises the rate to 2.0. Without it the way back below would run at 0.1 and
  // need 0.6 / 0.1 = 6 s instead of 0.3.
  frames.step();
  setState(l, light_fader_stateDim);
  // 1.0 down to 0.4 at 2.0 a second.
  EXPECT_NEAR(secondsUntilIdle(l, 5.0f), 0.3f, 2 * kFrame);
  EXPECT_FLOAT_EQ(l->data.colour3[0], 0.4f);
  EXPECT_FLOAT_EQ(l->data.colour2[0], 0.4f * 0.2f);
  EXPECT_FLOAT_EQ(l->data.colour1[1], 0.4f * 0.02f);
  light_fader_restore(l);
  EXPECT_EQ(l->stateId, light_fader_stateEase);
  EXPECT_NEAR(secondsUntilIdle(l, 5.0f), 0.3f, 2 * kFrame);
  EXPECT_FLOAT_EQ(l->data.colour3[0], 1.0f);
}

TEST_F(LightFader, AMenuDuringTheFirstFade) {
  // Opened at 1 s: specular (0.1) rises to 0.4, diffuse (0.1 of 0.2) falls to 0.08.
  light_fader* l = createLevelLight(3);
  frames.step();
  frames.run(1.0f);
  setState(l, light_fader_stateDim);
  frames.step();
  // One frame at 2.0 adds 0.032 and gives about 0.132. At the first fade's 0.1 it would be only
  // about 0.102.
  EXPECT_GT(l->data.colour3[0], 0.12f) << "rises at 2.0 a second";
  EXPECT_LT(l->data.colour2[0], 0.1f) << "falls";
  // Closed before the light went idle: the ease goes on at 0.1 a second.
  setState(l, light_fader_stateEase);
  const f32 before = l->data.colour3[0];
  frames.step();
  EXPECT_NEAR(l->data.colour3[0] - before, 0.1f * kFrame, 1e-5f);
  EXPECT_FLOAT_EQ(l->easeRate, 0.1f);
  // Left to go idle while dimmed, the next ease runs at 2.0.
  setState(l, light_fader_stateDim);
  secondsUntilIdle(l, 5.0f);
  frames.step();  // idle: the rate becomes 2.0
  setState(l, light_fader_stateEase);
  EXPECT_NEAR(secondsUntilIdle(l, 5.0f), 0.3f, 2 * kFrame);
}

TEST_F(LightFader, AValueAtItsTargetFromTheStartWaitsForTheOthers) {
  // World 1 has a diffuse blue of 0, equal to the black start. The light must still wait for
  // specular, 0.8 / 0.1 = 8 s.
  light_fader* l = createLevelLight(1);
  frames.step();
  frames.step();
  EXPECT_FLOAT_EQ(l->data.colour2[2], 0.0f);
  EXPECT_EQ(l->stateId, light_fader_stateEase);
  EXPECT_NEAR(secondsUntilIdle(l, 20.0f), 8.0f, 2 * kFrame);
}

}  // namespace
