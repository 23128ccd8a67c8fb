// 4 x 4 float matrices and 3-float vectors: the positioning of everything the
// engine draws.
//
// A matrix is row-major (row r, column c at 4 * r + c) and is applied to
// column vectors, p' = m * p, so the translation lies in column 3. Operations
// that add a transform multiply it on the right (m := m * T): the transform
// added last acts first on the point. Angles are radians; the objects' fields
// hold degrees.
//
// A matrix also carries the view record it is drawn with and five derived
// matrices that are computed on demand (`ensure`): as a whole it is the
// transform context that the object drawing works with (ZXxformContext).
#pragma once

#include "base/types.h"

struct ZS_object;
struct ZXviewRecord;

// Bits of CMatrix::valid: which derived matrices hold the current values.
constexpr u32 ZXmatComposed = 1;          // Q = V * m, object to view
constexpr u32 ZXmatScaled = 2;            // S, the composition scaled for drawing
constexpr u32 ZXmatComposedInverse = 16;  // Q^-1
constexpr u32 ZXmatScaledInverse = 32;    // S^-1
constexpr u32 ZXmatObjectInverse = 64;    // m^-1
// The sets the drawing asks for together.
constexpr u32 ZXmatDrawing = ZXmatComposed | ZXmatScaled;                                // 3
constexpr u32 ZXmatDrawingAndEye = ZXmatDrawing | ZXmatComposedInverse;                  // 19
constexpr u32 ZXmatLighting = ZXmatComposed | ZXmatComposedInverse | ZXmatObjectInverse;  // 81
constexpr u32 ZXmatAllForObjects = ZXmatLighting | ZXmatScaled;                          // 83

constexpr f32 ZXdegreesToRadians = 0.017453292f;

class CMatrix {
 public:
  CMatrix() {}  // leaves the contents undefined

  // m := identity, no view record, no derived data valid.
  void setIdentity();
  // Copies m and the view record; no derived data valid.
  void assign(const CMatrix& other);
  // Makes the derived matrices of the flags valid, with what they need:
  // S^-1 needs S, S and Q^-1 need Q. Nothing is computed when every asked-for
  // block is valid already.
  void ensure(u32 flags);

  f32 m[16];                 // O: the object-to-world matrix
  const ZXviewRecord* view;  // the view record the derived data are composed with
  u32 valid;                 // ZXmat... bits of the derived data that are valid

  // The derived matrices, each with the fourth row (0, 0, 0, 1).
  f32 composed[16];         // Q
  f32 scaled[16];           // S
  f32 composedInverse[16];  // Q^-1
  f32 scaledInverse[16];    // S^-1
  f32 objectInverse[16];    // O^-1
};

// The transform context of the object drawing is the matrix with its derived data.
using ZXxformContext = CMatrix;

// Vectors: three floats.
f32* ZXvecSet(f32* v, f32 x, f32 y, f32 z);
void ZXvecSubInPlace(f32* a, const f32* b);
void ZXvecScale(f32* v, f32 s);
f32 ZXvecLenSq(const f32* v);

// Matrices. Every operation that changes m clears the valid flags, except
// ZXmatSet and ZXmatMul, whose callers take care of them.
void ZXmatSet(CMatrix* m, f32 m00, f32 m01, f32 m02, f32 m03, f32 m10, f32 m11, f32 m12, f32 m13, f32 m20,
              f32 m21, f32 m22, f32 m23, f32 m30, f32 m31, f32 m32, f32 m33);
void ZXmatRotAxis(CMatrix* m, f32 radians);      // m := the rotation about y
void ZXmatScale(CMatrix* m, const f32* v);       // m := diag(x, y, z, 1)
void ZXmatTranslate(CMatrix* m, const f32* v);   // m := identity moved by v
void ZXmatMulInto(CMatrix* m, const CMatrix* other);  // m := other * m
void ZXmatMul(CMatrix* m, const CMatrix* other);      // m := m * other
void ZXmatRotX(CMatrix* m, f32 radians);              // m := m * Rx
void ZXmatRotY(CMatrix* m, f32 radians);              // m := m * Ry
void ZXmatRotZ(CMatrix* m, f32 radians);              // m := m * Rz
void ZXmatTranslateBy(CMatrix* m, const f32* v);      // m := m * T(v)
void ZXmatScaleBy(CMatrix* m, const f32* v);          // m := m * diag(x, y, z, 1)
// out := rows 0-2 of m applied to (p, 1); out may be p.
void ZXmatTransformPoint(const CMatrix* m, f32* out, const f32* p);

// The transforms of the scene's objects, added to m (m := m * transform):
// a "base" object's world transform (its parent's first), a "base_nocam"
// overlay's screen transform, a "particle" object's transform.
void ZXmatApplyBase(CMatrix* m, const ZS_object* object);
void ZXmatApplyNocam(CMatrix* m, const ZS_object* object);
void ZXmatApplyParticle(CMatrix* m, const ZS_object* object);

// The current transform: the scene pass sets it for every object it draws;
// its view record is the one of the running pass.
extern CMatrix ZXcurrentTransform;
// m := the current transform and its view record, no derived data valid.
void ZXgetViewMatrix(CMatrix* m);

// Plain 4 x 4 products on row-major arrays: out := a * b (out may be a or b).
void ZXmat4Multiply(f32* out, const f32* a, const f32* b);
