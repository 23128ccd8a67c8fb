/*
 * Makes the sprite queries callable from scripts. ZXspr3RegisterNatives hands the functions to the
 * native table once; after that each call either opens the entry through ZXspr3Entry or passes its
 * arguments on to a ZXspr3 query, turning bool results into 1 or 0. The check-point and line
 * natives share one global identity context, which is reset before each use. The texture-animation
 * natives copy words directly from and to the live ZXtexAnimSlots, so a script's change acts on
 * later drawing.
 */
#include "graphics/sprites/spr3_natives.h"

#include <bit>
#include <cstring>
#include <iterator>
#include <set>

#include "engine/debug/hooks.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_types.h"
#include "engine/script/natives.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/render/render_table.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/sprites/texture_animation.h"
#include "graphics/view_record.h"

namespace {

// The natives' context: O the identity, a view record whose matrix and
// prepared rows are the identity, aspect 1.
ZXviewRecord g_view;
ZXxformContext g_context;
const bool g_contextReady = [] {
  std::memset(&g_view, 0, sizeof g_view);
  // Index 5 * i gives 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix; the memset has already
  // zeroed the rest.
  for (int i = 0; i < 4; ++i) g_view.matrix[5 * i] = g_view.prepared[5 * i] = 1.0f;
  g_view.aspect = 1.0f;
  g_context.setIdentity();
  g_context.view = &g_view;
  return true;
}();

// Sets the identity and the view again on each call, so a query starts from the same state
// whatever happened to the context before. The result refers to the one shared g_context, not to a
// copy.
const ZXxformContext& context() {
  g_context.setIdentity();
  g_context.view = &g_view;
  return g_context;
}

// Loads an entry and what it draws, once each (a sprite that lists itself
// is loaded once).
void preload(u32 id, std::set<u32>& seen) {
  // The id is marked before its entry is opened, which is what ends the recursion when sprites
  // refer to each other in a ring.
  if (!seen.insert(id).second) return;
  // Stays locked through the recursive calls below, because the loops go on reading its view after
  // each nested load.
  const ZXspr3Entry e(id);
  if (e.kind() == ZXbitTypeSprite) {
    const ZXspriteV1 s(e.view());
    for (u32 slot = 0; slot < s.objectCount(); ++slot) preload(s.objectId(slot), seen);
  } else if (e.kind() == ZXbitTypeLayeredSprite) {
    const ZXspriteV2 s(e.view());
    for (u32 j = 0; j < s.layerCount(); ++j)
      if (s.layer(j).objectId() != 0) preload(s.layer(j).objectId(), seen);
  } else if (e.kind() == ZXbitTypeObject) {
    const ZXobject3D o(e.view());
    for (u32 i = 0; i < o.materialCount(); ++i) {
      const u32 texture = o.material(i).texture();
      if (texture == 0) continue;
      // An ordinary texture id is set as it is; an id with the global tag stands for a whole slot
      // of frames and is handled by the loop below.
      if (texture >> 16 != ZXtexAnimGlobalTag) {
        ZXrenderSetTexture(texture, 0);
        continue;
      }
      // The frames of a global animation, from the slot's first on.
      for (u32 frame = texture & ~0xFFu; ZXbitExists(frame, 0); ++frame) {
        ZXrenderSetTexture(frame, 0);
        // Ends at the slot's last id, since one more step would carry into the next slot: a
        // texture whose low bytes are 0305 covers 0300 to 03FF at most.
        if ((frame & 0xFF) == 0xFF) break;
      }
    }
  }
}

// The slot is unsigned, so a script's -1 arrives as 4294967295 and is refused by the same
// comparison as 256.
bool slotInRange(u32 slot, const char* native) {
  if (slot < ZXtexAnimSlotCount) return true;
  ZXtrace("$$$ %s: no texture-animation slot %u\n", native, slot);
  return false;
}

}  // namespace

i32 spr3getpics(u32 id) {
  const ZXspr3Entry e(id);
  if (e.kind() == ZXbitTypeSprite) return static_cast<i32>(ZXspriteV1(e.view()).pictureCount());
  // The cast drops the fraction: a duration of 2.55 seconds gives 76.5 and so answers 76 pictures.
  if (e.kind() == ZXbitTypeLayeredSprite)
    return static_cast<i32>(ZXspriteV2(e.view()).duration() * ZXspr3PicturesPerSecond);
  return 0;
}

u32 spr3getduration(u32 id) {
  const ZXspr3Entry e(id);
  // The float's bit pattern is returned, not a rounded number: 1.0 comes back as 0x3F800000. The 0
  // for other types is also the pattern of 0.0.
  if (e.kind() == ZXbitTypeSprite) return std::bit_cast<u32>(ZXspriteV1(e.view()).duration());
  if (e.kind() == ZXbitTypeLayeredSprite) return std::bit_cast<u32>(ZXspriteV2(e.view()).duration());
  return 0;
}

void spr3preload(u32 id) {
  std::set<u32> seen;
  preload(id, seen);
}

void spr3getsize(u32 id, f32 time, f32* min, f32* max) { ZXspr3GetSize(id, time, min, max); }

void spr3getboundingbox(u32 id, f32* min, f32* max) { ZXspr3GetBoundingBox(id, min, max); }

i32 spr3doescheckexist(u32 id, f32 time, u32 checkId) { return ZXspr3CheckExists(id, time, checkId) ? 1 : 0; }

void spr3calccheck(u32 id, f32 time, i32 n, const i32* keys, f32* positions) {
  // Same query as spr3calccheckvar, with no pose parameters.
  ZXspr3CalcCheck(id, time, context(), n, keys, positions, 0, nullptr);
}

