/*
 * Keeps a small append-only table of values that is searched by name id and read directly by slot.
 * Modules that register the same name share one slot and therefore one value.
 */
#include "engine/script/engine_vars.h"

#include "engine/debug/hooks.h"
#include "engine/script/names.h"

namespace {

struct VarSlot {
  u32 id;
  u32 value;
};

// Plain zero-initialised storage: modules register from static initialisers,
// in any order.
VarSlot g_slots[ZXvarSlots];
i32 g_used = 0;

bool inUse(i32 slot) { return slot >= 0 && slot < g_used; }

}  // namespace

i32 ZXvarRegister(const char* name) {
  u32 id = ZXnameHash(name);
  for (i32 i = 0; i < g_used; ++i)
    if (g_slots[i].id == id) return i;
  // The search comes first, so a known name still gets its slot when the table is full.
  if (g_used == ZXvarSlots) ZXfatal("ZXvar: no slot left for %s", name);
  g_slots[g_used] = {id, 0};
  return g_used++;
}

u32 ZXvarSet(const char* name, u32 value) {
  u32 id = ZXnameHash(name);
  // A value set before the name is registered is not kept; the later registration starts at 0.
  for (i32 i = 0; i < g_used; ++i)
    if (g_slots[i].id == id) g_slots[i].value = value;
  return id;
}

void ZXvarSetByIndex(i32 slot, u32 value) {
  if (inUse(slot)) g_slots[slot].value = value;
}

u32 ZXvarGet(i32 slot) { return inUse(slot) ? g_slots[slot].value : 0; }
