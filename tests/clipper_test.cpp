// The polygon clipper: triangles crossing each view plane and the near and
// far planes, with the vertex counts and the interpolated attributes.

#include <gtest/gtest.h>

#include <array>

#include "graphics/clipper.h"
#include "graphics/xform_context.h"

namespace {

class Clipper : public ::testing::Test {
 protected:
  void SetUp() override { ZXprojection = {1.0f, 100.0f}; }
  void TearDown() override { ZXprojection = {20.0f, 2000.0f}; }

  // A triangle with u = 1 and full red and specular at its first vertex, 0 at the others.
  ZXpolygon triangle(std::array<f32, 3> a, std::array<f32, 3> b, std::array<f32, 3> c) {
    const std::array<f32, 3>* points[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
      ZXclipVertex& v = corners[i];
      v = {};
      v.x = (*points[i])[0];
      v.y = (*points[i])[1];
      v.z = (*points[i])[2];
      v.u = i == 0 ? 1.0f : 0.0f;
      v.v = 0.25f;
      v.colour[2] = v.specular[3] = i == 0 ? 1.0f : 0.0f;
      v.outcode = ZXoutProjected;
    }
    ZXpolygon p;
    p.count = 3;
    for (int i = 0; i < 3; ++i) p.vertices[i] = &corners[i];
    return p;
  }

  ZXclipVertex corners[3];
};

bool isCorner(const ZXclipVertex* v, const ZXclipVertex* corners) { return v >= corners && v < corners + 3; }

struct PlaneCase {
  const char* name;
  u32 plane;
  std::array<f32, 3> outside, in1, in2;  // outside vertex first; every cut lies halfway along its edge
  // The coordinate the cut vertices have exactly: axis and value (as a function of z for the sides).
  int axis;
  f32 sign;
};

TEST_F(Clipper, TriangleCrossingEachPlaneBecomesAQuadWithInterpolatedAttributes) {
  const PlaneCase cases[] = {
      {"x beyond +1", ZXoutRight, {20, 0, 10}, {0, -2, 10}, {0, 2, 10}, 0, 1},
      {"x beyond -1", ZXoutLeft, {-20, 0, 10}, {0, -2, 10}, {0, 2, 10}, 0, -1},
      {"y beyond +1", ZXoutBelow, {0, 20, 10}, {-2, 0, 10}, {2, 0, 10}, 1, 1},
      {"y beyond -1", ZXoutAbove, {0, -20, 10}, {-2, 0, 10}, {2, 0, 10}, 1, -1},
      {"nearer than near", ZXoutNear, {0, 0, -9}, {-1, 0, 11}, {1, 0, 11}, 2, 0},
      {"farther than far", ZXoutFar, {0, 0, 190}, {-1, 0, 10}, {1, 0, 10}, 2, 0},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZXpolygon p = triangle(c.outside, c.in1, c.in2);
    const ZXpolygon* out = ZXclipPolygon(&p, ZXclipUv | ZXclipColour | ZXclipSpecular);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out, &p);
    EXPECT_EQ(corners[0].outcode & (c.plane | ZXoutProjected), c.plane) << "outcodes computed, the projected bit dropped";
    ASSERT_EQ(out->count, 4);
    int cuts = 0;
    for (int i = 0; i < out->count; ++i) {
      const ZXclipVertex* v = out->vertices[i];
      EXPECT_NE(v, &corners[0]) << "the outside vertex is gone";
      if (isCorner(v, corners)) continue;
      ++cuts;
      const f32 coordinate[3] = {v->x, v->y, v->z};
      const f32 want = c.plane == ZXoutNear ? 1.0f : c.plane == ZXoutFar ? 100.0f : c.sign * v->z;
      EXPECT_EQ(coordinate[c.axis], want) << "snapped exactly onto the plane";
      EXPECT_EQ(v->outcode, 0u);
      EXPECT_FLOAT_EQ(v->u, 0.5f);
      EXPECT_FLOAT_EQ(v->v, 0.25f);
      EXPECT_FLOAT_EQ(v->colour[2], 0.5f);
      EXPECT_FLOAT_EQ(v->specular[3], 0.5f);
    }
    EXPECT_EQ(cuts, 2);
  }
}

TEST_F(Clipper, WhatIsInsideOutsideOrOnlyPartlyInterpolated) {
  ZXpolygon inside = triangle({0, 0, 10}, {1, 0, 10}, {0, 1, 10});
  EXPECT_EQ(ZXclipPolygon(&inside, 0), &inside) << "nothing to cut: the polygon itself";

  ZXpolygon far = triangle({0, 0, 101}, {1, 0, 150}, {0, 1, 200});
  EXPECT_EQ(ZXclipPolygon(&far, 0), nullptr);

  // Two vertices in front of the near plane: a triangle of one corner and two cuts at z = near.
  ZXpolygon two = triangle({0, 0, 0.5f}, {0.2f, 0, 0}, {0, 0, 3});
  const ZXpolygon* out = ZXclipPolygon(&two, ZXclipUv);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->count, 3);
  for (int i = 0; i < 3; ++i)
    if (!isCorner(out->vertices[i], corners)) {
      EXPECT_EQ(out->vertices[i]->z, 1.0f);
      EXPECT_EQ(out->vertices[i]->colour[2], 0.0f) << "colour not interpolated: the edge start's";
    }

  // Outcodes given as valid are taken as they are: the projected bit alone is no cut.
  ZXpolygon given = triangle({0, 0, -50}, {1, 0, 10}, {0, 1, 10});
  for (ZXclipVertex& v : corners) v.outcode = ZXoutProjected;
  EXPECT_EQ(ZXclipPolygon(&given, ZXclipCodesValid), &given);
}

TEST_F(Clipper, OutsideTwoPlanesWithoutACommonBitCanVanish) {
  // Every vertex is outside the right or the upper plane, none outside both
  // alone: cut at x = z, what remains lies wholly above y = -z.
  ZXpolygon corner = triangle({14, -9, 10}, {9, -12, 10}, {14, -12, 10});
  EXPECT_EQ(ZXclipPolygon(&corner, 0), nullptr);
  // Moved down a little, a small triangle stays in the corner of the view.
  ZXpolygon kept = triangle({14, -5, 10}, {5, -12, 10}, {14, -12, 10});
  const ZXpolygon* out = ZXclipPolygon(&kept, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_GE(out->count, 3);
  for (int i = 0; i < out->count; ++i) {
    EXPECT_LE(out->vertices[i]->x, out->vertices[i]->z + 1e-5f);
    EXPECT_GE(out->vertices[i]->y, -out->vertices[i]->z - 1e-5f);
  }
}

}  // namespace
