#include "engine/resources/preload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_references.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/name_directory.h"
#include "graphics/render/render_table.h"

namespace {

// Texture ids from here to animationIdsEnd name a global texture animation;
// its frames are animationFrameBase + (bits 8 to 15 of the id) x 256 + frame.
constexpr u32 animationIdsStart = 0x80000000u;
constexpr u32 animationIdsEnd = 0x8FFFFFFFu;
constexpr u32 animationFrameBase = 0x80000000u;
constexpr u32 animationSlotMask = 0x0000FF00u;
constexpr u32 animationFrames = 256;

struct Counters {
  u32 total = 0;
  u32 textures = 0;
  u32 sounds = 0;
  u32 sprites = 0;         // first form (type 7)
  u32 layeredSprites = 0;  // second form (type 12)
  u32 objects = 0;
};

struct Preload {
  std::vector<ZXpreloadEntry> list;
  std::unordered_set<u32> listed;
  Counters bytes;
  // The highest index run so far. An id that does not exist keeps its kind
  // unknown when it runs; the insertion rule alone would then put entries
  // added later right behind it, before the run, where they would never be
  // run. Nothing is ever inserted at or before this index.
  i64 ran = -1;
};

Preload& preload() {
  static Preload p;
  return p;
}

bool preloadSwitchedOff() {
  const char* options = std::getenv("ZXOPTIONS");
  return options && std::strstr(options, "nopreload");
}

// Puts the entry behind the last entry that satisfies `after`, or at the end
// when none does, but never before the run.
template <typename After>
void insertBehind(u32 id, u32 kind, After after) {
  Preload& p = preload();
  size_t at = p.list.size();
  for (size_t i = p.list.size(); i-- > 0;) {
    if (after(p.list[i])) {
      at = i + 1;
      break;
    }
  }
  at = std::max<size_t>(at, static_cast<size_t>(p.ran + 1));
  p.list.insert(p.list.begin() + static_cast<std::ptrdiff_t>(at), {id, kind});
  p.listed.insert(id);
}

// Adds with a kind; ZXpreloadAdd's own placement is separate.
bool addKind(u32 id, u32 kind) {
  Preload& p = preload();
  if (p.listed.count(id)) {
    if (kind != ZXbitKindUnknown) {
      for (ZXpreloadEntry& e : p.list)
        if (e.id == id && e.kind == ZXbitKindUnknown) e.kind = kind;
    }
    return false;
  }
  if (kind == ZXbitKindUnknown) insertBehind(id, kind, [](const ZXpreloadEntry&) { return true; });
  else insertBehind(id, kind, [](const ZXpreloadEntry& e) { return e.kind != ZXbitKindUnknown; });
  return true;
}

void addAnimationFrames(u32 id) {
  u32 base = animationFrameBase | (id & animationSlotMask);
  u32 first = 0;
  while (first < animationFrames && !ZXbitExists(base + first, 0)) ++first;
  if (first == animationFrames) return;
  u32 last = first;
  while (last + 1 < animationFrames && ZXbitExists(base + last + 1, 0)) ++last;
  for (u32 frame = last + 1; frame-- > first;) addKind(base + frame, ZXbitTypeTexture);
}

void addReference(void*, u32 id, u32 kind) {
  if (kind == ZXbitKindUnknown) ZXpreloadAdd(id);
  else ZXpreloadAddKind(id, kind);
}

void traceSummary() {
  const Preload& p = preload();
  const Counters& c = p.bytes;
  ZXtrace("\n\n--------------------------\n\nPRELOADING DONE\n\n");
  ZXtrace("%i entries total\n", static_cast<int>(p.list.size()));
  ZXtrace("%i byte total (%i byte without textures)\n", c.total, c.total - c.textures);
  ZXtrace(
      "  %i byte textures\n  %i byte sounds\n  %i byte sprites (%i byte V1, %i byte V2)\n  %i byte objects\n  %i "
      "byte misc\n\n",
      c.textures, c.sounds, c.sprites + c.layeredSprites, c.sprites, c.layeredSprites, c.objects,
      c.total - c.sounds - c.textures - c.objects - c.sprites - c.layeredSprites);
}

}  // namespace

void ZXpreloadClear() {
  preload() = Preload{};
  ZXrenderEvictTextures();
  ZXbitSetTrace(0);
}

void ZXpreloadAdd(u32 id) {
  if (preload().listed.count(id)) return;
  insertBehind(id, ZXbitKindUnknown, [](const ZXpreloadEntry& e) { return e.kind == ZXbitKindUnknown; });
}

bool ZXpreloadAddKind(u32 id, u32 kind) {
  bool added = addKind(id, kind);
  if (added && kind == ZXbitTypeTexture && id >= animationIdsStart && id <= animationIdsEnd)
    addAnimationFrames(id);
  return added;
}

u32 ZXpreloadCount() { return static_cast<u32>(preload().list.size()); }

ZXpreloadEntry ZXpreloadGet(u32 index) {
  const Preload& p = preload();
  return index < p.list.size() ? p.list[index] : ZXpreloadEntry{0, ZXbitKindUnknown};
}

void ZXpreloadRun(u32 index) {
  Preload& p = preload();
  if (index >= p.list.size()) return;
  p.ran = std::max<i64>(p.ran, index);
  if (preloadSwitchedOff()) return;
  ZXpreloadEntry entry = p.list[index];
  if (!ZXbitExists(entry.id, 0)) return;

  Counters& c = p.bytes;
  u8* data = nullptr;
  auto load = [&](i32 type, u32 version) {
    data = ZXbitLoad(entry.id, 0, type, version);
    c.total += ZXmemSize(data);
  };
  if (entry.kind == ZXbitTypeSound) load(static_cast<i32>(ZXbitTypeSound), ZXbitVersionSound);
  else if (entry.kind != ZXbitTypeTexture) load(ZXbitAnyType, ZXbitAnyVersion);
  u32 type = entry.kind;
  ZXbitEntryType(entry.id, 0, &type, nullptr);
  p.list[index].kind = type;

  switch (type) {
    case ZXbitTypeSound:
      c.sounds += ZXmemSize(data);
      break;
    case ZXbitTypeTexture:
      c.textures += ZXrenderPreloadTexture(entry.id, 0);
      break;
    case ZXbitTypeFontImage:
      c.total += ZXrenderPreloadTexture(entry.id, 0);
      break;
    case ZXbitTypeSprite:
    case ZXbitTypeLayeredSprite:
    case ZXbitTypeObject:
    case ZXbitTypeMaterialSet:
    case ZXbitTypeRecordSet: {
      // Listed as a texture but stored as something that refers to others.
      if (!data) load(ZXbitAnyType, ZXbitAnyVersion);
      u32 size = ZXmemSize(data);
      ZXmemLock(data);
      ZXbitForEachReference(data, size, type, addReference, nullptr);
      ZXmemUnlock(data);
      if (type == ZXbitTypeSprite) c.sprites += size;
      else if (type == ZXbitTypeLayeredSprite) c.layeredSprites += size;
      else if (type == ZXbitTypeObject) c.objects += size;
      break;
    }
    default:
      break;
  }
  if (index + 1 == p.list.size()) traceSummary();
}
