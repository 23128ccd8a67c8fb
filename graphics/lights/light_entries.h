// The object lights prepared for one object (graphics/objects/object_lights.h
// is what the drawing calls).
//
// Three steps. Before an object frame is drawn, the lights chosen for the
// object are brought into its space, attenuated by their distance and cut
// down to at most three point or spot lights (ZXlightsPrepare, which
// ZXobj3SetLights calls with the context's matrices). When a material is
// selected, each light is combined with the material's colours once
// (ZXobj3LightMaterial). Then every lit vertex is shaded from its normal with
// a few multiply-adds (ZXobj3LightVertex).
//
// The lights are the "light" objects' data blocks (engine/script/classes/
// light.h) as the scene pass has written their lit position and direction.
// Everything here is per-draw state of the main thread.
#pragma once

#include "base/types.h"

struct light_data;

constexpr u32 ZXlightEntryMax = 100;
constexpr u32 ZXlightPointSpotMax = 3;     // point and spot lights kept per object
constexpr f32 ZXlightUnattenuated = 1e10f;  // attenuation factor of the other kinds

// A light prepared for one object.
struct ZXlightEntry {
  const light_data* light;
  f32 position[3];     // in object space (point, spot)
  f32 direction[3];    // in object space, unit length (directional, spot)
  f32 toward[3];       // L: the direction the light travels at the object, unit length
  f32 attenuation;     // 1 / (c0 + c1 d + c2 d^2); ZXlightUnattenuated for other kinds
  f32 ambient[3];      // the material's ambient reflectance times colour 1
  f32 diffuse[3];      // diffuse reflectance times colour 2
  f32 specular[3];     // specular reflectance times colour 3
};

// Where the object stands, as the preparation needs it.
struct ZXlightSpace {
  f32 object[12];         // rows 0-2 of the object-to-world matrix O
  f32 objectInverse[12];  // rows 0-2 of O^-1
  f32 viewer[3];          // from the object toward the viewer, in object space (any length)
};

// A material's colours as they are stored: words 1-14 of the material record.
struct ZXlightMaterialColours {
  f32 emissive[3];
  f32 ambient[3];
  f32 diffuse[3];
  f32 specular[3];
  f32 opacity;
  f32 power;
};

// Prepares the lights for an object. A count of -1 prepares the lights given
// last once more. The lights' data are copied (at most ZXlightEntryMax), so
// an object drawn after the scene pass's list or its lights are gone (3D text
// of the game's code) is lit by the last lights given. Switched-off lights
// and point or spot lights out of range are left out.
void ZXlightsPrepare(const light_data* const* list, i32 count, const ZXlightSpace& space);

// The prepared entries, for the drawing's statistics and for tests.
u32 ZXlightEntryCount();
const ZXlightEntry* ZXlightEntries();
