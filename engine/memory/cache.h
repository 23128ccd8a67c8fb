// The memory cache: one pool, set up at start, that holds every resource entry
// in use, found by the key (id, variant).
//
// The pool holds a hash table, a reserved area and the block area: a gapless
// run of blocks of whole 256-byte units, each a header followed by its data,
// the data on a 256-byte boundary, ended by a sentinel. When no free block
// fits, the cache evicts entries that are neither pinned nor locked, choosing
// the range whose newest entry was used longest ago (load cost weighs in).
// Main thread only.
#pragma once

#include "base/types.h"

// Sets the cache up with a pool of `cacheSize` bytes (the start-up sizes it
// by physical memory, ZXcacheSize). Called once at start-up, before the
// archives are scanned; a later call (tests) starts a new, empty
// cache.
void ZXmemInit(u32 cacheSize);

// The data of a new entry of `size` bytes under (id, variant). Never fails: a
// cache that cannot make room even after a flush ends the program.
u8* ZXmemAlloc(u32 size, u32 id, u32 variant);
// The data of the cached entry, or null; does not mark it used. Id
// 0xFFFFFFFF is never cached.
u8* ZXmemFind(u32 id, u32 variant);
// Marks the entry used now (the frame's start time).
void ZXmemTouch(const void* data);
// The size the entry was allocated with; 0 for an address that holds none.
u32 ZXmemSize(const void* data);
// Frees the entry unless it is pinned or locked.
void ZXmemFree(const void* data);
// Frees every entry that is neither pinned nor locked.
void ZXmemFlush();
// Hard lock count of the entry up or down.
void ZXmemLock(const void* data);
void ZXmemUnlock(const void* data);
// Soft lock: `variable` is the address of a pointer variable that points
// into a cached entry. Unpin with the address of the same variable.
void ZXmemPin(void* variable);
void ZXmemUnpin(void* variable);
// Measure a load: the time until the stop becomes the entry's load cost.
void ZXmemLoadTimerStart();
void ZXmemLoadTimerStop(const void* data);

// The handler of failed heap allocations (installed by ZXmemInit): ends the
// program through the crash path.
[[noreturn]] void ZXmemOutOfMemory();

// Facts for tests and statistics.
u32 ZXmemBucketCount();
constexpr u32 ZXmemUnit = 256;
constexpr u32 ZXmemPinMax = 200;
// The last-use stamp of the entry (1 = allocated, not used yet); 0 for an
// address that holds none.
u32 ZXmemLastUse(const void* data);
// Bytes of the block (header and data) that holds the entry; 0 when none.
u32 ZXmemBlockLength(const void* data);
