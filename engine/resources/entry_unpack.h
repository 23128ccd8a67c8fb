// Unpacking the packed data of a stored resource entry by its packing method.
#pragma once

#include "base/types.h"

// Unpacks n packed bytes into exactly `size` bytes at `out`. Method 3 first
// undoes its scrambling in place, so `packed` is changed. False when the
// stream is damaged: a method above 4, a code that needs more packed bytes
// than are left, output that would run past `size`, a copy that would start
// before the first output byte or read bytes it writes itself, or a stream
// that ends before `size` bytes are written. On false the output is garbage.
bool ZXbitUnpack(u8 method, u8* packed, u32 n, u8* out, u32 size);

// Whether ZXbitUnpack would succeed, found by a dry run over the packed bytes
// that writes nothing and changes nothing: so a damaged entry's stated size
// is refused before anything is allocated for it.
bool ZXbitUnpackGives(u8 method, const u8* packed, u32 n, u32 size);

// The most bytes that n packed bytes can unpack to with the method (0 for an
// unknown method): a stated unpacked size above it is damage.
u64 ZXbitUnpackLimit(u8 method, u32 n);
