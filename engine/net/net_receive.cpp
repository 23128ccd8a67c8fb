/*
 * Empties the session's queue into one static buffer and sorts by sender. System messages update
 * the player list, the streams and the packet pool or become messages of types 240 and 241; a
 * player's message goes to the handler of its first byte. Chat and player payloads point into the
 * shared buffer, so they hold only until the next receive. ZXnetReceive returns true when the
 * queue is empty, its quota is used up or a handler has left the session.
 */
#include "engine/net/net_receive.h"

#include <algorithm>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_handlers.h"
#include "engine/net/net_module.h"
#include "engine/net/net_send.h"
#include "engine/net/net_stream.h"

namespace {

alignas(8) u8 g_receiveBuffer[ZXnetReceiveBufferSize];

void playerLeft(u32 id) {
  ZXnetModule& st = ZXnetState();
  auto it = std::find_if(st.players.begin(), st.players.end(), [id](const ZXnetPlayer& p) { return p.id == id; });
  if (it == st.players.end()) return;
  // The entry goes before the handler runs, so the handler sees a list without the player; a
  // second notice for the same id finds nothing and delivers nothing.
  st.players.erase(it);
  ZXnetStreamForget(id);
  u8 payload[4];
  std::memcpy(payload, &id, sizeof id);
  ZXnetDeliver(PLnetSystemSender, ZXnetTypePlayerGone, sizeof payload, payload);
}

void nameSet(u32 id, const char* name) {
  for (ZXnetPlayer& p : ZXnetState().players)
    if (p.id == id) p.name.assign(name, name + std::strlen(name) + 1);
}

// Answers false when the loop ends with a lost session.
bool systemMessage(const PLnetSystemMessage& m, u32 size) {
  switch (m.type) {
    case PLnetSysDestroyPlayer:
      if (m.playerType == PLnetPlayerTypePlayer) playerLeft(m.playerId);
      return true;
    case PLnetSysSessionLost:
      return false;
    case PLnetSysSetPlayerName:
      nameSet(m.playerId, m.name);
      return true;
    case PLnetSysChat: {
      // The text and its NUL, never more than was received.
      u32 n = std::clamp<u32>(size, 1, ZXnetReceiveBufferSize);
      // With a size of 0 the clamp gives n = 1, so this writes an empty text instead of reaching
      // before the buffer; strlen then stops inside the buffer.
      g_receiveBuffer[n - 1] = '\0';
      i32 length = static_cast<i32>(std::strlen(reinterpret_cast<char*>(g_receiveBuffer))) + 1;
      ZXnetDeliver(PLnetSystemSender, ZXnetTypeChat, length, g_receiveBuffer);
      return true;
    }
    case PLnetSysSendComplete:
      ZXnetPoolSendComplete(m.messageId);
      return true;
    default:
      ZXtrace("$$$ unknown system message 0x%08x\n", m.type);
      return true;
  }
}

void playerMessage(u32 from, u32 size) {
  if (from == ZXnetState().ownId || size == 0) return;
  u8 type = g_receiveBuffer[0];
  if (!ZXnetPeerMayUse(type)) {
    ZXtrace("$$$ net: message of the engine's type %i from %u dropped\n", type, from);
    return;
  }
  // The type byte is cut off: a packet of 5 bytes delivers 4, starting one byte into the buffer
  // and therefore unaligned.
  ZXnetDeliver(from, type, static_cast<i32>(size - 1), g_receiveBuffer + 1);
}

}  // namespace

u8* ZXnetReceiveBuffer() { return g_receiveBuffer; }

bool ZXnetReceive() {
  ZXnetModule& st = ZXnetState();
  if (st.connectionLost) return false;
  if (st.dp.get() == nullptr) return false;
  if (ZXnetSim().on && !ZXnetPoolReleaseDue()) return false;
  // Dropped and oversized messages use up a turn too.
  for (u32 handled = 0; handled < ZXnetReceiveMessagesMax; ++handled) {
    u32 from = 0, to = st.ownId, size = ZXnetReceiveBufferSize;
    PLnetSystemMessage sys{};
    PLnetResult r = PLnetReceive(st.dp.get(), &from, &to, PLnetReceiveAll | PLnetReceiveToPlayer, g_receiveBuffer,
                                 &size, &sys);
    if (r == PLnetErrNoMessages) return true;
    if (r == PLnetErrConnectionLost) return false;
    if (r == PLnetErrBufferTooSmall) {
      // Too large for the buffer: never dispatched; the session has dropped it.
      ZXtrace("$$$ net: message of %u bytes from %u dropped\n", size, from);
      continue;
    }
    if (PLnetFailed(r)) {
      ZXtrace("$$$ netreceive error %08x\n", r);
      return false;
    }
    if (from == PLnetSystemSender) {
      if (!systemMessage(sys, size)) return false;
    } else {
      playerMessage(from, size);
    }
    // A handler may have left the session; the loop goes on with the fresh object.
    if (st.dp.get() == nullptr) return true;
  }
  return true;
}
