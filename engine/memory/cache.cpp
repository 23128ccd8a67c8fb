/*
 * Carves one heap pool into blocks and finds entries through a chained hash table at the pool's
 * start. Block lengths lead forward to the sentinel, and a bitmap of header positions leads back.
 * An allocation scans the area for the cheapest place, evicts what it covers there and links the
 * new entry; if no place is acceptable, it flushes and scans once more. Touches and load timing
 * set the costs that decide which entries go, while pins and locks keep entries in place.
 * ZXmemInit has to run first, and all of this works on the shared g_cache.
 */
#include "engine/memory/cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/shell/progress_dialog.h"
#include "engine/shell/shell_state.h"
#include "engine/stats/clock.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"
#include "platform/system/clock.h"

namespace {

// Block header, directly in front of the block's data.
struct Block {
  u32 length;   // to the next header; 0 in the sentinel
  // Also tells free from used: 0 means free, so no live entry may ever be stamped 0.
  u32 lastUse;  // ms stamp of the last use; lastUseFree, lastUseFresh
  u32 id;
  u32 variant;
  u16 softLocks;  // pins
  u16 hardLocks;
  u32 dataSize;  // what the user asked for
  u32 loadCost;  // performance-counter ticks the load took
  Block* next;   // in the same hash bucket
  u8* data() { return reinterpret_cast<u8*>(this) + sizeof(Block); }
};

constexpr u32 lastUseFree = 0;
// Together with a load cost of 0 this makes a new entry the cheapest one to evict. Until it is
// touched, pinned or locked, the next allocation may take its place.
constexpr u32 lastUseFresh = 1;  // allocated, not used yet
constexpr u32 sentinelMark = 0xFFFFFFFFu;
constexpr u16 sentinelLocks = 0xFFFF;

constexpr u32 poolSlack = 1024;
constexpr u32 reservedBytes = 64000;

// Costs of a place for a new block; only costs below placeAcceptBelow are
// taken, and a free fit that wastes less than placeGoodFit ends the search.
constexpr u32 placeImpossible = 0xFFFFFFFFu;
// A free fit costs its wasted bytes, so below this value it beats every eviction. An unlocked
// range is accepted only while its newest stamp plus weighted load cost stays under 0x20000000. A
// pin lifts the cost to at least 0x60000000 and a lock higher still, both past placeAcceptBelow.
constexpr u64 placeEviction = 0x20000000u;
constexpr u64 placePinned = 0x40000000u;
constexpr u64 placeLocked = 0x7FFFFFFFu;
constexpr u32 placeAcceptBelow = 0x40000000u;
constexpr u32 placeGoodFit = 1024;
constexpr u64 loadCostWeight = 5;

constexpr u32 neverCachedId = 0xFFFFFFFFu;
constexpr u32 hashVariantFactor = 557;
// Must stay ascending: ZXmemInit takes the first count that is not below the cache size in KB, or
// the last one if all are smaller.
constexpr u32 bucketCounts[] = {
    97,    277,   557,   1031,  1511,  2011,  2309,  2551,  2801,  3083,  3221,  3511,
    3769,  4001,  4253,  4507,  4787,  5003,  5237,  5501,  5791,  6007,  6449,  6577,
    6761,  7001,  7507,  8009,  8501,  9001,  9511,  10007, 11003, 12007, 13001, 14009,
    15013, 16001, 18013, 20011, 22003, 24001, 26003, 28001, 30011, 35023, 40009, 45007,
    50021, 55001, 60013, 65003, 70001, 80021, 90001, 99991};

// The statistics log keys a variant of 0 as this.
constexpr u32 statVariantZero = 0x80000000u;

// Keeps the block as well as the variable's address, so an unpin finds the right block even when
// the variable has since changed.
struct Pin {
  Block* block;
  void* variable;
};

struct Cache {
  u8* pool = nullptr;
  Block** table = nullptr;
  u32 buckets = 0;
  u8* area = nullptr;  // the first block header
  u32 areaLength = 0;
  std::vector<u64> starts;  // one bit per 256-byte unit: a block header starts there
  Pin pins[ZXmemPinMax];
  u32 pinCount = 0;
  u32 loadTimerStart = 0;
};

Cache g_cache;

const i32 g_memoryUsageLog = ZXstatRegister("Memory usage");
void memUseFrame();
CStatCounter g_memUseCounter("MemUse [k]", 0.0f, 32768.0f, 100, memUseFrame);
void memUseFrame() { g_memUseCounter.add(static_cast<f32>(ZXstatGet(g_memoryUsageLog) / 1024)); }

void statSample(const Block* b) {
  if (ZXstatLogOn())
    ZXstatSampleTimed(g_memoryUsageLog, static_cast<i32>(b->dataSize), b->id,
                      b->variant ? b->variant : statVariantZero);
}

u32 unitOf(const Block* b) {
  return static_cast<u32>((reinterpret_cast<const u8*>(b) - g_cache.area) / ZXmemUnit);
}
Block* blockAtUnit(u64 unit) { return reinterpret_cast<Block*>(g_cache.area + unit * ZXmemUnit); }
// Unit 70, for example, is bit 6 of word 1. These bits must change together with the block chain,
// because address lookups and backward steps rely on them.
void markStart(const Block* b) { g_cache.starts[unitOf(b) / 64] |= u64{1} << (unitOf(b) % 64); }
void clearStart(const Block* b) { g_cache.starts[unitOf(b) / 64] &= ~(u64{1} << (unitOf(b) % 64)); }
bool isStart(u64 unit) { return (g_cache.starts[unit / 64] >> (unit % 64)) & 1; }

Block* firstBlock() { return reinterpret_cast<Block*>(g_cache.area); }
Block* sentinel() { return blockAtUnit(g_cache.areaLength / ZXmemUnit - 1); }
Block* nextOf(Block* b) { return reinterpret_cast<Block*>(reinterpret_cast<u8*>(b) + b->length); }
// The length test excludes the sentinel, whose lastUse is not the free mark.
bool holdsEntry(const Block* b) { return b->lastUse != lastUseFree && b->length != 0; }

// The header that starts at the highest unit below `unit`, or null.
Block* headerBelow(u64 unit) {
  if (unit == 0) return nullptr;
  u64 u = unit - 1;
  u64 word = u / 64;
  u32 bit = static_cast<u32>(u % 64);
  // Masks off the bits above the wanted unit: for unit 70, u is 69, so bits 0 to 5 of word 1
  // remain. Bit 63 needs its own case because a shift by 64 is undefined.
  u64 bits = g_cache.starts[word] & (bit == 63 ? ~u64{0} : ((u64{1} << (bit + 1)) - 1));
  for (;;) {
    if (bits) return blockAtUnit(word * 64 + 63 - static_cast<u64>(__builtin_clzll(bits)));
    if (word == 0) return nullptr;
    bits = g_cache.starts[--word];
  }
}

bool inArea(const u8* p) {
  return g_cache.area && p >= g_cache.area && p < reinterpret_cast<u8*>(sentinel());
}

// The entry whose data starts at `data`, or null for any other address.
Block* entryOf(const void* data) {
  const u8* p = static_cast<const u8*>(data);
  // An address inside the very first header would make the offset below negative.
  if (!inArea(p) || p < g_cache.area + sizeof(Block)) return nullptr;
  u64 offset = static_cast<u64>(p - sizeof(Block) - g_cache.area);
  // Only an exact data start passes. An address inside a block, or one whose block was merged into
  // a neighbour, has no start bit, so its bytes are never read as a header.
  if (offset % ZXmemUnit || !isStart(offset / ZXmemUnit)) return nullptr;
  Block* b = blockAtUnit(offset / ZXmemUnit);
  return holdsEntry(b) ? b : nullptr;
}

// The entry whose block holds the address anywhere, or null.
Block* entryHolding(const void* address) {
  const u8* p = static_cast<const u8*>(address);
  if (!inArea(p)) return nullptr;
  // The + 1 lets a header in the address's own unit count, as headerBelow looks strictly below its
  // argument.
  Block* b = headerBelow(static_cast<u64>(p - g_cache.area) / ZXmemUnit + 1);
  return b && holdsEntry(b) ? b : nullptr;
}

u32 bucketOf(u32 id, u32 variant) { return (hashVariantFactor * variant + id) % g_cache.buckets; }

void link(Block* b) {
  Block*& head = g_cache.table[bucketOf(b->id, b->variant)];
  b->next = head;
  head = b;
}

// The bucket is computed from id and variant, so these must not change while the block is linked.
void unlink(Block* b) {
  for (Block** p = &g_cache.table[bucketOf(b->id, b->variant)]; *p; p = &(*p)->next) {
    if (*p == b) {
      *p = b->next;
      break;
    }
  }
  b->next = nullptr;
}

// Leaves the block's length and start bit alone, so that place can still walk over it.
void evict(Block* b) {
  ZXtrace("$$$ evict %08x.%08x\n", b->variant, b->id);
  unlink(b);
  b->lastUse = lastUseFree;
}

// Frees an entry and joins it with free neighbours; the free block that now
// covers it.
Block* release(Block* b) {
  // The caller must go on with the returned block: after a merge with the free block in front, b
  // is no longer a header.
  unlink(b);
  b->lastUse = lastUseFree;
  Block* after = nextOf(b);
  if (after->length != 0 && after->lastUse == lastUseFree) {
    clearStart(after);
    b->length += after->length;
  }
  Block* before = headerBelow(unitOf(b));
  if (before && before->lastUse == lastUseFree) {
    clearStart(b);
    before->length += b->length;
    b = before;
  }
  return b;
}

u64 blockBytesFor(u32 size) {
  // In 64 bits, so a size near the u32 limit cannot wrap. With a 40-byte header, 216 data bytes
  // fill one unit of 256 exactly, and 217 take 512.
  u64 bytes = sizeof(Block) + u64{size};
  return (bytes + ZXmemUnit - 1) / ZXmemUnit * ZXmemUnit;
}

// What placing `size` data bytes at b costs: free space by the bytes left
// over, eviction by the newest of the covered entries; placeImpossible when
// the range runs into the sentinel or b is a free block too small by itself.
u64 offsetOf(const Block* b) { return static_cast<u64>(reinterpret_cast<const u8*>(b) - g_cache.area); }

u32 placeCost(Block* b, u32 size) {
  // The end need not be rounded up, since blocks are whole units and any block that reaches it
  // covers the rounded size too.
  u64 end = offsetOf(b) + sizeof(Block) + u64{size};
  bool entries = false, pinned = false, locked = false;
  u64 newest = 0;
  for (Block* c = b; offsetOf(c) < end; c = nextOf(c)) {
    if (c->length == 0) return placeImpossible;
    if (holdsEntry(c)) {
      entries = true;
      // The most valuable entry sets the price of the whole range, so one recently used or
      // slow-loading entry protects its older neighbours.
      newest = std::max(newest, c->lastUse + loadCostWeight * c->loadCost);
      pinned |= c->softLocks != 0;
      locked |= c->hardLocks != 0;
    }
  }
  if (entries) {
    u64 cost = placeEviction + newest + (pinned ? placePinned : 0) + (locked ? placeLocked : 0);
    // Capped before narrowing, or a sum past 32 bits could wrap to a cheap cost.
    return static_cast<u32>(std::min<u64>(cost, placeImpossible));
  }
  u64 need = sizeof(Block) + u64{size};
  if (b->length < need) return placeImpossible;
  return static_cast<u32>(b->length - need);
}

Block* findPlace(u32 size) {
  Block* best = nullptr;
  u32 bestCost = placeAcceptBelow;
  for (Block* b = firstBlock(); b->length != 0; b = nextOf(b)) {
    u32 cost = placeCost(b, size);
    if (cost < bestCost) {
      best = b;
      bestCost = cost;
      // Only a free fit can be this cheap. With a 40-byte header, 216 bytes in a free block of 512
      // waste 256 and end the search; in one of 4096 they waste 3840 and the scan goes on.
      if (bestCost < placeGoodFit) break;
    }
  }
  return best;
}

void place(Block* b, u32 size, u32 id, u32 variant) {
  u64 needed = blockBytesFor(size);
  // Has to come before the new id and variant are written, as unlinking needs the old ones to find
  // the bucket.
  if (holdsEntry(b)) evict(b);
  while (b->length < needed) {
    // b grows with each pass, so this yields the next block not yet absorbed. The range cannot
    // reach the sentinel, because placeCost has refused such places.
    Block* c = nextOf(b);
    if (holdsEntry(c)) evict(c);
    clearStart(c);
    b->length += c->length;
  }
  // Both lengths are multiples of 256, so any remainder has room for a header and becomes a free
  // block.
  if (b->length > needed) {
    Block* rest = reinterpret_cast<Block*>(reinterpret_cast<u8*>(b) + needed);
    *rest = Block{static_cast<u32>(b->length - needed), lastUseFree, 0, 0, 0, 0, 0, 0, nullptr};
    markStart(rest);
    b->length = static_cast<u32>(needed);
  }
  b->lastUse = lastUseFresh;
  b->id = id;
  b->variant = variant;
  b->softLocks = 0;
  b->hardLocks = 0;
  b->dataSize = size;
  b->loadCost = 0;
  link(b);
}

void newHandler() { ZXmemOutOfMemory(); }

}  // namespace

