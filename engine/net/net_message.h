// The compiled game's side of messages: the receiver table that maps a
// message type to its receiver object (a netevent), the dispatch from the
// engine's catch-all handler, and the one message buffer in which the game
// builds every outgoing message and reads the incoming one.
#pragma once

#include "base/types.h"
#include "engine/net/message_buffer.h"

struct ZS_object;

// Plain pointers: a receiver clears its own entry when it is destroyed.
void ZXnetReceiverSet(i32 type, ZS_object* receiver);
ZS_object* ZXnetReceiverGet(i32 type);
// A registration installs ZS_netevent_dispatch as the handler of type 255
// when that is empty (never set, or emptied since).
void ZXnetReceiverInstallDispatch();

// The engine's catch-all handler: hands the message to the receiver of its
// type, else to the catch-all receiver (255), else drops it.
void ZS_netevent_dispatch(u32 sender, i32 type, i32 length, const u8* data);

CNetMessageBuffer& ZXnetMessage();

// A direct message: ZXnetMsgBegin, puts, ZXnetMsgSend. A stream message:
// ZXnetMsgStreamStart, ZXnetMsgStreamBegin, puts, ZXnetSendMessage.
void ZXnetMsgBegin(i32 destination, i32 type);
void ZXnetPutInt(i32 value);
void ZXnetPutFloat(f32 value);
void ZXnetPutString(const ZS_string* s);
void ZXnetMsgSend();
void ZXnetMsgStreamStart(i32 destination);
void ZXnetMsgStreamBegin(i32 type);
void ZXnetSendMessage();
