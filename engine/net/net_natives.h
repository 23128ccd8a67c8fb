// The natives of the network layer for scripts run by an interpreter, and
// the natives of the internet-lobby service, which has no implementation in
// this program. The compiled game does not use them: it calls the engine's
// operations directly. A static initialiser of net_natives.cpp merges both
// tables into the native table, the lobby's first.
#pragma once

#include "base/types.h"

// The 36 network natives.
void ZXnetRegisterNatives();
// The 26 lobby natives "tbgsbase-...", bound to the native stubs.
void ZXtbgsRegisterNatives();

// The interpreter's catch-all handler of type 255 (installed by the first
// "netevent-register"): hands the message to the script's receiver, which
// takes the interpreter's object call, fatal in this program.
void ZXnetEventDispatch(u32 sender, i32 type, i32 length, const u8* data);
