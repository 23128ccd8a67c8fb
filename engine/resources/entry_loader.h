// Loading resource entries by id: the one way to an entry's contents.
//
// ZXbitLoad returns the entry in the memory cache, reading and unpacking it
// from its archive when the cache does not hold it yet. The block belongs to
// the cache: a caller that keeps it beyond the current call pins or locks it.
// It never returns null or a partly filled block: a missing or damaged sound
// or texture gives a placeholder, any other missing or damaged entry ends the
// program through the crash path. Layout of the cached form: entry_types.h.
#pragma once

#include "base/types.h"

// Type ZXbitAnyType accepts any type; a version whose low 16 bits are 0xFFFF
// any version. A request for a texture (4/12) accepts a font image (8/16).
u8* ZXbitLoad(u32 id, u32 variant, i32 type, u32 version);

// The end of an entry whose contents its user found inconsistent while it was
// loaded (a load hook that checks what it will read): the trace line and the
// fatal "possibly damaged" text, as for an entry that could not be read.
[[noreturn]] void ZXbitEntryDamaged(u32 id, const char* problem);

// The display's pixel format, set by the render drivers when they open the
// display: a new format flushes the cache.
void ZXbitSetPixelFormat(u32 redMask, u32 greenMask, u32 blueMask, u32 bytesPerPixel);
// Called when the driver closes: flushes the cache and forgets the format.
void ZXbitFlushTextures();

// Within the resource module: forgets the pixel format.
void ZXbitPixelFormatReset();
