// "camera": one view of the scene; the game camera derives from it.
#pragma once

#include "engine/script/objects.h"

struct camera : ZS_object {
  f32 angle[3];      // orientation in degrees
  f32 position[3];   // world position
  f32 halfWidth;     // half width of the view at the near plane; negative = switched off
  f32 halfHeight;    // half height of the view at the near plane
  f32 near;          // near plane distance
  f32 far;           // far plane distance
};

constexpr f32 camera_defaultHalfWidth = 0.13333334f;
constexpr f32 camera_defaultHalfHeight = 0.1f;
constexpr f32 camera_defaultNear = 0.1f;
constexpr f32 camera_defaultFar = 50.0f;

// Operations after the four common ones.
constexpr int camera_slotRotatePoint = ZS_slotFirstOwn + 0;     // void (camera, f32 point[3])
constexpr int camera_slotViewDepthMargin = ZS_slotFirstOwn + 1; // f32 (camera, f32 point[3])
constexpr int camera_slotCount = ZS_slotFirstOwn + 2;

ZS_object* camera_init(camera* self);
// point := Rx(angle x) Ry(angle y) Rz(angle z) (point - position), in place.
void camera_rotatePoint(camera* self, f32* point);
// Turns the point into view space through the class's rotatePoint and answers
// its depth minus the view's extent there: positive inside the view pyramid.
f32 camera_viewDepthMargin(camera* self, f32* point);

const ZS_class& camera_class();
