/*
 * Builds the row-major transforms that place objects, and keeps track of which derived matrices
 * still match them. The object functions go from the topmost parent down to the object and
 * multiply each translation, rotation and scale onto the right of m. Most operations clear valid
 * after changing m, so the next ensure recomputes what is asked for through the ZXxform functions,
 * in order of dependency. ZXcurrentTransform is shared state, which ZXgetViewMatrix copies without
 * its derived blocks.
 */
#include "graphics/matrix.h"

#include <cmath>
#include <cstring>

#include "engine/script/classes/base.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/classes/particle.h"
#include "graphics/xform_context.h"

// Set up by a lambda because the constructor leaves the contents undefined. It starts without a
// view record, and ZXobj3DrawFrame draws nothing for a context that has none.
CMatrix ZXcurrentTransform = [] {
  CMatrix m;
  m.setIdentity();
  return m;
}();

namespace {

// What each derived block needs computed before it.
u32 completeRequest(u32 flags) {
  // This test has to come first, since it may set a bit that the next one reads: a request of 32
  // becomes 34 and then 35.
  if (flags & ZXmatScaledInverse) flags |= ZXmatScaled;
  if (flags & (ZXmatScaled | ZXmatComposedInverse)) flags |= ZXmatComposed;
  return flags;
}

// m := m * r, where r is a 3 x 3 rotation given row by row (columns 0-2 change).
void multiplyRotation(CMatrix* m, const f32 (&r)[9]) {
  for (int row = 0; row < 4; ++row) {
    f32* a = m->m + 4 * row;
    // The old values are read before any is overwritten, as each new column mixes all three.
    // Column 3 stays, because a rotation applied before m does not move the origin.
    const f32 a0 = a[0], a1 = a[1], a2 = a[2];
    a[0] = a0 * r[0] + a1 * r[3] + a2 * r[6];
    a[1] = a0 * r[1] + a1 * r[4] + a2 * r[7];
    a[2] = a0 * r[2] + a1 * r[5] + a2 * r[8];
  }
  m->valid = 0;
}

bool isBase(const ZS_object* object) { return object && ZS_obj_isa(object, base_class().id()); }

// Translation, rotation about y, x and z (degrees), then a scale per axis.
void placeAndTurn(CMatrix* m, const f32* position, const f32* angle, const f32* scale) {
  // Each call multiplies on the right, so a point is scaled first, then turned about z, x and y,
  // and moved last.
  ZXmatTranslateBy(m, position);
  ZXmatRotY(m, angle[1] * ZXdegreesToRadians);
  ZXmatRotX(m, angle[0] * ZXdegreesToRadians);
  ZXmatRotZ(m, angle[2] * ZXdegreesToRadians);
  ZXmatScaleBy(m, scale);
}

}  // namespace

// ---------------------------------------------------------------- CMatrix

void CMatrix::setIdentity() {
  std::memcpy(m, ZXidentity4, sizeof m);
  view = nullptr;
  valid = 0;  // the derived blocks are written whole, fourth row included, when made
}

void CMatrix::assign(const CMatrix& other) {
  std::memcpy(m, other.m, sizeof m);
  view = other.view;
  valid = 0;
}

void CMatrix::ensure(u32 flags) {
  flags = completeRequest(flags);
  // One missing bit makes every requested block be computed again: with valid at 3, a request for
  // 16 becomes 17, and Q is composed once more before it is inverted.
  if ((valid & flags) == flags) return;
  if (flags & ZXmatComposed) ZXxformCompose(this);
  if (flags & ZXmatScaled) ZXxformComposeScaled(this);
  if (flags & ZXmatComposedInverse) ZXxformInvertView(this);
  if (flags & ZXmatScaledInverse) ZXxformInvertCombined(this);
  if (flags & ZXmatObjectInverse) ZXxformInvertObject(this);
  valid |= flags;
}

// ---------------------------------------------------------------- vectors

f32* ZXvecSet(f32* v, f32 x, f32 y, f32 z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
  return v;
}

void ZXvecSubInPlace(f32* a, const f32* b) {
  for (int i = 0; i < 3; ++i) a[i] -= b[i];
}

void ZXvecScale(f32* v, f32 s) {
  for (int i = 0; i < 3; ++i) v[i] *= s;
}

