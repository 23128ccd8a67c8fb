// The stream of sub-messages: larger messages travel as sub-messages
// {u8 type, u16 length, payload} packed into packets of type 224, split at
// the session's packet limit, the last packet ended by 225. The receiving
// side reassembles each sender's sub-messages in a buffer of that sender's
// own, so that nothing else (another sender, a message being built) can
// overwrite a sub-message that spans packets.
#pragma once

#include "base/types.h"

// The largest sub-message taken in: the size of the message buffer that
// builds every message of this system.
constexpr u32 ZXnetSubMessageMax = 25500;
constexpr i32 ZXnetStreamSenders = 20;  // senders reassembled at the same time

void ZXnetStreamStart(u32 destination);
void ZXnetStreamAdd(u8 type, i32 length, const void* data);
void ZXnetStreamEnd();

// The handler of type 224: data is the packet behind its type byte.
void ZXnetStreamReceive(u32 sender, i32 type, i32 length, const u8* data);
// Forgets every sender's partial stream (leaving a session), or one sender's
// (a player left).
void ZXnetStreamTableEmpty();
void ZXnetStreamForget(u32 sender);
i32 ZXnetStreamRecordCount();
