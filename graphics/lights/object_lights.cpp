#include "graphics/objects/object_lights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/script/classes/light.h"
#include "graphics/lights/light_entries.h"

namespace {

// The lighting uses exact square roots and divisions: per object and per lit
// vertex they cost no more than the table-driven ones, and a light exactly
// at its reach stays in.

f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Scales v to unit length; a zero vector stays zero (it then adds no light).
void normalise(f32* v) {
  const f32 lengthSq = dot(v, v);
  if (!(lengthSq > 0.0f)) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  const f32 k = 1.0f / std::sqrt(lengthSq);
  for (int a = 0; a < 3; ++a) v[a] *= k;
}

// Rows 0-2 of a 3 x 4 matrix applied to a point, or to a direction (no translation).
void transformPoint(const f32* m, const f32* p, f32* out) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}
void transformDirection(const f32* m, const f32* v, f32* out) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * v[0] + m[4 * r + 1] * v[1] + m[4 * r + 2] * v[2];
}

i32 kindOf(const light_data& l) { return l.kind & 0xFF; }
bool isPointOrSpot(i32 kind) { return kind == light_kindPoint || kind == light_kindSpot; }

struct LightState {
  light_data lights[ZXlightEntryMax];  // the lights last given, as they were then
  u32 count = 0;
  ZXlightEntry entries[ZXlightEntryMax];
  u32 entryCount = 0;
  f32 viewer[3] = {};
  ZXlightMaterialColours material = {};
  bool twoSided = false;
  f32 baseColour[3] = {};
  f32 baseSpecular[3] = {};
};
LightState g;

// Orders the kept entries so that the point and spot lights with the
// largest attenuation factor come first among their kind, every other light
// ahead of them, equal factors in list order; then drops the weakest point and
// spot lights beyond three.
void keepStrongest(u32 pointSpotCount) {
  if (pointSpotCount <= ZXlightPointSpotMax) return;
  auto rank = [](const ZXlightEntry& e) {
    return isPointOrSpot(kindOf(*e.light)) ? e.attenuation : std::numeric_limits<f32>::infinity();
  };
  std::stable_sort(g.entries, g.entries + g.entryCount,
                   [&](const ZXlightEntry& a, const ZXlightEntry& b) { return rank(a) > rank(b); });
  g.entryCount -= pointSpotCount - ZXlightPointSpotMax;
}

void addScaled(f32* out, const f32* v, f32 k) {
  for (int c = 0; c < 3; ++c) out[c] += v[c] * k;
}
void multiply(f32* out, const f32* a, const f32* b) {
  for (int c = 0; c < 3; ++c) out[c] = a[c] * b[c];
}

}  // namespace

void ZXlightsPrepare(const light_data* const* list, i32 count, const ZXlightSpace& space) {
  if (count >= 0) {
    g.count = std::min(static_cast<u32>(count), ZXlightEntryMax);
    for (u32 i = 0; i < g.count; ++i) g.lights[i] = *list[i];
  }
  g.entryCount = 0;

  // The object's average scale, so that distances are measured in world units.
  f32 scale = 0.0f;
  for (int r = 0; r < 3; ++r) scale += std::sqrt(dot(space.object + 4 * r, space.object + 4 * r));
  scale /= 3.0f;
  if (g.count != 0) {
    std::memcpy(g.viewer, space.viewer, sizeof g.viewer);
    normalise(g.viewer);
  }

  u32 pointSpotCount = 0;
  for (u32 i = 0; i < g.count; ++i) {
    const light_data& l = g.lights[i];
    if (l.kind < 0) continue;
    ZXlightEntry& e = g.entries[g.entryCount];
    e = {};
    e.light = &l;
    e.attenuation = ZXlightUnattenuated;
    const i32 kind = kindOf(l);
    if (kind == light_kindDirectional || kind == light_kindSpot) {
      transformDirection(space.objectInverse, l.direction, e.direction);
      normalise(e.direction);
      if (kind == light_kindDirectional) std::memcpy(e.toward, e.direction, sizeof e.toward);
    }
    if (isPointOrSpot(kind)) {
      transformPoint(space.objectInverse, l.position, e.position);
      const f32 distanceSq = dot(e.position, e.position) * scale * scale;
      if (distanceSq > l.reach) continue;
      const f32 d = std::sqrt(distanceSq);
      const f32 weakening = l.attenuation[0] + l.attenuation[1] * d + l.attenuation[2] * distanceSq;
      // Coefficients that give no positive divisor (all zero, as a new light
      // has them) leave the light unweakened rather than dividing by zero.
      e.attenuation = weakening > 0.0f ? 1.0f / weakening : 1.0f;
      for (int a = 0; a < 3; ++a) e.toward[a] = -e.position[a];
      normalise(e.toward);
      ++pointSpotCount;
    }
    ++g.entryCount;
  }
  keepStrongest(pointSpotCount);
}

