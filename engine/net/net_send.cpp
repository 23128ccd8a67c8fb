/*
 * Sends single messages as a type byte followed by the payload. ZXnetSend checks the length, then
 * either copies the message into a pool slot for an asynchronous send or uses sendNow, also when
 * the session lacks that ability or no slot is free. With the simulator on, a slot keeps the
 * packet until ZXnetPoolReleaseDue sends it, while sendNow bypasses the delay. A pending slot is
 * freed by ZXnetPoolSendComplete, or reused once stale. A lost connection is recorded in the
 * module state, where the receive loop sees it.
 */
#include "engine/net/net_send.h"

#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/core/random.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_module.h"
#include "engine/stats/clock.h"

namespace {

constexpr size_t kPoolSize = 30;
constexpr size_t kPoolSizeSim = 300;
constexpr u32 kSlotStaleMs = 60000;

std::vector<ZXnetPacketSlot> g_pool;

u32 sendFlags(bool guaranteed) { return guaranteed ? PLnetSendGuaranteed : 0; }

u32 priorityFor(u32 priority) {
  return (ZXnetState().caps.flags & PLnetCapsSendPrioritySupported) ? priority : 0;
}

// A slot is free when not in use, or when it has waited for longer than a minute.
ZXnetPacketSlot* freeSlot(u32 now) {
  // The unsigned difference survives a wrap of the millisecond clock: from 0xFFFFFF00 to 0x100 it
  // is 512. Taking back old slots keeps the pool from running dry when completions do not arrive.
  for (ZXnetPacketSlot& s : g_pool)
    if (!s.inUse || now - s.queueTime > kSlotStaleMs) return &s;
  return nullptr;
}

// Hands a slot's packet to the session: Send on level 3, an asynchronous
// SendEx on level 4.
PLnetResult sendSlot(ZXnetPacketSlot& s, u32 destination, bool guaranteed, u32 priority, u32 length) {
  ZXnetModule& st = ZXnetState();
  if (!st.dp.isLevel4())
    return PLnetSend(st.dp.get(), st.ownId, destination, sendFlags(guaranteed), s.packet, length + 1);
  return PLnetSendEx(st.dp.get(), st.ownId, destination, PLnetSendAsync | sendFlags(guaranteed), s.packet,
                     length + 1, priorityFor(priority), 0, nullptr, &s.messageId);
}

void sendNow(u32 destination, u8 type, i32 length, const void* data, bool guaranteed, u32 priority) {
  ZXnetModule& st = ZXnetState();
  if (ZXnetSim().on) ZXtrace("$$$ INTERNET SIMULATOR DOES NOT WORK WITH sync packets\n");
  u8 packet[256];
  packet[0] = type;
  if (length) std::memcpy(packet + 1, data, static_cast<size_t>(length));
  u32 size = static_cast<u32>(length) + 1;
  PLnetResult r = st.dp.isLevel4()
                      ? PLnetSendEx(st.dp.get(), st.ownId, destination, sendFlags(guaranteed), packet, size,
                                    priorityFor(priority), 0, nullptr, nullptr)
                      : PLnetSend(st.dp.get(), st.ownId, destination, sendFlags(guaranteed), packet, size);
  ZXnetNoteSendResult(r, "A(s)", true);
}

}  // namespace

// The size is chosen here, so the simulator's switch has to be set before this call.
void ZXnetPoolAllocate() { g_pool.assign(ZXnetSim().on ? kPoolSizeSim : kPoolSize, ZXnetPacketSlot{}); }

const std::vector<ZXnetPacketSlot>& ZXnetPool() { return g_pool; }

void ZXnetNoteSendResult(PLnetResult r, const char* tag, bool alsoInvalid) {
  if (r == PLnetErrConnectionLost || (alsoInvalid && r == PLnetErrInvalidParams)) {
    ZXtrace("Net: connection lost [%s]\n", tag);
    ZXnetState().connectionLost = 1;
  }
}