void spr3calccheckvar(u32 id, f32 time, i32 n, const i32* keys, f32* positions, u32 paramCount,
                      const ZXposeParam* params) {
  ZXspr3CalcCheck(id, time, context(), n, keys, positions, paramCount, params);
}

i32 spr3getmovevector(u32 id, f32 t0, f32 t1, f32 ta, f32 tb, f32* vector) {
  return ZXspr3GetMoveVector(id, t0, t1, ta, tb, vector) ? 1 : 0;
}

i32 spr3cdlinesprite(u32 id, f32 time, const f32* p0, const f32* p1, f32* distance) {
  // Passes neither pose parameters nor a marker callback; spr3cdlinespritevar adds the parameters
  // but also leaves the callback null.
  return ZXspr3LineCollideAny(id, time, context(), p0, p1, 0, nullptr, nullptr, distance);
}

i32 spr3cdlinespritevar(u32 id, f32 time, const f32* p0, const f32* p1, f32* distance, u32 paramCount,
                        const ZXposeParam* params) {
  return ZXspr3LineCollideAny(id, time, context(), p0, p1, paramCount, params, nullptr, distance);
}

u32 spr3cdlinespritemat(u32 id, f32 time, const f32* p0, const f32* p1) {
  return ZXspr3LineCollideMat(id, time, context(), p0, p1, 0, nullptr);
}

void spr3getglobaltexanim(u32 slot, u32* words5) {
  if (!slotInRange(slot, "spr3getglobaltexanim")) {
    // The caller's five words are written even for a refused slot, so the script never reads stale
    // values.
    std::memset(words5, 0, sizeof(ZXtexAnimSlot));
    return;
  }
  // A raw copy: the slot's clock and rate come out as float bits, not as converted integers.
  std::memcpy(words5, &ZXtexAnimSlots[slot], sizeof(ZXtexAnimSlot));
}

void spr3setglobaltexanim(u32 slot, const u32* words5) {
  // Writes over the live slot. A frame count of 0 makes the next resolve of the slot search for
  // its existing frames again, and until then ZXtexAnimUpdate leaves its clock alone.
  if (slotInRange(slot, "spr3setglobaltexanim")) std::memcpy(&ZXtexAnimSlots[slot], words5, sizeof(ZXtexAnimSlot));
}

i32 spr3getsequence(u32 id, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags) {
  return ZXspr3GetSequence(id, sequenceId, firstFrame, lastFrame, flags) ? 1 : 0;
}

i32 spr3countshots(u32 id, f32 t0, f32 t1) { return ZXspr3CountShots(id, t0, t1); }

i32 spr3getmaterialdata(u32 id, u32 materialId, u32* words25) {
  // Clears all 25 words first, because the query fills at most words 0 to 20; words 21 to 24
  // therefore answer 0.
  std::memset(words25, 0, ZXspr3MaterialDataWords * sizeof(u32));
  if (!ZXspr3GetMaterialData(id, materialId, words25)) return 0;
  // Set with OR after the query has succeeded, so the material's own bits in word 20 are kept.
  words25[20] |= ZXspr3MaterialDataFound;
  return 1;
}

void ZXspr3RegisterNatives() {
  // Static, so that the name pointers placed in the records stay valid after this function
  // returns.
  static char names[ZXspr3NativeCount][32] = {
      "f@-spr3getpics",          "f@-spr3getduration",      "f@-spr3preload",         "f@-spr3getsize",
      "f@-spr3getboundingbox",   "f@-spr3doescheckexist",   "f@-spr3calccheck",       "f@-spr3calccheckvar",
      "f@-spr3getmovevector",    "f@-spr3cdlinesprite",     "f@-spr3cdlinespritevar", "f@-spr3cdlinespritemat",
      "f@-spr3getglobaltexanim", "f@-spr3setglobaltexanim", "f@-spr3getsequence",     "f@-spr3countshots",
      "f@-spr3getmaterialdata"};
  // In each row the first number equals the function's parameter count and the second is 1 when it
  // returns a value, as in 4, 0 for spr3getsize. A changed signature must be changed here too, and
  // a new native also needs its name at the same index and a higher ZXspr3NativeCount.
  const ZXnativeRecord records[ZXspr3NativeCount] = {
      {names[0], ZXnativeFunction(spr3getpics), 1, 1, 0},
      {names[1], ZXnativeFunction(spr3getduration), 1, 1, 0},
      {names[2], ZXnativeFunction(spr3preload), 1, 0, 0},
      {names[3], ZXnativeFunction(spr3getsize), 4, 0, 0},
      {names[4], ZXnativeFunction(spr3getboundingbox), 3, 0, 0},
      {names[5], ZXnativeFunction(spr3doescheckexist), 3, 1, 0},
      {names[6], ZXnativeFunction(spr3calccheck), 5, 0, 0},
      {names[7], ZXnativeFunction(spr3calccheckvar), 7, 0, 0},
      {names[8], ZXnativeFunction(spr3getmovevector), 6, 1, 0},
      {names[9], ZXnativeFunction(spr3cdlinesprite), 5, 1, 0},
      {names[10], ZXnativeFunction(spr3cdlinespritevar), 7, 1, 0},
      {names[11], ZXnativeFunction(spr3cdlinespritemat), 4, 1, 0},
      {names[12], ZXnativeFunction(spr3getglobaltexanim), 2, 0, 0},
      {names[13], ZXnativeFunction(spr3setglobaltexanim), 2, 0, 0},
      {names[14], ZXnativeFunction(spr3getsequence), 5, 1, 0},
      {names[15], ZXnativeFunction(spr3countshots), 3, 1, 0},
      {names[16], ZXnativeFunction(spr3getmaterialdata), 3, 1, 0},
  };
  ZXnativeRegister(static_cast<i32>(std::size(records)), records);
}
