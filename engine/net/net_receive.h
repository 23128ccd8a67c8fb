// The receive loop, polled every frame by the game while a network game or
// its set-up runs: empties the session's queue and hands every message to
// the handler of its type; a player leaving becomes type 240, chat type 241.
// One call handles at most ZXnetReceiveMessagesMax messages, so that a flood
// cannot stall a frame; the rest waits for the next frame.
#pragma once

#include "base/types.h"

constexpr u32 ZXnetReceiveBufferSize = 4096;
constexpr u32 ZXnetReceiveMessagesMax = 256;

// The buffer that direct messages are received in.
u8* ZXnetReceiveBuffer();

// False when the connection or the session is lost, else true.
bool ZXnetReceive();