void ZXobj3SetLights(light_data* const* lights, i32 count, const ZXxformContext* ctx) {
  ZXlightSpace space;
  std::memcpy(space.object, ctx->m, sizeof space.object);
  std::memcpy(space.objectInverse, ctx->objectInverse, sizeof space.objectInverse);
  // The camera looks along +z of the view: toward the viewer is -z, taken
  // back into the object's space by the inverse of the composed matrix.
  for (int a = 0; a < 3; ++a) space.viewer[a] = -ctx->composedInverse[4 * a + 2];
  ZXlightsPrepare(lights, count, space);
}

void ZXobj3LightMaterial(const f32* colours14, bool twoSided) {
  std::memcpy(&g.material, colours14, sizeof g.material);
  g.twoSided = twoSided;
  const ZXlightMaterialColours& m = g.material;
  std::memcpy(g.baseColour, m.emissive, sizeof g.baseColour);
  std::fill(g.baseSpecular, g.baseSpecular + 3, 0.0f);
  for (u32 i = 0; i < g.entryCount; ++i) {
    ZXlightEntry& e = g.entries[i];
    const light_data& l = *e.light;
    switch (kindOf(l)) {
      case light_kindAmbientScaled:
        for (int c = 0; c < 3; ++c) {
          g.baseColour[c] += m.ambient[c] * l.colour1[c];
          g.baseSpecular[c] += m.specular[c] * l.colour3[c];
        }
        break;
      case light_kindAmbientAdded:
        addScaled(g.baseColour, l.colour1, 1.0f);
        addScaled(g.baseSpecular, l.colour3, 1.0f);
        break;
      default:
        multiply(e.ambient, m.ambient, l.colour1);
        multiply(e.diffuse, m.diffuse, l.colour2);
        multiply(e.specular, m.specular, l.colour3);
        if (kindOf(l) == light_kindDirectional) addScaled(g.baseColour, e.ambient, 1.0f);
        break;
    }
  }
}

void ZXobj3LightVertex(const f32* n, f32* diffuse, f32* specular) {
  std::memcpy(diffuse, g.baseColour, 3 * sizeof(f32));
  std::memcpy(specular, g.baseSpecular, 3 * sizeof(f32));
  for (u32 i = 0; i < g.entryCount; ++i) {
    const ZXlightEntry& e = g.entries[i];
    const i32 kind = kindOf(*e.light);
    if (kind != light_kindDirectional && !isPointOrSpot(kind)) continue;
    f32 d = -dot(e.toward, n);
    if (d <= 0.0f && g.twoSided) d = -d;
    f32 strength = 1.0f;  // the factor of the ambient and diffuse parts
    bool lit = true;
    if (kind == light_kindPoint) {
      strength = e.attenuation;
    } else if (kind == light_kindSpot) {
      const f32 c = -dot(e.direction, n);
      if (c < e.light->spotCutoff)
        lit = false;
      else
        strength = std::pow(std::max(c, 0.0f), e.light->spotExponent) * e.attenuation;
    }
    if (lit) {
      addScaled(diffuse, e.ambient, strength);
      if (d > 0.0f) addScaled(diffuse, e.diffuse, d * strength);
      d *= strength;
    }
    if ((e.light->kind & light_castsHighlights) && d > 0.0f) {
      // The half vector between the ways to the viewer and to the light.
      f32 half[3];
      for (int a = 0; a < 3; ++a) half[a] = g.viewer[a] - e.toward[a];
      const f32 h = dot(half, n);
      if (h > 0.0f) addScaled(specular, e.specular, std::pow(h / std::sqrt(dot(half, half)), g.material.power) * d);
    }
  }
}

u32 ZXlightEntryCount() { return g.entryCount; }
const ZXlightEntry* ZXlightEntries() { return g.entries; }