PLnetResult ZXnetSendPacket(u32 destination, bool guaranteed, const void* data, u32 size) {
  ZXnetModule& st = ZXnetState();
  return PLnetSend(st.dp.get(), st.ownId, destination, sendFlags(guaranteed), data, size);
}

void ZXnetSend(u32 destination, u8 type, i32 length, const void* data, u8 guaranteed, u32 priority,
               u8 asynchronous) {
  // This bound keeps the copies below and in sendNow within their 256 bytes: 255 of payload and 1
  // of type.
  if (length < 0 || length > ZXnetDirectPayloadMax) {
    ZXtrace("$$$ net: message of type %i with %i bytes not sent (at most %i)\n", type, length,
            ZXnetDirectPayloadMax);
    return;
  }
  ZXnetModule& st = ZXnetState();
  const ZXnetSimSettings& sim = ZXnetSim();
  if (asynchronous && (st.caps.flags & PLnetCapsAsyncSupported)) {
    // With a dropPercent of 25 the remainders 0 to 24 drop the packet.
    if (sim.on && !guaranteed && ZXrandom() % 100 < sim.dropPercent) return;
    u32 now = ZXtimeMs();
    ZXnetPacketSlot* s = freeSlot(now);
    if (s == nullptr) {
      ZXtrace("$$$ no async pakets available - sending sync\n");
    } else {
      // A stale slot may still be marked, so it starts as free and is marked again only if the
      // simulator holds the packet or the send is pending.
      s->inUse = 0;
      s->queueTime = now;
      s->packet[0] = type;
      if (length) std::memcpy(s->packet + 1, data, static_cast<size_t>(length));
      if (sim.on) {
        s->inUse = 1;
        s->destination = destination;
        s->guaranteed = guaranteed;
        s->priority = priority;
        s->payloadLength = static_cast<u32>(length);
        s->dueTime = now + ZXnetSimDelay(guaranteed, ZXrandom() % 100);
        if (s->dueTime == 0) s->dueTime = 1;  // 0 would mean "not delayed"
        return;
      }
      PLnetResult r = sendSlot(*s, destination, guaranteed, priority, static_cast<u32>(length));
      if (r == PLnetErrPending) s->inUse = 1;
      ZXnetNoteSendResult(r, "A", true);
      return;
    }
  }
  sendNow(destination, type, length, data, guaranteed, priority);
}

bool ZXnetPoolReleaseDue() {
  u32 now = ZXtimeMs();
  for (ZXnetPacketSlot& s : g_pool) {
    // The signed difference orders times across a clock wrap: now 0xFFFFFFF0 and due 0x10 give
    // -32, so the packet still waits.
    if (!s.inUse || s.dueTime == 0 || static_cast<i32>(now - s.dueTime) < 0) continue;
    PLnetResult r = sendSlot(s, s.destination, s.guaranteed, s.priority, s.payloadLength);
    // Cleared so that a slot still pending is not sent again by the next call.
    s.dueTime = 0;
    s.inUse = r == PLnetErrPending;
    if (r == PLnetErrConnectionLost || r == PLnetErrInvalidParams) {
      ZXnetNoteSendResult(r, "A2", true);
      continue;
    }
    if (PLnetFailed(r) && r != PLnetErrPending) {
      ZXtrace("$$$ netreceive error %08x\n", r);
      // Slots not yet visited stay due and are tried by a later call.
      return false;
    }
  }
  return true;
}

void ZXnetPoolSendComplete(u32 messageId) {
  for (ZXnetPacketSlot& s : g_pool) {
    if (s.messageId != messageId) continue;
    if (s.inUse) s.inUse = 0;
    else ZXtrace("$$$ sendcomplete on unused msg 0x%08x\n", messageId);
    return;
  }
  ZXtrace("$$$ sendcomplete on unknown msg 0x%08x\n", messageId);
}