void ZXmemInit(u32 cacheSize) {
  ZXprogressPrint("Memory cache manager (%iM)", static_cast<int>(cacheSize >> 20));
  std::set_new_handler(newHandler);

  std::free(g_cache.pool);
  // Forgets all pins and entries; data pointers from an earlier cache are invalid from here on.
  g_cache = Cache{};
  g_cache.pool = static_cast<u8*>(std::malloc(u64{cacheSize} + poolSlack));
  if (!g_cache.pool) ZXmemOutOfMemory();

  u32 kb = cacheSize / 1024;
  // A 64 MB cache is 65536 KB and gets 70001 buckets.
  g_cache.buckets = bucketCounts[std::size(bucketCounts) - 1];
  for (u32 n : bucketCounts) {
    if (n >= kb) {
      g_cache.buckets = n;
      break;
    }
  }
  g_cache.table = reinterpret_cast<Block**>(g_cache.pool);
  u8* reserved = g_cache.pool + sizeof(Block*) * g_cache.buckets;
  std::memset(g_cache.pool, 0, sizeof(Block*) * g_cache.buckets + reservedBytes);

  // The area starts where a block's data falls on a 256-byte boundary.
  uintptr_t firstData = reinterpret_cast<uintptr_t>(reserved + reservedBytes) + sizeof(Block);
  // Rounds the data address up, then steps back by one header. As lengths are whole units, every
  // later block's data is aligned as well.
  firstData = (firstData + ZXmemUnit - 1) / ZXmemUnit * ZXmemUnit;
  g_cache.area = reinterpret_cast<u8*>(firstData - sizeof(Block));
  u64 used = static_cast<u64>(g_cache.area - g_cache.pool);
  // The least that works is one unit for a block and one for the sentinel.
  if (used + 2 * ZXmemUnit > cacheSize) ZXfatal("memory cache of %u bytes is too small", cacheSize);
  g_cache.areaLength = static_cast<u32>((cacheSize - used) / ZXmemUnit * ZXmemUnit);
  g_cache.starts.assign(g_cache.areaLength / ZXmemUnit / 64 + 1, 0);

  Block* all = firstBlock();
  *all = Block{g_cache.areaLength - ZXmemUnit, lastUseFree, 0, 0, 0, 0, 0, 0, nullptr};
  markStart(all);
  Block* end = sentinel();
  *end = Block{0, sentinelMark, sentinelMark, sentinelMark, sentinelLocks, sentinelLocks, 0, 0, nullptr};
  markStart(end);
}

