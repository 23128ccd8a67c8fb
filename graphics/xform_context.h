// The transform context's derived matrices, the projection state of the
// current camera and the constant identities.
//
// A context (ZXxformContext, graphics/matrix.h) holds the object-to-world
// matrix O and a view record. From them: Q = V * O (object to view), S = Q
// with its second row scaled by the view's aspect and the view's depth offset
// added to its depth (the matrix vertices are drawn with), and the inverses of
// Q, S and O. The routines below compute one block each and set no valid
// flags: CMatrix::ensure calls them and marks what it made.
#pragma once

#include "base/types.h"
#include "graphics/matrix.h"

struct ZXviewRecord;

void ZXxformCompose(ZXxformContext* ctx);         // Q from O and the view
void ZXxformComposeScaled(ZXxformContext* ctx);   // S from Q and the view (Q valid)
void ZXxformInvertView(ZXxformContext* ctx);      // Q^-1 (Q valid)
void ZXxformInvertCombined(ZXxformContext* ctx);  // S^-1 (S valid)
void ZXxformInvertObject(ZXxformContext* ctx);    // O^-1

// The affine inverse of a 4 x 4 matrix whose fourth row is (0, 0, 0, 1):
// the identity when its 3 x 3 part is singular (|det| < 1e-15).
void ZXmatInvertAffine(f32* out, const f32* in);

// The near and far distances of the camera being drawn, read by the outcode
// tests and the clipper. The scene pass sets them once per camera.
struct ZXprojectionState {
  f32 nearZ;
  f32 farZ;
};
extern ZXprojectionState ZXprojection;
void ZXsetProjection(const ZXviewRecord* view);

// Constant identities: 4 x 4 (also the fall-back of every inversion), 3 x 3, 2 x 2.
extern const f32 ZXidentity4[16];
extern const f32 ZXidentity3[9];
extern const f32 ZXidentity2[4];
