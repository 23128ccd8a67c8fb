// The native-function tables: the script-callable engine functions, merged
// into one table whose names are registered in the name pool.
//
// Compiled script code calls the engine's functions directly; the merged
// table only records them by name id. A module merges its table with
// ZXnativeRegister, typically from a static initialiser.
#pragma once

#include "base/types.h"

using ZXnativeFn = void (*)();

struct ZXnativeRecord {
  // "f@-" and the native's name, in writable storage: the merge replaces the
  // '@' by 'A' + the argument count ("f@-random" becomes "fB-random").
  char* name;
  ZXnativeFn function;
  u32 argumentCount;
  u32 resultCount;   // 0 or 1
  u32 nameId;        // 0 in a table; set at the merge to the name id of the completed name
};

constexpr i32 ZXnativeBuiltinCount = 206;

// Appends count records to the merged table (the built-in table comes first
// at the first merge), completes the names that still hold the placeholder
// and registers every name again.
void ZXnativeRegister(i32 count, const ZXnativeRecord* records);
const ZXnativeRecord* ZXnativeTable();
i32 ZXnativeCount();

template <class F>
ZXnativeFn ZXnativeFunction(F* f) {
  return reinterpret_cast<ZXnativeFn>(f);
}

// The functions of the natives without a body.
i32 ZXnativeZero();
void ZXnativeVoid(...);
// Where an interpreter's object call would stand: fatal "zs objectcall".
[[noreturn]] void ZXobjectCallFail();

namespace zx_detail {
// The built-in table, in its order.
void builtinNatives(ZXnativeRecord* out);
}  // namespace zx_detail
