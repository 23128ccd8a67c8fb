// The lighting of 3D objects, per vertex in object space: the scene pass
// hands each object its lights, the material selection combines them with a
// material's colours, the emission shades each lit vertex from its normal.
// The lights live in graphics/lights/ (light_entries.h tells the steps).
#pragma once

#include "base/types.h"
#include "graphics/matrix.h"

struct light_data;

// Prepares the lights for the context (O, O^-1 and Q valid). Count -1 keeps
// the list last given and prepares it again for this context. The list is
// kept by reference until the next call that gives one.
void ZXobj3SetLights(light_data* const* lights, i32 count, const ZXxformContext* ctx);
// The material's colour block (emissive, ambient, diffuse, specular colour,
// opacity, power: 14 floats) and whether it is two-sided.
void ZXobj3LightMaterial(const f32* colourBlock, bool twoSided);
// The lit diffuse and specular colour (three floats each, before packing) of
// a vertex with the object-space normal.
void ZXobj3LightVertex(const f32* normal, f32* diffuse, f32* specular);
