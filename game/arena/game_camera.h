// "game_camera": the camera through which a level or round is seen. In local
// multiplayer it shows a fixed overview of the arena; otherwise it follows its
// targets, framing the box around them and easing its distance, tilt, turn
// and position every frame.
#pragma once

#include "engine/script/classes/camera.h"
#include "engine/script/objrefs.h"

struct game_camera : camera {
  ZS_vector targets;      // references to the figures kept in view
  f32 viewOffset[3];      // offset from the framed centre before rotation; z is the distance
  f32 baseDistance;       // 3.5, plus the shake while one settles
  f32 spread;             // the last size of the framed box
  f32 wantedDistance;     // what viewOffset z eases towards
  f32 shake;              // strength set by impulse
  f32 lastImpulse;        // the distance of the last impulse
};

// Operations after camera's.
constexpr int game_camera_slotAddTarget = camera_slotCount + 0;    // void (camera, ZS_object* figure)
constexpr int game_camera_slotSettleShake = camera_slotCount + 1;  // void (camera)
constexpr int game_camera_slotImpulse = camera_slotCount + 2;      // void (camera, f32 distance)
constexpr int game_camera_slotOverview = camera_slotCount + 3;     // state
constexpr int game_camera_slotFollow = camera_slotCount + 4;       // state
constexpr int game_camera_slotCount = camera_slotCount + 5;

constexpr u32 game_camera_stateOverview = 0x451f1b25;
constexpr u32 game_camera_stateFollow = 0x534e6880;

ZS_object* game_camera_init(game_camera* self);
void game_camera_addTarget(game_camera* self, ZS_object* figure);
// Eases baseDistance towards 3.5 + shake and the shake towards 0, at 1.0 a second each.
void game_camera_settleShake(game_camera* self);
// A shake of (10 - distance) * 0.1 for a distance below 10, when stronger than the current one.
void game_camera_impulse(game_camera* self, f32 distance);

const ZS_class& game_camera_class();