// Does not look for an existing entry with this key. A second one goes to the head of its bucket,
// so ZXmemFind returns the newer.
u8* ZXmemAlloc(u32 size, u32 id, u32 variant) {
  if (!g_cache.pool) ZXfatal("memory cache used before it was set up");
  Block* b = findPlace(size);
  if (!b) {
    ZXtrace("PANIC in ZXmemAlloc(%08x,%08x,%08x):\n", size, id, variant);
    ZXtrace("PANIC flush and retry...\n");
    // Also drops entries that callers may still point at; only pinned or locked data outlives an
    // allocation for certain.
    ZXmemFlush();
    b = findPlace(size);
    if (!b) {
      ZXtrace("PANIC CRASH - failed again!\n");
      ZXfatal("out of cache memory [%i/%x/%x]", static_cast<int>(size), id, variant);
    }
  }
  place(b, size, id, variant);
  statSample(b);
  return b->data();
}

u8* ZXmemFind(u32 id, u32 variant) {
  if (id == neverCachedId || !g_cache.pool) return nullptr;
  for (Block* b = g_cache.table[bucketOf(id, variant)]; b; b = b->next) {
    if (b->id == id && b->variant == variant) {
      statSample(b);
      return b->data();
    }
  }
  return nullptr;
}

void ZXmemTouch(const void* data) {
  if (Block* b = entryOf(data)) {
    // Entries touched in one frame share its start time, so they rank equally by age. A stamp of 0
    // would mark the entry free, hence the fallback to 1.
    u32 stamp = ZXframeStartMs ? ZXframeStartMs : ZXtimeMs();
    b->lastUse = stamp ? stamp : lastUseFresh;
  }
}

