// Matrices, vectors, the transform context's derived matrices and the fast
// lookup tables, against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/script/classes/base.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/objrefs.h"
#include "graphics/fast_math.h"
#include "graphics/matrix.h"
#include "graphics/palette_convert.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"

namespace {

// Checks matrix operations, the blocks a transform context derives from them, the lookup tables,
// the palette conversion and the scene objects' transforms on inputs small enough to work out by
// hand. Matrices are stored by rows with the translation in words 3, 7 and 11, and points are
// multiplied from the right. Matrix cases start from identity(), build a transform and compare a
// transformed point or whole blocks. The context cases attach a view first, then call ensure and
// read the blocks it filled.
constexpr f32 halfPi = std::numbers::pi_v<f32> / 2;

// Compares just as many words as are listed, so one helper serves points, vectors and full
// matrices; actual must hold at least that many.
void expectMatrix(const f32* actual, std::initializer_list<f32> expected, f32 tolerance = 1e-5f) {
  int i = 0;
  for (f32 e : expected) {
    EXPECT_NEAR(actual[i], e, tolerance) << "word " << i;
    ++i;
  }
}

// p needs exactly three values: fewer would leave part of the input unset, more would run past it.
void expectPoint(const CMatrix& m, std::initializer_list<f32> p, std::initializer_list<f32> expected) {
  f32 in[3], out[3];
  std::copy(p.begin(), p.end(), in);
  ZXmatTransformPoint(&m, out, in);
  expectMatrix(out, expected);
}

CMatrix identity() {
  CMatrix m;
  m.setIdentity();
  return m;
}

TEST(Matrices, ElementaryOperations) {
  CMatrix m = identity();
  const f32 v[3] = {1, 2, 3};
  ZXmatTranslate(&m, v);
  expectPoint(m, {0, 0, 0}, {1, 2, 3});

  m = identity();
  // A quarter turn takes x to y about z, y to z about x, and z to x about y; these three cases fix
  // the sign of each rotation.
  ZXmatRotZ(&m, halfPi);
  expectPoint(m, {1, 0, 0}, {0, 1, 0});
  m = identity();
  ZXmatRotX(&m, halfPi);
  expectPoint(m, {0, 1, 0}, {0, 0, 1});
  m = identity();
  ZXmatRotY(&m, halfPi);
  expectPoint(m, {0, 0, 1}, {1, 0, 0});
  ZXmatRotAxis(&m, halfPi);  // the same rotation, set instead of added
  expectPoint(m, {0, 0, 1}, {1, 0, 0});

  // Added transforms act first: T(1, 2, 3) * Rz(90) takes (1, 0, 0) to (1, 3, 3).
  m = identity();
  ZXmatTranslateBy(&m, v);
  ZXmatRotZ(&m, halfPi);
  expectPoint(m, {1, 0, 0}, {1, 3, 3});

  // m still holds T * Rz here. ZXmatScale replaces it: added to it instead, the scale would take
  // (1, 1, 1) to (-1, 3, 6).
  ZXmatScale(&m, v);
  expectPoint(m, {1, 1, 1}, {1, 2, 3});

  // m := other * m and m := m * other.
  CMatrix a = identity(), b = identity();
  ZXmatTranslate(&a, v);
  ZXmatScale(&b, v);
  CMatrix ab = a, ba = a;
  ZXmatMul(&ab, &b);      // T * S: scaled, then moved
  ZXmatMulInto(&ba, &b);  // S * T: moved, then scaled
  expectPoint(ab, {1, 1, 1}, {2, 4, 6});
  expectPoint(ba, {1, 1, 1}, {2, 6, 12});

  ZXmatSet(&m, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1);
  expectMatrix(m.m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1});

  f32 w[3];
  ZXvecSet(w, 3, 4, 12);
  // 9 + 16 + 144 = 169. Below, (3, 4, 12) - (1, 2, 3) = (2, 2, 9), doubled to (4, 4, 18).
  EXPECT_EQ(ZXvecLenSq(w), 169.0f);
  ZXvecSubInPlace(w, v);
  ZXvecScale(w, 2);
  expectMatrix(w, {4, 4, 18});
}

