// The natives of the network layer for scripts run by an interpreter, and
// the natives of the internet-lobby service, which has no implementation in
// this program. The compiled game does not use them: it calls the engine's
// operations directly.
//
// The tables are merged into the engine's native table at start (lobby
// first, then network). Each name is "f", the placeholder '@', "-" and the
// native's name; the merge replaces the placeholder in the name itself, so
// the names are writable.
#pragma once

#include <span>

#include "engine/core/types.h"

struct ZXnetNative {
  char name[40];
  void* function;
  u32 argumentCount;
  u32 resultCount;
};

std::span<ZXnetNative> ZXnetNativeTable();   // the 36 network natives
std::span<ZXnetNative> ZXtbgsNativeTable();  // the 26 lobby natives, all without a body

// The interpreter's catch-all handler of type 255 (installed by the first
// "netevent-register"): would hand the message to the script's receiver.
void ZXnetEventDispatch(u32 sender, i32 type, i32 length, const u8* data);
