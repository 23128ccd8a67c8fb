/*
 * Moves the score counters between machines and turns their arrival into a state change.
 * netSendScores and the receiving side both walk the players through counter(), so the two agree
 * on the field order. Receiving overwrites the local players' counters, raises a flag that
 * takeReceived hands out once, and then moves the world to its round-end state.
 */
#include "game/network/netevent_scores.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"
#include "game/world/world.h"

namespace {

constexpr i32 kCounters = 8;
constexpr i32 kMaxRecords = 255;  // the message's bytes bound it further

// The order of this array is the order on the wire: changing it on one machine alone would, for
// example, put kills into points. k must lie in 0..7.
i32* counter(player_record& r, i32 k) {
  i32* const fields[kCounters] = {&r.roundPoints, &r.roundKills, &r.roundBombs, &r.roundDeaths,
                                  &r.totalPoints, &r.totalKills, &r.totalBombs, &r.totalDeaths};
  return fields[k];
}

}  // namespace

ZS_object* netevent_scores_init(netevent_scores* self) {
  netevent_game_init(self, netMessageScores, netevent_scores_maxSize);
  return self;
}

void netevent_scores_receive(netevent_scores* self, u32 sender, i32 /*messageType*/) {
  if (!netFromSessionHost(sender)) return netDropMalformed(netMessageScores, "not from the session host");
  i32 n = 0;
  if (!netReadCount(netMessageScores, 0, kMaxRecords, kCounters * 4, &n)) return;
  self->received = 1;
  for (i32 i = 0; i < n; ++i)
    for (i32 k = 0; k < kCounters; ++k) {
      // The value is read before the player index is tested, so that each later value is still
      // taken from its own place: with n = 3 and two players all 24 values are read and the last 8
      // dropped.
      i32 v = ZXnetMessage().getFixed();
      if (i < player_count()) *counter(player_at(i), k) = v;  // records beyond the world's are skipped
    }
  world* w = netevent_game_world(self);
  // Without a world the counters and the flag still hold the new scores; just the state change is
  // left out.
  if (w == nullptr) return;
  if (w->gameType == world_gameInternet) world_setState(w, world_stateInetRoundEnd);
  else if (w->gameType == world_gameLan) world_setState(w, world_stateLanRoundEnd);
}

i32 netevent_scores_takeReceived(netevent_scores* self) {
  i32 r = self->received;
  self->received = 0;
  return r;
}

void netSendScores() {
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(netMessageScores);
  ZXnetPutInt(player_count());
  for (i32 i = 0; i < player_count(); ++i)
    for (i32 k = 0; k < kCounters; ++k) ZXnetPutInt(*counter(player_at(i), k));
  ZXnetSendMessage();
}

const ZS_class& netevent_scores_class() {
  static const ZS_class cls("netevent_scores", sizeof(netevent_scores), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_scores_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_scores_receive>()},
                                {netevent_scores_slotTakeReceived, ZS_fn<netevent_scores_takeReceived>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