// The valid flags say which derived blocks still belong to the matrix. After ZXmatSet or ZXmatMul
// the caller has to clear them, or ensure would keep blocks made from the old matrix.
TEST(Matrices, OperationsThatChangeTheMatrixClearTheValidFlags) {
  CMatrix m = identity();
  m.valid = ZXmatComposed | ZXmatObjectInverse;
  const f32 v[3] = {1, 1, 1};
  ZXmatSet(&m, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  ZXmatMul(&m, &m);
  EXPECT_EQ(m.valid, ZXmatComposed | ZXmatObjectInverse) << "set and multiply leave the flags to their callers";
  ZXmatTranslateBy(&m, v);
  EXPECT_EQ(m.valid, 0u);
  m.valid = ZXmatComposed;
  ZXmatRotY(&m, 1.0f);
  EXPECT_EQ(m.valid, 0u);
  CMatrix copy;
  // Set beforehand, so that the zero below shows assign does not leave the target's old flags
  // standing.
  copy.valid = ZXmatComposed;
  copy.assign(m);
  EXPECT_EQ(copy.valid, 0u);
}

// A view record with V = T(0, 0, 10) * diag(2, 1, 1), aspect 1.5, depth offset 0.25.
ZXviewRecord testView() {
  ZXviewRecord v{};
  const f32 matrix[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1};
  std::copy(std::begin(matrix), std::end(matrix), v.matrix);
  v.aspect = 1.5f;
  v.depthOffset = 0.25f;
  return v;
}

TEST(TransformContext, DerivedMatricesByHand) {
  const ZXviewRecord view = testView();
  CMatrix m = identity();
  // The matrix holds a pointer to the view, so the view has to outlive every ensure that reads it.
  m.view = &view;
  const f32 move[3] = {1, 2, 3};
  ZXmatTranslateBy(&m, move);
  ZXmatRotZ(&m, halfPi);  // O = T(1, 2, 3) * Rz(90)

  m.ensure(ZXmatScaledInverse);
  EXPECT_EQ(m.valid, ZXmatScaledInverse | ZXmatScaled | ZXmatComposed) << "S^-1 needs S, S needs Q";
  // Q = V * O: rows (0, -2, 0, 2), (1, 0, 0, 2), (0, 0, 1, 13).
  expectMatrix(m.composed, {0, -2, 0, 2, 1, 0, 0, 2, 0, 0, 1, 13, 0, 0, 0, 1});
  // S: Q's second row times 1.5, the depth offset added to its depth.
  expectMatrix(m.scaled, {0, -2, 0, 2, 1.5f, 0, 0, 3, 0, 0, 1, 13.25f, 0, 0, 0, 1});
  // S^-1 takes S's image of a point back to it.
  f32 p[3] = {0.5f, -1, 4}, sp[3], back[3];
  CMatrix s, sInv;
  std::copy(std::begin(m.scaled), std::end(m.scaled), s.m);
  std::copy(std::begin(m.scaledInverse), std::end(m.scaledInverse), sInv.m);
  // By hand: S takes (0.5, -1, 4) to (4, 3.75, 17.25), and the inverse's first row gives 2/3 *
  // 3.75 - 2 = 0.5 again.
  ZXmatTransformPoint(&s, sp, p);
  ZXmatTransformPoint(&sInv, back, sp);
  expectMatrix(back, {0.5f, -1, 4});
  expectMatrix(m.scaledInverse, {0, 2.0f / 3, 0, -2, -0.5f, 0, 0, 1, 0, 0, 1, -13.25f, 0, 0, 0, 1});

  m.ensure(ZXmatComposedInverse | ZXmatObjectInverse);
  // Flags add up over calls: the three blocks from the first ensure stay valid beside the two new
  // ones.
  EXPECT_EQ(m.valid, ZXmatScaledInverse | ZXmatScaled | ZXmatComposed | ZXmatComposedInverse | ZXmatObjectInverse);
  // Q^-1's translation column is the eye in object space: O^-1 of V^-1's origin (0, 0, -10).
  expectMatrix(m.composedInverse, {0, 1, 0, -2, -0.5f, 0, 0, 1, 0, 0, 1, -13, 0, 0, 0, 1});
  expectMatrix(m.objectInverse, {0, 1, 0, -2, -1, 0, 0, 1, 0, 0, 1, -3, 0, 0, 0, 1});
}

TEST(TransformContext, EnsureComputesOnlyWhatIsMissingAndAssignmentStartsAfresh) {
  const ZXviewRecord view = testView();
  CMatrix m = identity();
  m.view = &view;
  m.ensure(ZXmatComposedInverse);
  // The composed inverse pulls in the composed matrix it is made from, but not the scaled one.
  EXPECT_EQ(m.valid, ZXmatComposedInverse | ZXmatComposed);
  m.composed[3] = 99;  // valid blocks are not made again
  m.ensure(ZXmatComposed);
  EXPECT_EQ(m.composed[3], 99);

  CMatrix other = identity();
  other.m[3] = 5;
  m.assign(other);  // no view record: drawn as if the view were the identity
  m.ensure(ZXmatComposed);
  // With the old view still attached, its x scale of 2 would give 10; a surviving flag would leave
  // the 99.
  EXPECT_EQ(m.composed[3], 5);
}

// A matrix scaled to nothing has no inverse, so the inverses fall back to the identity. The
// composed matrix is still the true product: its linear part is zero and only the view's move of
// 10 in depth remains.
TEST(TransformContext, ZeroScaleGivesIdentityInverses) {
  const ZXviewRecord view = testView();
  CMatrix m = identity();
  m.view = &view;
  const f32 flat[3] = {0, 0, 0};
  ZXmatScaleBy(&m, flat);
  m.ensure(ZXmatAllForObjects | ZXmatScaledInverse);
  expectMatrix(m.objectInverse, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  expectMatrix(m.composedInverse, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  expectMatrix(m.scaledInverse, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  expectMatrix(m.composed, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 1});
}

TEST(TransformContext, ViewPrepareAndProjection) {
  ZXviewRecord view = testView();
  // A word off the diagonal shows that the aspect multiplies the whole second row: 3 * 1.5 = 4.5
  // and 1 * 1.5 = 1.5. The depth becomes 10 + 0.25.
  view.matrix[4] = 3;
  view.nearZ = 0.5f;
  view.farZ = 40;
  ZXviewPrepare(&view);
  expectMatrix(view.prepared, {2, 0, 0, 0, 4.5f, 1.5f, 0, 0, 0, 0, 1, 10.25f, 0, 0, 0, 1});
  ZXsetProjection(&view);
  EXPECT_EQ(ZXprojection.nearZ, 0.5f);
  EXPECT_EQ(ZXprojection.farZ, 40.0f);
}

TEST(FastMath, BucketCentresAndErrorBound) {
  // The table answers for the centre of the bucket that 2.0 falls into, not for 2.0 itself: 1 /
  // 2.000977 = 0.499756 instead of 0.5.
  EXPECT_NEAR(ZXfastRecip(2.0f), 0.499756f, 1e-6f);
  EXPECT_NEAR(ZXfastSqrt(2.0f), 1.414904f, 1e-6f);
  EXPECT_NEAR(ZXfastRsqrt(4.0f), 0.499756f, 1e-6f);
  EXPECT_EQ(ZXfastRsqrtTable[ZXfastTableSize], ZXfastRsqrtTable[0]);
  // Steps of 1.37 percent land on varied places within the buckets across 13 decades. Products and
  // quotients near 1 make the bound a relative error, the same for small and large x.
  for (f32 x = 1e-6f; x < 1e7f; x *= 1.0137f) {
    ASSERT_NEAR(ZXfastRecip(x) * x, 1.0f, 5e-4f) << x;
    ASSERT_NEAR(ZXfastSqrt(x) / std::sqrt(x), 1.0f, 5e-4f) << x;
    ASSERT_NEAR(ZXfastRsqrt(x) * std::sqrt(x), 1.0f, 5e-4f) << x;
  }
}

TEST(PaletteConversion, IndicesIntoTheTextureFormat) {
  u8 palette[768];
  for (int k = 0; k < 256; ++k) {
    palette[3 * k] = static_cast<u8>(k);
    // Red rises and green falls with the index, so swapped channels or a wrong index change the
    // result.
    palette[3 * k + 1] = static_cast<u8>(255 - k);
    palette[3 * k + 2] = 0x80;
  }
  ZXconvertedPalette rgb565;
  rgb565.setChannel(ZXchannelRed, 0xF800);
  rgb565.setChannel(ZXchannelGreen, 0x07E0);
  rgb565.setChannel(ZXchannelBlue, 0x001F);
  rgb565.setChannel(ZXchannelAlpha, 0);
  // A leftover value, so that the zero below proves the entry was written. Converted like the
  // others, the triple (0, 255, 128) would give 0x07F0.
  rgb565.pixels[0] = 0x1234;
  ZXpixfmtConvertPalette(&rgb565, palette);
  EXPECT_EQ(rgb565.pixels[0], 0u) << "index 0 is transparent, its triple not read";
  EXPECT_EQ(rgb565.pixels[1], (0u << 11) | ((254u >> 2) << 5) | (0x80u >> 3));
  EXPECT_EQ(rgb565.pixels[255], (31u << 11) | (0u << 5) | 16u);
  ZXconvertedPalette argb4444;
  argb4444.setChannel(ZXchannelAlpha, 0xF000);
  argb4444.setChannel(ZXchannelRed, 0x0F00);
  argb4444.setChannel(ZXchannelGreen, 0x00F0);
  argb4444.setChannel(ZXchannelBlue, 0x000F);
  ZXpixfmtConvertPalette(&argb4444, palette);
  // The triple (16, 239, 128) keeps its top four bits per channel: 1, E and 8, below an alpha of
  // F.
  EXPECT_EQ(argb4444.pixels[16], 0xF1E8u) << "full alpha";
}

// Objects made by a test are released together in TearDown, so the tests keep plain pointers and
// delete nothing themselves.
class SceneObjects : public ::testing::Test {
 protected:
  void TearDown() override { ZS_obj_delete_all(); }
  base* makeBase(f32 x, f32 y, f32 z) {
    base* b = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 p[3] = {x, y, z};
    base_init(b, 0, p, 0);
    return b;
  }
};

TEST_F(SceneObjects, ChildOfATurnedParent) {
  base* parent = makeBase(5, 0, 0);
  parent->angle[1] = 90;
  base* child = makeBase(1, 0, 0);
  ZS_objref_assign(&child->parent, parent);
  CMatrix m = identity();
  ZXmatApplyBase(&m, child);
  // The child's own place (1, 0, 0) is turned by the parent to (0, 0, -1), then moved by the
  // parent's (5, 0, 0).
  expectPoint(m, {0, 0, 0}, {5, 0, -1});

  // Scaled, turned about z, x, y, then moved: (1, 0, 0) scaled 2, turned 90 about z.
  base* alone = makeBase(0, 0, 0);
  alone->scale = 2;
  alone->angle[2] = 90;
  m = identity();
  ZXmatApplyBase(&m, alone);
  expectPoint(m, {1, 0, 0}, {0, 2, 0});
}

TEST_F(SceneObjects, OverlayScalesPerAxisAndCurrentTransformIsCopied) {
  base_nocam* o = static_cast<base_nocam*>(ZS_obj_create(base_nocam_class()));
  base_nocam_init(o);
  o->position[0] = 10;
  o->scale[1] = 3;
  CMatrix m = identity();
  ZXmatApplyNocam(&m, o);
  // Only y is scaled, 1 * 3, and only x is moved, 1 + 10; the rest shows the values that
  // base_nocam_init leaves.
  expectPoint(m, {1, 1, 1}, {11, 3, 1});

  ZXviewRecord view{};
  ZXcurrentTransform.assign(m);
  // Attached after assign, which does not keep the target's earlier view.
  ZXcurrentTransform.view = &view;
  CMatrix copy;
  copy.valid = ZXmatComposed;
  ZXgetViewMatrix(&copy);
  EXPECT_EQ(copy.view, &view);
  EXPECT_EQ(copy.valid, 0u);
  expectPoint(copy, {1, 1, 1}, {11, 3, 1});
  ZXcurrentTransform.setIdentity();
}

}  // namespace
