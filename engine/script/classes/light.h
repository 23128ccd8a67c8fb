// "light": a light of the camera passes; the level's light fader derives from it.
#pragma once

#include <cstddef>

#include "engine/script/objrefs.h"

// The block the lighting reads, in this byte layout: the scene pass writes
// position and direction every frame; the rest belongs to the light's owner.
struct light_data {
  f32 position[3];     // lit position: after the light's transforms, world space
  i32 kind;            // low byte: 1 ambient scaled by the material, 2 ambient added,
                       // 3 directional, 4 point, 5 spot; bit 30 casts highlights;
                       // negative = off
  f32 direction[3];    // lit direction: unit vector of the light's local z axis
  f32 colour1[3];      // ambient part
  f32 colour2[3];      // diffuse part
  f32 colour3[3];      // specular part
  f32 spotExponent;
  f32 spotCutoff;      // cosine below which a spot light gives nothing
  f32 attenuation[3];  // a point light weakens as 1 / (c0 + c1 d + c2 d^2)
  f32 reach;           // squared distance up to which the light reaches; 400.0
};
static_assert(offsetof(light_data, kind) == 12 && offsetof(light_data, direction) == 16 &&
                  offsetof(light_data, colour1) == 28 && offsetof(light_data, spotExponent) == 64 &&
                  offsetof(light_data, attenuation) == 72 && offsetof(light_data, reach) == 84,
              "the light block keeps the lighting's layout");

struct light : ZS_object {
  f32 angle[3];        // orientation in degrees
  f32 position[3];     // relative to the parent
  ZS_objref parent;    // a "base" object whose transform the light follows
  light_data data;
};

constexpr i32 light_kindAmbientScaled = 1;
constexpr i32 light_kindAmbientAdded = 2;
constexpr i32 light_kindDirectional = 3;
constexpr i32 light_kindPoint = 4;
constexpr i32 light_kindSpot = 5;
constexpr i32 light_castsHighlights = 0x40000000;
constexpr f32 light_defaultReach = 400.0f;

// init (object): kind directional, reach 400.0.
ZS_object* light_init(light* self);
// Unlinks the parent.
void light_destroy(light* self);

const ZS_class& light_class();
