/*
 * Sets up a view with default planes and measures how deep a point lies inside its view pyramid.
 * The measurement calls the rotation through the object's class table, so a derived class that
 * replaces the rotation changes the measurement too. Both work on the caller's point in place,
 * which afterwards holds view-space coordinates.
 */
#include "engine/script/classes/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/script/shared_ops.h"

namespace {
constexpr f32 kDegToRad = 0.017453292f;
}  // namespace

ZS_object* camera_init(camera* self) {
  self->halfWidth = camera_defaultHalfWidth;
  self->halfHeight = camera_defaultHalfHeight;
  self->near = camera_defaultNear;
  self->far = camera_defaultFar;
  return self;
}

void camera_rotatePoint(camera* self, f32* point) {
  // The position is subtracted before the turns so that they pivot on the camera; swapping the
  // order of the three turns gives a different view.
  f32 x = point[0] - self->position[0];
  f32 y = point[1] - self->position[1];
  f32 z = point[2] - self->position[2];
  f32 c = std::cos(self->angle[2] * kDegToRad), s = std::sin(self->angle[2] * kDegToRad);
  // t holds the new x because the y step still needs the old one: at angle z 90, (1, 0) becomes
  // (0, 1).
  f32 t = x * c - y * s;
  y = x * s + y * c;
  x = t;
  c = std::cos(self->angle[1] * kDegToRad), s = std::sin(self->angle[1] * kDegToRad);
  t = x * c + z * s;
  z = z * c - x * s;
  x = t;
  c = std::cos(self->angle[0] * kDegToRad), s = std::sin(self->angle[0] * kDegToRad);
  t = y * c - z * s;
  z = z * c + y * s;
  y = t;
  point[0] = x;
  point[1] = y;
  point[2] = z;
}

f32 camera_viewDepthMargin(camera* self, f32* point) {
  ZS_slotAs<void(ZS_object*, f32*)>(self, camera_slotRotatePoint)(self, point);
  // This is the depth at which the side plane reaches x, so halfWidth must not be 0. With the
  // defaults, view point (4, 1, 5) gives across 3, up 1 and a margin of 5 - 3 = 2.
  f32 across = std::fabs(point[0]) * self->near / self->halfWidth;
  f32 up = std::fabs(point[1]) * self->near / self->halfHeight;
  return point[2] - std::max(across, up);
}

const ZS_class& camera_class() {
  static const ZS_class cls("camera", sizeof(camera), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<camera_init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {camera_slotRotatePoint, ZS_fn<camera_rotatePoint>()},
                                {camera_slotViewDepthMargin, ZS_fn<camera_viewDepthMargin>()},
                            });
  return cls;
}