u32 ZXmemSize(const void* data) {
  Block* b = entryOf(data);
  return b ? b->dataSize : 0;
}

void ZXmemFree(const void* data) {
  Block* b = entryOf(data);
  if (!b) return;
  if (b->softLocks || b->hardLocks) {
    ZXtrace("$$$ tried to free locked block %08x.%08x (%i hard %i)\n", b->variant, b->id,
            b->softLocks, b->hardLocks);
    return;
  }
  release(b);
}

void ZXmemFlush() {
  if (!g_cache.pool) return;
  for (Block* b = firstBlock(); b->length != 0; b = nextOf(b)) {
    // Continuing from the merged block is needed, because b's own header may have vanished into
    // the one before it.
    if (holdsEntry(b) && !b->softLocks && !b->hardLocks) b = release(b);
  }
}

void ZXmemLock(const void* data) {
  if (Block* b = entryOf(data)) b->hardLocks++;
}

void ZXmemUnlock(const void* data) {
  if (Block* b = entryOf(data); b && b->hardLocks) b->hardLocks--;
}

void ZXmemPin(void* variable) {
  const void* target;
  // Copied bytewise since the variable's pointer type is unknown. It may point anywhere into the
  // block, whereas ZXmemLock needs the exact data start.
  std::memcpy(&target, variable, sizeof target);
  Block* b = entryHolding(target);
  if (!b) {
    ZXtrace("$$$ pin of %p: no cached entry there\n", target);
    return;
  }
  // Pins come and go around a use; this many at once means a lost unpin.
  if (g_cache.pinCount >= ZXmemPinMax) ZXfatal("more than %i pinned cache entries", ZXmemPinMax);
  b->softLocks++;
  g_cache.pins[g_cache.pinCount++] = {b, variable};
  statSample(b);
}

