// One white ambient light that the material scales, as the lights of the
// object drawing's tests: every object shows its emissive plus its ambient
// colour, without highlights.
#pragma once

#include "engine/script/classes/light.h"
#include "graphics/matrix.h"
#include "graphics/objects/object_lights.h"

namespace kftest {

inline light_data whiteAmbientLight() {
  light_data white = {};
  white.kind = light_kindAmbientScaled;
  white.colour1[0] = white.colour1[1] = white.colour1[2] = 1.0f;
  white.reach = light_defaultReach;
  return white;
}

// Gives the object lights the white light; the drawing prepares it again for
// every object it draws.
inline void lightFully() {
  light_data white = whiteAmbientLight();
  light_data* list[1] = {&white};
  CMatrix anywhere;
  anywhere.setIdentity();
  anywhere.ensure(ZXmatLighting);
  ZXobj3SetLights(list, 1, &anywhere);
}

}  // namespace kftest
