/*
 * Stores name texts once in a growing character pool and maps name ids back to them. Interning
 * yields a pool offset, which registration then hashes and records under its id. Offsets are kept
 * instead of pointers because the pool moves when it grows.
 */
#include "engine/script/names.h"

#include <cstring>
#include <vector>

namespace {
struct NamePool {
  std::vector<char> pool;
  std::vector<u32> index;  // pool offsets in ascending order of their names
  struct IdEntry {
    u32 id;
    u32 offset;
  };
  std::vector<IdEntry> ids;
};

// A function-local static is ready even when a static initialiser in another module asks for it
// first.
NamePool& names() {
  static NamePool p;
  return p;
}
}  // namespace

u32 ZXcrc32(const void* data, size_t size, u32 crc) {
  const u8* p = static_cast<const u8*>(data);
  // Inverting on entry and exit lets calls be chained: passing the result for "a" as crc for "b"
  // gives the CRC of "ab".
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = zx_detail::kCrc32.v[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

u32 ZXnameIntern(const char* text) {
  NamePool& n = names();
  if (n.pool.empty()) {
    // The empty text takes offset 0, so the index is never empty in the search.
    n.pool.push_back('\0');
    n.index.push_back(0);
  }
  size_t lo = 0, hi = n.index.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int cmp = std::strcmp(n.pool.data() + n.index[mid], text);
    if (cmp == 0) return n.index[mid];
    if (cmp < 0) lo = mid + 1;
    else hi = mid;
  }
  u32 offset = static_cast<u32>(n.pool.size());
  n.pool.insert(n.pool.end(), text, text + std::strlen(text) + 1);
  // The search ends with lo at the first greater name, so inserting there keeps the index sorted.
  n.index.insert(n.index.begin() + static_cast<std::ptrdiff_t>(lo), offset);
  return offset;
}

u32 ZXnameRegister(u32 poolOffset) {
  NamePool& n = names();
  if (poolOffset >= n.pool.size()) return 0;
  u32 id = ZXnameHash(n.pool.data() + poolOffset);
  for (const auto& e : n.ids)
    if (e.id == id) return id;
  n.ids.push_back({id, poolOffset});
  return id;
}

const char* ZXnameOf(u32 id) {
  NamePool& n = names();
  for (const auto& e : n.ids)
    if (e.id == id) return n.pool.data() + e.offset;
  return nullptr;
}

const char* ZXnameOrEmpty(u32 id) {
  const char* name = ZXnameOf(id);
  return name ? name : "";
}
