/*
 * Builds a level's light by creating a light_fader, running its init, linking it to the world and
 * filling in position, reach, attenuation and the target colours of the chosen world.
 */
#include "game/arena/level_light.h"

#include <algorithm>

#include "game/world/world.h"

namespace {

struct WorldColours {
  f32 ambient[3], diffuse[3], specular[3];
  f32 c0;  // constant attenuation
};

constexpr WorldColours kColours[4] = {
    {{0.02f, 0.02f, 0.01f}, {0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f}, 0.08f},
    {{0.02f, 0.01f, 0.04f}, {0.05f, 0.1f, 0.0f}, {0.8f, 0.8f, 0.8f}, 0.05f},
    {{0.025f, 0.025f, 0.04f}, {0.2f, 0.2f, 0.3f}, {0.8f, 0.8f, 0.8f}, 0.06f},
    {{0.04f, 0.02f, 0.02f}, {0.2f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}, 0.06f},
};

constexpr f32 kTilt = -60.0f;
constexpr f32 kPosition[3] = {-10.0f, -10.0f, 20.0f};
constexpr f32 kReach = 10000.0f;  // squared: 100 units

}  // namespace

light_fader* createLevelLight(i32 worldIndex) {
  light_fader* l = static_cast<light_fader*>(ZS_obj_create(light_fader_class()));
  // Init comes before the assignments below, so no default it sets can replace them.
  ZS_slotAs<ZS_object*(ZS_object*)>(l, ZS_slotInit)(l);
  // Without a world the light is still set up and returned, just not linked.
  if (world* w = world_get()) ZS_objref_assign(&w->levelLight, l);
  // The range test precedes the lookup, so -1 or 7 takes row 3 instead of reading outside the
  // table.
  const WorldColours& c = kColours[worldIndex >= 0 && worldIndex < 3 ? worldIndex : 3];
  l->angle[0] = kTilt;
  std::copy(std::begin(kPosition), std::end(kPosition), l->position);
  l->data.kind = light_kindPoint;
  l->data.reach = kReach;
  l->data.attenuation[0] = c.c0;
  std::copy(std::begin(c.ambient), std::end(c.ambient), l->targetAmbient);
  std::copy(std::begin(c.diffuse), std::end(c.diffuse), l->targetDiffuse);
  std::copy(std::begin(c.specular), std::end(c.specular), l->targetSpecular);
  return l;
}
