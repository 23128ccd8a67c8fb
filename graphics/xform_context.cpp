/*
 * Derives a transform context's matrices with 3 x 4 affine arithmetic and writes the constant
 * fourth row separately. The blocks build on each other: composed comes first, scaled is copied
 * from it, and each inverse reads the block it inverts, so a stale source silently gives a stale
 * result. The near and far distances are kept apart from the contexts, in one global.
 */
#include "graphics/xform_context.h"

#include <cmath>
#include <cstring>

#include "graphics/view_record.h"

const f32 ZXidentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const f32 ZXidentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const f32 ZXidentity2[4] = {1, 0, 0, 1};

ZXprojectionState ZXprojection = {20.0f, 2000.0f};

namespace {

void setFourthRow(f32* block) {
  block[12] = block[13] = block[14] = 0.0f;
  block[15] = 1.0f;
}

}  // namespace

void ZXxformCompose(ZXxformContext* ctx) {
  // A context without a view record is drawn as if the view were the identity.
  const f32* v = ctx->view ? ctx->view->matrix : ZXidentity4;
  const f32* o = ctx->m;
  f32* q = ctx->composed;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c)
      q[4 * r + c] = v[4 * r] * o[c] + v[4 * r + 1] * o[4 + c] + v[4 * r + 2] * o[8 + c];
    // The view's own translation is added once per row: with identity rotations, v[3] = 5 and o[3]
    // = 2 give q[3] = 7.
    q[4 * r + 3] += v[4 * r + 3];
  }
  setFourthRow(q);
}

void ZXxformComposeScaled(ZXxformContext* ctx) {
  const f32 aspect = ctx->view ? ctx->view->aspect : 1.0f;
  const f32 depthOffset = ctx->view ? ctx->view->depthOffset : 0.0f;
  std::memcpy(ctx->scaled, ctx->composed, sizeof ctx->scaled);
  for (int c = 0; c < 4; ++c) ctx->scaled[4 + c] *= aspect;
  ctx->scaled[11] += depthOffset;
  setFourthRow(ctx->scaled);
}

void ZXmatInvertAffine(f32* out, const f32* in) {
  const f32 a00 = in[0], a01 = in[1], a02 = in[2];
  const f32 a10 = in[4], a11 = in[5], a12 = in[6];
  const f32 a20 = in[8], a21 = in[9], a22 = in[10];
  // Cofactors of the first column, the determinant by expansion down it.
  const f32 c00 = a11 * a22 - a12 * a21;
  const f32 c01 = a02 * a21 - a01 * a22;
  const f32 c02 = a01 * a12 - a02 * a11;
  const f32 det = a00 * c00 + a10 * c01 + a20 * c02;
  // The limit is absolute, so a very small scale counts as singular too: 1e-6 on each axis gives a
  // determinant near 1e-18.
  if (std::fabs(det) < 1e-15f) {
    std::memcpy(out, ZXidentity4, 16 * sizeof(f32));
    return;
  }
  const f32 k = 1.0f / det;
  // Building the result in a local array lets out and in be the same matrix.
  f32 r[16];
  r[0] = c00 * k;
  r[1] = c01 * k;
  r[2] = c02 * k;
  r[4] = (a12 * a20 - a10 * a22) * k;
  r[5] = (a00 * a22 - a02 * a20) * k;
  r[6] = (a02 * a10 - a00 * a12) * k;
  r[8] = (a10 * a21 - a11 * a20) * k;
  r[9] = (a01 * a20 - a00 * a21) * k;
  r[10] = (a00 * a11 - a01 * a10) * k;
  const f32 tx = in[3], ty = in[7], tz = in[11];
  // The translation is carried back through the inverted 3 x 3 part: a uniform scale of 2 with tx
  // = 6 gives -(0.5 * 6) = -3.
  for (int row = 0; row < 3; ++row)
    r[4 * row + 3] = -(r[4 * row] * tx + r[4 * row + 1] * ty + r[4 * row + 2] * tz);
  setFourthRow(r);
  std::memcpy(out, r, sizeof r);
}

void ZXxformInvertView(ZXxformContext* ctx) { ZXmatInvertAffine(ctx->composedInverse, ctx->composed); }
void ZXxformInvertCombined(ZXxformContext* ctx) { ZXmatInvertAffine(ctx->scaledInverse, ctx->scaled); }
void ZXxformInvertObject(ZXxformContext* ctx) { ZXmatInvertAffine(ctx->objectInverse, ctx->m); }

void ZXsetProjection(const ZXviewRecord* view) {
  ZXprojection.nearZ = view->nearZ;
  ZXprojection.farZ = view->farZ;
}
