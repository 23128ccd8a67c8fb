// "intro_scene": the title scene shown once after the start. A title model
// plays its animation while the light turns; then a second model plays while
// the camera rides on the path that the model carries as its check points 0
// and 1. A key or the end of an animation moves on; at the end the scene
// deletes what it owns and itself (the world waits for its reference to
// turn null).
#pragma once

#include "engine/script/objrefs.h"

struct intro_scene : ZS_object {
  ZS_objref introModel;   // the "base" object of the model being shown
  ZS_objref introLight;
  ZS_objref introCamera;
};

constexpr int intro_scene_slotCameraOrbit = 4;  // void (scene)
constexpr int intro_scene_slotSecond = 5;       // the second state
constexpr u32 intro_scene_stateSecond = 0x674d59e9;

constexpr u32 intro_scene_titleModel = 0xa000fa21;
constexpr u32 intro_scene_titleAnimation = 0x67ab645b;
constexpr u32 intro_scene_secondModel = 0xa000f008;
constexpr u32 intro_scene_secondAnimation = 0x8534c530;

// The camera on the second model's path (check points 0 and 1).
void intro_scene_cameraOrbit(intro_scene* self);
i32 intro_scene_lookupState(u32 stateId);

const ZS_class& intro_scene_class();
