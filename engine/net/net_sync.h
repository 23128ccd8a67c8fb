// The synchronisation barrier: waits until every player of the list has
// sent the one-byte token 226. No time-out: a player who leaves is no longer
// awaited, and a lost connection ends it. A machine that has seen every
// token sends one more, so that a machine that entered the barrier later,
// after this one's earlier tokens, is not left waiting.
#pragma once

#include "base/types.h"

// False when receiving failed, true when all players are synchronised.
bool ZXnetSync();
// The handler of type 226 while the barrier runs: the sender is synchronised.
void ZXnetSyncHandler(u32 sender, i32 type, i32 length, const u8* data);
