// Per-vertex lighting: each kind of light against values worked out by hand,
// the choice of lights per object, two-sided materials and highlights.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/script/classes/light.h"
#include "graphics/lights/light_entries.h"
#include "graphics/objects/object_lights.h"

namespace {

// The object at the world's origin, unturned, seen from -z.
ZXlightSpace identitySpace() {
  ZXlightSpace s = {};
  for (int r = 0; r < 3; ++r) s.object[5 * r] = s.objectInverse[5 * r] = 1.0f;
  s.viewer[2] = -1.0f;
  return s;
}

// emissive 0.1, ambient 0.5, diffuse 0.8, specular 1.0 (per channel), opacity 1, power 2
const f32 kMaterial[14] = {0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f, 0.8f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f};

light_data makeLight(i32 kind) {
  light_data l = {};
  l.kind = kind;
  l.colour1[0] = 0.2f, l.colour1[1] = 0.4f, l.colour1[2] = 0.6f;
  l.colour2[0] = l.colour2[1] = l.colour2[2] = 0.5f;
  l.colour3[0] = l.colour3[1] = l.colour3[2] = 0.25f;
  l.reach = light_defaultReach;
  return l;
}

struct Lit {
  f32 diffuse[3];
  f32 specular[3];
};

Lit shade(std::vector<const light_data*> lights, const f32* normal, bool twoSided = false,
          const ZXlightSpace& space = identitySpace()) {
  ZXlightsPrepare(lights.data(), static_cast<i32>(lights.size()), space);
  ZXobj3LightMaterial(kMaterial, twoSided);
  Lit out;
  ZXobj3LightVertex(normal, out.diffuse, out.specular);
  return out;
}

void expectRgb(const f32* got, f32 r, f32 g, f32 b, const char* what) {
  EXPECT_NEAR(got[0], r, 1e-5f) << what;
  EXPECT_NEAR(got[1], g, 1e-5f) << what;
  EXPECT_NEAR(got[2], b, 1e-5f) << what;
}

const f32 kFacingMinusZ[3] = {0.0f, 0.0f, -1.0f};

TEST(ObjectLights, AmbientKinds) {
  // Kind 1: emissive + ambient reflectance x colour 1; highlights: specular x colour 3.
  light_data scaled = makeLight(light_kindAmbientScaled);
  Lit a = shade({&scaled}, kFacingMinusZ);
  expectRgb(a.diffuse, 0.1f + 0.5f * 0.2f, 0.1f + 0.5f * 0.4f, 0.1f + 0.5f * 0.6f, "scaled");
  expectRgb(a.specular, 0.25f, 0.25f, 0.25f, "scaled");
  // Kind 2: colour 1 and colour 3 added as they are.
  light_data added = makeLight(light_kindAmbientAdded);
  Lit b = shade({&added}, kFacingMinusZ);
  expectRgb(b.diffuse, 0.3f, 0.5f, 0.7f, "added");
  expectRgb(b.specular, 0.25f, 0.25f, 0.25f, "added");
}

TEST(ObjectLights, DirectionalAddsItsAmbientTwice) {
  light_data sun = makeLight(light_kindDirectional);
  sun.direction[2] = 1.0f;  // shines along +z onto a face looking at -z
  Lit lit = shade({&sun}, kFacingMinusZ);
  // emissive + 2 x ambient product + 1.0 x diffuse product (0.8 x 0.5)
  expectRgb(lit.diffuse, 0.1f + 2 * 0.1f + 0.4f, 0.1f + 2 * 0.2f + 0.4f, 0.1f + 2 * 0.3f + 0.4f, "front");
  expectRgb(lit.specular, 0, 0, 0, "no highlight without bit 30");
  // Turned by 60 degrees from the light, the diffuse part is halved.
  const f32 tilted[3] = {std::sin(1.0471976f), 0.0f, -std::cos(1.0471976f)};
  Lit side = shade({&sun}, tilted);
  EXPECT_NEAR(side.diffuse[0], 0.1f + 0.2f + 0.2f, 1e-5f);
}

TEST(ObjectLights, PointLightIsAttenuatedByDistance) {
  light_data bulb = makeLight(light_kindPoint);
  bulb.position[2] = -2.0f;  // two units in front of the face
  bulb.attenuation[0] = 1.0f, bulb.attenuation[1] = 0.5f, bulb.attenuation[2] = 0.25f;  // 1 + 1 + 1 at d = 2
  Lit lit = shade({&bulb}, kFacingMinusZ);
  const f32 f = 1.0f / 3.0f;
  expectRgb(lit.diffuse, 0.1f + f * (0.1f + 0.4f), 0.1f + f * (0.2f + 0.4f), 0.1f + f * (0.3f + 0.4f), "point");
  ASSERT_EQ(ZXlightEntryCount(), 1u);
  EXPECT_NEAR(ZXlightEntries()[0].attenuation, f, 1e-6f);

  // Distances are measured in world units: an object scaled by 2 sees the
  // light at object-space distance 1 as 2 units away.
  ZXlightSpace scaled = identitySpace();
  for (int r = 0; r < 3; ++r) scaled.object[5 * r] = 2.0f, scaled.objectInverse[5 * r] = 0.5f;
  shade({&bulb}, kFacingMinusZ, false, scaled);
  EXPECT_NEAR(ZXlightEntries()[0].attenuation, f, 1e-6f);

  // Coefficients left at zero (a new light) leave the light unweakened.
  light_data plain = makeLight(light_kindPoint);
  plain.position[2] = -2.0f;
  shade({&plain}, kFacingMinusZ);
  EXPECT_EQ(ZXlightEntries()[0].attenuation, 1.0f);
}

TEST(ObjectLights, PointLightAtItsReachStaysJustBeyondGoes) {
  light_data bulb = makeLight(light_kindPoint);
  bulb.attenuation[0] = 1.0f;
  bulb.position[0] = 20.0f;  // 400 = the default reach
  shade({&bulb}, kFacingMinusZ);
  EXPECT_EQ(ZXlightEntryCount(), 1u);
  bulb.position[0] = 20.01f;
  shade({&bulb}, kFacingMinusZ);
  EXPECT_EQ(ZXlightEntryCount(), 0u);
}

TEST(ObjectLights, SpotLightCone) {
  light_data spot = makeLight(light_kindSpot | light_castsHighlights);
  spot.position[2] = -2.0f;
  spot.direction[2] = 1.0f;
  spot.attenuation[0] = 2.0f;  // factor 0.5
  spot.spotExponent = 2.0f;
  spot.spotCutoff = 0.5f;
  spot.colour3[0] = spot.colour3[1] = spot.colour3[2] = 0.0f;

  // Inside the cone: c = 0.6, f = 0.6^2 x 0.5; d = 0.6.
  const f32 inside[3] = {0.8f, 0.0f, -0.6f};
  Lit a = shade({&spot}, inside);
  const f32 f = 0.36f * 0.5f;
  EXPECT_NEAR(a.diffuse[0], 0.1f + f * 0.1f + 0.6f * f * 0.4f, 1e-5f);
  EXPECT_NEAR(a.diffuse[2], 0.1f + f * 0.3f + 0.6f * f * 0.4f, 1e-5f);

  // Outside (c = 0.4 < 0.5): no ambient, no diffuse part.
  const f32 outside[3] = {std::sqrt(1.0f - 0.16f), 0.0f, -0.4f};
  Lit b = shade({&spot}, outside);
  expectRgb(b.diffuse, 0.1f, 0.1f, 0.1f, "outside the cone");

  // ...but its highlight is still weighted by the unattenuated d = 0.4.
  spot.colour3[0] = spot.colour3[1] = spot.colour3[2] = 1.0f;
  Lit c = shade({&spot}, outside);
  const f32 half[3] = {0.0f, 0.0f, -2.0f};  // toward the viewer (0, 0, -1) plus toward the light (0, 0, -1)
  const f32 h = (half[2] * outside[2]) / 2.0f;
  EXPECT_NEAR(c.specular[0], h * h * 0.4f, 1e-5f);
}

TEST(ObjectLights, HighlightFollowsTheHalfVector) {
  light_data sun = makeLight(light_kindDirectional | light_castsHighlights);
  sun.direction[0] = -0.6f, sun.direction[2] = 0.8f;
  Lit lit = shade({&sun}, kFacingMinusZ);
  // d = 0.8; half vector (0, 0, -1) + (0.6, 0, -0.8) = (0.6, 0, -1.8):
  // cosine 1.8 / sqrt(3.6), to the power 2 = 0.9; times d and 1.0 x 0.25.
  const f32 expected = 0.9f * 0.8f * 0.25f;
  expectRgb(lit.specular, expected, expected, expected, "highlight");
  // Seen from behind the face, there is none.
  ZXlightSpace behind = identitySpace();
  behind.viewer[2] = 1.0f;
  Lit away = shade({&sun}, kFacingMinusZ, false, behind);
  expectRgb(away.specular, 0, 0, 0, "viewer behind");
}

TEST(ObjectLights, TwoSidedMaterialIsLitFromBehind) {
  light_data sun = makeLight(light_kindDirectional);
  sun.direction[2] = 1.0f;
  const f32 facingPlusZ[3] = {0.0f, 0.0f, 1.0f};
  Lit front = shade({&sun}, kFacingMinusZ);
  Lit back = shade({&sun}, facingPlusZ, true);
  expectRgb(back.diffuse, front.diffuse[0], front.diffuse[1], front.diffuse[2], "two-sided");
  Lit oneSided = shade({&sun}, facingPlusZ, false);
  expectRgb(oneSided.diffuse, 0.1f + 2 * 0.1f, 0.1f + 2 * 0.2f, 0.1f + 2 * 0.3f, "ambient products only");
}

TEST(ObjectLights, SwitchedOffLightIsIgnored) {
  light_data off = makeLight(light_kindAmbientAdded);
  off.kind |= static_cast<i32>(0x80000000u);
  Lit lit = shade({&off}, kFacingMinusZ);
  EXPECT_EQ(ZXlightEntryCount(), 0u);
  expectRgb(lit.diffuse, 0.1f, 0.1f, 0.1f, "emissive only");
}

TEST(ObjectLights, KeepsTheThreeStrongestPointLightsAndEveryOther) {
  std::vector<light_data> bulbs;
  const f32 distances[5] = {4.0f, 1.0f, 5.0f, 2.0f, 3.0f};
  for (f32 d : distances) {
    light_data l = makeLight(light_kindPoint);
    l.position[0] = d;
    l.attenuation[1] = 1.0f;  // factor 1 / d
    bulbs.push_back(l);
  }
  light_data sun = makeLight(light_kindDirectional);
  std::vector<const light_data*> list = {&bulbs[0], &bulbs[1], &sun, &bulbs[2], &bulbs[3], &bulbs[4]};
  ZXlightsPrepare(list.data(), static_cast<i32>(list.size()), identitySpace());
  ASSERT_EQ(ZXlightEntryCount(), 4u);
  const ZXlightEntry* e = ZXlightEntries();
  // The entries refer to copies of the lights: told apart by position.
  auto x = [&](int i) { return e[i].light->position[0]; };
  EXPECT_EQ(e[0].light->kind, light_kindDirectional);
  EXPECT_EQ(x(1), 1.0f);
  EXPECT_EQ(x(2), 2.0f);
  EXPECT_EQ(x(3), 3.0f);

  // A count of -1 prepares the same lights again, even after the caller's
  // list is gone, here for an object moved to x = 4.5: distances 0.5, 3.5,
  // 0.5, 2.5, 1.5; equal factors keep list order.
  list.assign(list.size(), nullptr);
  bulbs.clear();
  ZXlightSpace moved = identitySpace();
  moved.objectInverse[3] = -4.5f;
  ZXlightsPrepare(nullptr, -1, moved);
  ASSERT_EQ(ZXlightEntryCount(), 4u);
  EXPECT_EQ(x(1), 4.0f);
  EXPECT_EQ(x(2), 5.0f);
  EXPECT_EQ(x(3), 3.0f);
}

}  // namespace
