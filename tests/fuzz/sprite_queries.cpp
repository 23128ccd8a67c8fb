// Fuzzes the geometry queries, the pose and the sprite natives over a sprite
// or object entry that passed the load check: check points, markers, events,
// shots, sequences, movement, boxes, materials and lines against spheres and
// meshes, at ordinary and odd times. The entry is served by a provider under
// one id; a cube of our writer under another is every sprite's object there.
//
// Input: u8 kind (0 object, 1 sprite, 2 layered sprite), then the record.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/providers.h"
#include "graphics/entries/entry_problem.h"
#include "graphics/entries/load_hook.h"
#include "graphics/sprites/spr3_natives.h"
#include "graphics/sprites/spr3_queries.h"
#include "tools/bitpack/entry_kinds.h"

namespace {

constexpr u32 kEntry = 0x5000;
constexpr u32 kCube = 0x9000;  // a sprite of the input draws it when its object table names it

struct Served {
  u32 type = 0, version = 0;
  std::vector<u8> record;
};
Served g_entry, g_cube;

const Served* servedAs(u32 id) { return id == kEntry ? &g_entry : id == kCube ? &g_cube : nullptr; }

ZSword serve(ZXbitQuery& q) {
  const Served* s = servedAs(q.id);
  if (!s || q.variant != 0) return 0;
  if (q.operation == ZXbitOpExists) return 1;
  if (q.operation == ZXbitOpType) {
    if (q.typeOut) *q.typeOut = s->type;
    if (q.versionOut) *q.versionOut = s->version;
    return 1;
  }
  if (q.operation != ZXbitOpLoad) return 0;
  u8* data = ZXmemAlloc(static_cast<u32>(ZXbitCacheHeadSize + s->record.size()), q.id, 0);
  std::memset(data, 0, ZXbitCacheHeadSize);
  data[0] = ZXbitCacheHeadSize;
  data[ZXbitCacheHeadType] = static_cast<u8>(s->type);
  data[ZXbitCacheHeadVersion] = static_cast<u8>(s->version);
  if (!s->record.empty()) std::memcpy(data + ZXbitCacheHeadSize, s->record.data(), s->record.size());
  return reinterpret_cast<ZSword>(data);
}

bitpack::Object3D cube() {
  bitpack::Frame f;
  for (int i = 0; i < 8; ++i) f.positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  f.uvSets = {{0, false, {}}};
  bitpack::Group g;
  g.flags = 0x4;  // a list
  bitpack::Primitive p;
  for (u16 v : {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7}) {
    bitpack::VertexEntry e;
    e.vertex = v;
    e.normal = p.entries.empty() ? 0 : -1;
    if (p.entries.size() % 3 == 0) e.face = 0;
    p.entries.push_back(e);
  }
  g.primitives.push_back(p);
  f.groups.push_back(g);
  bitpack::Object3D o;
  bitpack::Material m;
  m.id = 3;
  o.materials.push_back(m);
  o.spheres.push_back({7, {0, 0, 0}, 0.5f});
  o.levels.push_back({1e30f, {f}});
  return o;
}

const bool g_ready = [] {
  ZXmemInit(8u << 20);
  ZXbitAddProvider(0, serve);
  g_cube = {ZXbitTypeObject, ZXbitVersionObject, bitpack::objectData(cube())};
  return true;
}();

void ask(f32 t) {
  const f32 p0[3] = {0.1f, -5, 0.2f}, p1[3] = {0.1f, 5, 0.2f};
  f32 min[3], max[3], v[3], distance = 0, positions[9];
  const i32 keys[3] = {0, 256, 1};
  const ZXposeParam params[2] = {{1, 0.5f}, {2, -1.0f}};
  animationEvent events[4];
  u32 words[ZXspr3MaterialDataWords];
  f32 a = 0, b = 0;
  u32 c = 0;
  spr3getsize(kEntry, t, min, max);
  spr3getboundingbox(kEntry, min, max);
  spr3doescheckexist(kEntry, t, 0);
  spr3calccheck(kEntry, t, 3, keys, positions);
  spr3calccheckvar(kEntry, t, 3, keys, positions, 2, params);
  spr3getmovevector(kEntry, t, t + 0.3f, 0, 2, v);
  spr3getmovevector(kEntry, t, t - 0.3f, -1, 3, v);
  spr3cdlinesprite(kEntry, t, p0, p1, &distance);
  spr3cdlinespritevar(kEntry, t, p0, p1, &distance, 2, params);
  spr3cdlinespritemat(kEntry, t, p0, p1);
  spr3getsequence(kEntry, 0, &a, &b, &c);
  spr3countshots(kEntry, t, t + 1);
  spr3getmaterialdata(kEntry, 3, words);
  ZXspr3GetAnimEvents(kEntry, t, t + 1, events, 4);
  ZXobj3GetPartBox(kEntry, 0, min, max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  const u32 kinds[3][2] = {{ZXbitTypeObject, ZXbitVersionObject},
                           {ZXbitTypeSprite, ZXbitVersionSprite},
                           {ZXbitTypeLayeredSprite, ZXbitVersionSprite}};
  const u32* kind = kinds[data[0] % 3];
  g_entry = {kind[0], kind[1], std::vector<u8>(data + 1, data + size)};
  ZXentryProblem problem;
  if (!ZXspr3CheckEntry(kind[0], kind[1], ZXentryView(g_entry.record.data(), static_cast<u32>(g_entry.record.size())),
                        problem))
    return 0;
  ZXmemFlush();  // the entry of the last input goes
  for (f32 t : {0.0f, 0.5f, 1.7f, -1.0f, 1e9f, std::numeric_limits<f32>::quiet_NaN(),
                std::numeric_limits<f32>::infinity()})
    ask(t);
  spr3getpics(kEntry);
  spr3getduration(kEntry);
  spr3preload(kEntry);
  return 0;
}
