/*
 * Builds one contiguous table out of the built-in natives and each module's records. Every merge
 * allocates a new block, copies the old records before the new ones, then completes and registers
 * the names. A table pointer obtained earlier is therefore invalid after a merge, while record
 * positions stay the same.
 */
#include "engine/script/natives.h"

#include <cstdlib>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/script/names.h"

namespace {

constexpr char kPlaceholder = '@';

// Null marks that no merge has happened; constant initialisation makes this hold before any
// module's static initialiser runs.
ZXnativeRecord* g_table = nullptr;
i32 g_count = 0;

void freeTable() {
  std::free(g_table);
  g_table = nullptr;
  g_count = 0;
}

// The built-in table exists from the start even when no module merges one.
const bool g_builtinsMerged = (ZXnativeRegister(0, nullptr), true);

}  // namespace

void ZXnativeRegister(i32 count, const ZXnativeRecord* records) {
  if (count < 0 || records == nullptr) count = 0;
  const bool first = g_table == nullptr;
  // On the first merge the built-ins count as old records: 10 module records give 206 + 10 = 216.
  const i32 old = first ? ZXnativeBuiltinCount : g_count;
  const i32 total = old + count;
  auto* table = static_cast<ZXnativeRecord*>(std::malloc(sizeof(ZXnativeRecord) * static_cast<size_t>(total)));
  if (table == nullptr) ZXfatal("ZX: out of memory merging %i natives", total);
  if (first) {
    zx_detail::builtinNatives(table);
    std::atexit(freeTable);
  } else {
    std::memcpy(table, g_table, sizeof(ZXnativeRecord) * static_cast<size_t>(old));
    std::free(g_table);
  }
  if (count > 0) std::memcpy(table + old, records, sizeof(ZXnativeRecord) * static_cast<size_t>(count));
  g_table = table;
  g_count = total;

  for (i32 i = 0; i < total; ++i) {
    ZXnativeRecord& r = table[i];
    // The records are copies but share the name text with the module's table, so this write shows
    // there too. A completed name no longer has the '@' and is left alone at later merges; 8
    // arguments give 'I'.
    if (r.name[0] != '\0' && r.name[1] == kPlaceholder) r.name[1] = static_cast<char>('A' + r.argumentCount);
    r.nameId = ZXnameRegister(ZXnameIntern(r.name));
  }
}

const ZXnativeRecord* ZXnativeTable() { return g_table; }
i32 ZXnativeCount() { return g_count; }

i32 ZXnativeZero() { return 0; }
void ZXnativeVoid(...) {}

void ZXobjectCallFail() { ZXfatal("zs objectcall"); }
