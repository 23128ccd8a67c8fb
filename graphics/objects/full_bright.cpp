// Stand-ins for the object lights (object_lights.h) until they are linked:
// every object is lit fully, as by one white ambient light that the material
// scales. They are weak: the lights' own definitions replace them.

#include "graphics/objects/object_lights.h"

namespace {
f32 g_base[3] = {1, 1, 1};  // the current material's lit colour
}  // namespace

__attribute__((weak)) void ZXobj3SetLights(light_data* const*, i32, const ZXxformContext*) {}

__attribute__((weak)) void ZXobj3LightMaterial(const f32* block, bool) {
  for (int c = 0; c < 3; ++c) g_base[c] = block[c] + block[3 + c];  // emissive + ambient
}

__attribute__((weak)) void ZXobj3LightVertex(const f32*, f32* diffuse, f32* specular) {
  for (int c = 0; c < 3; ++c) {
    diffuse[c] = g_base[c];
    specular[c] = 0;
  }
}
