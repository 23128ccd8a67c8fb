// The entries that an entry refers to: the objects and sounds of sprites, the
// textures of 3D objects and of the composite entries, the records of the
// composite entries of type 11. The preload run adds them to its list.
//
// Every field is read through a bounds-checked offset from the record start
// (the first byte of the cached entry gives it), so a damaged entry yields
// fewer references, never a read outside the entry.
#pragma once

#include "base/types.h"

// Kinds that references are added with (the preload list's kinds).
constexpr u32 ZXbitKindUnknown = 0xFFFFFFFFu;  // type known only once processed

using ZXbitReferenceSink = void (*)(void* context, u32 id, u32 kind);

// Reports the references of a cached entry of `size` bytes (head included)
// whose stored type is `type`, in the order the preload run adds them.
void ZXbitForEachReference(const u8* entry, u32 size, u32 type, ZXbitReferenceSink sink, void* context);