void ZXmemUnpin(void* variable) {
  for (u32 i = 0; i < g_cache.pinCount; ++i) {
    // Matches the variable's address, not what it holds now. If it was pinned twice, the older pin
    // goes first; an unknown variable is ignored.
    if (g_cache.pins[i].variable == variable) {
      g_cache.pins[i].block->softLocks--;
      std::copy(g_cache.pins + i + 1, g_cache.pins + g_cache.pinCount, g_cache.pins + i);
      g_cache.pinCount--;
      return;
    }
  }
}

// There is one start time for all loads, so a nested start replaces the outer one.
void ZXmemLoadTimerStart() { g_cache.loadTimerStart = static_cast<u32>(PLperfCounter()); }

void ZXmemLoadTimerStop(const void* data) {
  if (Block* b = entryOf(data)) {
    u32 now = static_cast<u32>(PLperfCounter());
    b->loadCost = now > g_cache.loadTimerStart ? now - g_cache.loadTimerStart
                                               : g_cache.loadTimerStart - now;
  }
}

void ZXmemOutOfMemory() {
  ZXfatal(
      "Out of memory. Please make sure that you have sufficient virtual memory (i.e. free space "
      "on your hard disk) available.");
}

u32 ZXmemBucketCount() { return g_cache.buckets; }

u32 ZXmemLastUse(const void* data) {
  Block* b = entryOf(data);
  return b ? b->lastUse : 0;
}

u32 ZXmemBlockLength(const void* data) {
  Block* b = entryOf(data);
  return b ? b->length : 0;
}
