// Sending single messages: the synchronous path, and the asynchronous one
// through the packet pool (which the internet simulator also delays from).
#pragma once

#include <vector>

#include "base/types.h"
#include "platform/net/net.h"

constexpr i32 ZXnetDirectPayloadMax = 255;  // payload of a message sent by ZXnetSend
constexpr u32 ZXnetPriorityDefault = 0xFFFF;

struct ZXnetPacketSlot {
  u8 packet[256];  // type byte and up to 255 payload bytes
  u8 inUse;
  u32 messageId;   // given by an asynchronous send
  u32 queueTime;
  u32 dueTime;     // 0: not delayed
  u32 destination;
  u8 guaranteed;
  u32 priority;
  u32 payloadLength;
};

// 30 slots, 300 with the simulator; allocated zeroed at start-up.
void ZXnetPoolAllocate();
const std::vector<ZXnetPacketSlot>& ZXnetPool();

void ZXnetSend(u32 destination, u8 type, i32 length, const void* data, u8 guaranteed, u32 priority,
               u8 asynchronous);
// The simulator's delayed packets whose time has come leave; false on a
// send failure that the receive loop reports.
bool ZXnetPoolReleaseDue();
// A send-complete message of the session: frees the slot of that message.
void ZXnetPoolSendComplete(u32 messageId);

// A guaranteed or unguaranteed packet from the own player (streams, tokens).
PLnetResult ZXnetSendPacket(u32 destination, bool guaranteed, const void* data, u32 size);
// A lost connection traces "Net: connection lost [tag]" and sets the flag; so
// does an invalid-parameters answer when alsoInvalid is set.
void ZXnetNoteSendResult(PLnetResult r, const char* tag, bool alsoInvalid);
