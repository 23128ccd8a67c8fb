/*
 * Holds this machine at a barrier until each listed player has sent a token. ZXnetSync marks only
 * its own player as synced, installs the handler, then alternates between receiving, which lets
 * the handler mark senders, and sending tokens. Its exits pass through end, which removes the
 * handler again.
 */
#include "engine/net/net_sync.h"

#include <algorithm>

#include "engine/net/net_handlers.h"
#include "engine/net/net_module.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_send.h"
#include "engine/stats/clock.h"

namespace {

constexpr u32 kTokenIntervalMs = 50;

// An empty list counts as synced, so the barrier then ends without sending.
bool allSynced() {
  const auto& players = ZXnetState().players;
  return std::all_of(players.begin(), players.end(), [](const ZXnetPlayer& p) { return p.synced; });
}

bool end(bool result) {
  ZXnetSetHandler(ZXnetTypeSync, nullptr);
  return result;
}

void sendToken(const char* lostTag) {
  const u8 token = static_cast<u8>(ZXnetTypeSync);
  ZXnetNoteSendResult(ZXnetSendPacket(PLnetAllPlayers, true, &token, 1), lostTag, false);
}

}  // namespace

void ZXnetSyncHandler(u32 sender, i32, i32, const u8*) {
  for (ZXnetPlayer& p : ZXnetState().players)
    if (p.id == sender) p.synced = 1;
}

bool ZXnetSync() {
  ZXnetModule& st = ZXnetState();
  for (ZXnetPlayer& p : st.players) p.synced = p.id == st.ownId;
  ZXnetSetHandler(ZXnetTypeSync, ZXnetSyncHandler);
  u32 t0 = ZXtimeMs();
  if (!ZXnetReceive()) return end(false);
  for (;;) {
    if (allSynced()) {
      // One more token: a player still waiting may have missed every earlier
      // one (they came before its barrier ran), and it is waiting for us.
      if (st.players.size() > 1) sendToken("F");
      return end(true);
    }
    // At 50 ms nothing is sent yet, at 51 a token goes out.
    if (ZXtimeMs() - t0 > kTokenIntervalMs) {
      sendToken("F");
      t0 = ZXtimeMs();
    }
    if (!ZXnetReceive()) return end(false);
  }
}
