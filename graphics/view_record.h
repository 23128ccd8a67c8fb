// The view record: what a scene pass draws with, the camera's world-to-view
// matrix and the projection onto its viewport. 42 floats.
#pragma once

#include "base/types.h"

struct ZXviewRecord {
  f32 matrix[16];    // V: world to view, row-major
  f32 prepared[16];  // its rows prepared by ZXviewPrepare
  f32 nearZ;         // near plane distance (view-space z)
  f32 farZ;          // far plane distance
  f32 depthOffset;   // added to the drawing matrix's depth translation; 0
  f32 halfWidth;     // x scale of the projection: half the viewport's width in pixels
  f32 centreX;       // x centre of the viewport
  f32 halfHeight;    // y scale of the projection
  f32 centreY;       // y centre
  f32 depthScale;    // q1: screen z = q1 / z + q2
  f32 depthBias;     // q2
  f32 aspect;        // viewport width / height; scales the drawing matrix's second row
};
static_assert(sizeof(ZXviewRecord) == 42 * 4, "the view record is 42 floats");

// prepared := rows 0 and 1 (row 1 times the aspect), row 2's first three
// values with the depth offset plus m[2][3] after them, row 3.
void ZXviewPrepare(ZXviewRecord* view);