f32 ZXvecLenSq(const f32* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// ---------------------------------------------------------------- matrices

void ZXmatSet(CMatrix* m, f32 m00, f32 m01, f32 m02, f32 m03, f32 m10, f32 m11, f32 m12, f32 m13, f32 m20,
              f32 m21, f32 m22, f32 m23, f32 m30, f32 m31, f32 m32, f32 m33) {
  const f32 values[16] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
  std::memcpy(m->m, values, sizeof values);
}

void ZXmatRotAxis(CMatrix* m, f32 radians) {
  const f32 c = std::cos(radians), s = std::sin(radians);
  // Replaces all of m, translation included. The signs match ZXmatRotY: a quarter turn takes (0,
  // 0, 1) to (1, 0, 0).
  std::memcpy(m->m, ZXidentity4, sizeof m->m);
  m->m[0] = c;
  m->m[2] = s;
  m->m[8] = -s;
  m->m[10] = c;
  m->valid = 0;
}

void ZXmatScale(CMatrix* m, const f32* v) {
  std::memcpy(m->m, ZXidentity4, sizeof m->m);
  m->m[0] = v[0];
  m->m[5] = v[1];
  m->m[10] = v[2];
  m->valid = 0;
}

void ZXmatTranslate(CMatrix* m, const f32* v) {
  std::memcpy(m->m, ZXidentity4, sizeof m->m);
  m->m[3] = v[0];
  m->m[7] = v[1];
  m->m[11] = v[2];
  m->valid = 0;
}

void ZXmat4Multiply(f32* out, const f32* a, const f32* b) {
  // The product is collected in r because both callers below pass m as the output and as one of
  // the factors.
  f32 r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r[4 * row + col] = a[4 * row] * b[col] + a[4 * row + 1] * b[4 + col] + a[4 * row + 2] * b[8 + col] +
                         a[4 * row + 3] * b[12 + col];
  std::memcpy(out, r, sizeof r);
}

void ZXmatMulInto(CMatrix* m, const CMatrix* other) {
  ZXmat4Multiply(m->m, other->m, m->m);
  m->valid = 0;
}

void ZXmatMul(CMatrix* m, const CMatrix* other) { ZXmat4Multiply(m->m, m->m, other->m); }

void ZXmatRotX(CMatrix* m, f32 radians) {
  const f32 c = std::cos(radians), s = std::sin(radians);
  multiplyRotation(m, {1, 0, 0, 0, c, -s, 0, s, c});
}

void ZXmatRotY(CMatrix* m, f32 radians) {
  const f32 c = std::cos(radians), s = std::sin(radians);
  multiplyRotation(m, {c, 0, s, 0, 1, 0, -s, 0, c});
}

void ZXmatRotZ(CMatrix* m, f32 radians) {
  const f32 c = std::cos(radians), s = std::sin(radians);
  multiplyRotation(m, {c, -s, 0, s, c, 0, 0, 0, 1});
}

void ZXmatTranslateBy(CMatrix* m, const f32* v) {
  for (int row = 0; row < 4; ++row) {
    f32* a = m->m + 4 * row;
    // The offset is measured along the axes m already has: if m scales by 2, moving by (1, 0, 0)
    // adds 2 to m[3].
    a[3] += v[0] * a[0] + v[1] * a[1] + v[2] * a[2];
  }
  m->valid = 0;
}

void ZXmatScaleBy(CMatrix* m, const f32* v) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) m->m[4 * row + col] *= v[col];
  m->valid = 0;
}

void ZXmatTransformPoint(const CMatrix* m, f32* out, const f32* p) {
  const f32 x = p[0], y = p[1], z = p[2];
  const f32* a = m->m;
  // Nothing is divided by w, so the result holds for matrices whose fourth row is (0, 0, 0, 1).
  for (int row = 0; row < 3; ++row) out[row] = a[4 * row] * x + a[4 * row + 1] * y + a[4 * row + 2] * z + a[4 * row + 3];
}

// ---------------------------------------------------------------- the scene's objects

void ZXmatApplyBase(CMatrix* m, const ZS_object* object) {
  const base* b = static_cast<const base*>(object);
  // The parent's transform goes in first, so the child's position, angles and scale are relative
  // to it. The recursion ends at a parent that is null or not a base, which means the parent links
  // must not form a loop.
  if (isBase(b->parent)) ZXmatApplyBase(m, b->parent);
  const f32 scale[3] = {b->scale, b->scale, b->scale};
  placeAndTurn(m, b->position, b->angle, scale);
}

void ZXmatApplyNocam(CMatrix* m, const ZS_object* object) {
  const base_nocam* o = static_cast<const base_nocam*>(object);
  placeAndTurn(m, o->position, o->angle, o->scale);
}

void ZXmatApplyParticle(CMatrix* m, const ZS_object* object) {
  const particle* p = static_cast<const particle*>(object);
  // Only a base parent carries the particle along; with any other, its own fields alone place it.
  if (isBase(p->parent)) ZXmatApplyBase(m, p->parent);
  placeAndTurn(m, p->position, p->angle, p->scale);
}

void ZXgetViewMatrix(CMatrix* m) { m->assign(ZXcurrentTransform); }
