// The preload list: the entries a level will need, loaded one by one ahead of
// play. Running an entry adds the entries it refers to, so the list grows
// while it is worked through; textures are loaded into the render driver.
#pragma once

#include "base/types.h"

struct ZXpreloadEntry {
  u32 id;
  // ZXbitKindUnknown: added by id; else the type the caller expects (2 sound,
  // 4 texture, 1 text); once the entry has run, its stored type.
  u32 kind;
};

// Empties the list, has the render driver drop its textures, switches the
// load trace off and zeroes the byte counters.
void ZXpreloadClear();
// Adds the id with kind unknown, unless it is listed already.
void ZXpreloadAdd(u32 id);
// Adds the id with a kind; true when it was added. A listed id of unknown
// kind takes the kind in its place. A texture (kind 4) whose id lies from
// 0x80000000 to 0x8FFFFFFF also adds the frames of its texture animation.
bool ZXpreloadAddKind(u32 id, u32 kind);
u32 ZXpreloadCount();
// Runs the entry at the index; the caller runs 0, 1, 2, ... while the index is
// below ZXpreloadCount(), which grows during the run.
void ZXpreloadRun(u32 index);
// The entry at the index (tests and the level preload).
ZXpreloadEntry ZXpreloadGet(u32 index);
