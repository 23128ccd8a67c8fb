/*
 * Ends the round on the clients by marking their player figures as finished. The host sends four
 * zero bytes; the receiver reads them, checks that the session host sent them and walks the
 * arena's players. The file also holds the destroy shared by receivers that keep a world
 * reference.
 */
#include "game/network/netevent_round_end.h"

#include "engine/net/net_send.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/network/net_game.h"
#include "game/world/world.h"

ZS_object* netevent_round_end_init(netevent_round_end* self) {
  // The base init is taken from the base class's table. This object's own init slot holds this
  // very function, so a call through it would never end.
  reinterpret_cast<netevent_initFn*>(netevent_class().vtable()[ZS_slotInit])(self, netMessageRoundEnd,
                                                                            netevent_round_end_maxSize);
  ZS_objref_assign(&self->world, world_get());
  return self;
}

void netevent_round_end_receive(netevent_round_end* self, u32 sender, i32 messageType) {
  // Counted before the host check, so rejected messages are included.
  self->received += 1;
  i32 unused = 0;
  ZS_slotAs<netevent_getFixedFn>(self, netevent_slotGetFixed)(self, &unused);
  // Only the session's host ends a round; another machine's message 7 would
  // end it for everybody.
  if (!netFromSessionHost(sender)) {
    netDropMalformed(messageType, "not from the session's host");
    return;
  }
  world* w = static_cast<world*>(self->world);
  // Without netClient set, as on a machine that is no client, the message changes nothing.
  if (w == nullptr || !w->netClient || w->arena == nullptr) return;
  // Empty places are skipped, and the class is checked before the cast because the list holds
  // plain object references.
  for (ZS_objref figure : static_cast<arena*>(w->arena)->players)
    if (figure && ZS_obj_isa(figure, player_figure_class().id())) static_cast<player_figure*>(figure)->finished = 1;
}

void ZS_destroy_netevent(netevent_world* self) {
  ZS_objref_unlink(&self->world);
  reinterpret_cast<void (*)(ZS_object*)>(netevent_class().vtable()[ZS_slotDestroy])(self);
}

void netSendRoundEnd() {
  // The payload leaves out the type byte, which goes to ZXnetSend as an argument; the four bytes
  // are what the receiver's getFixed slot takes.
  const u8 payload[4] = {0, 0, 0, 0};
  ZXnetSend(PLnetAllPlayers, static_cast<u8>(netMessageRoundEnd), sizeof payload, payload, 1, ZXnetPriorityDefault, 0);
}

const ZS_class& netevent_round_end_class() {
  static const ZS_class cls("netevent_round_end", sizeof(netevent_round_end), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_round_end_init>()},
                                {ZS_slotDestroy, ZS_fn<ZS_destroy_netevent>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_round_end_receive>()},
                            },
                            {ZS_pointerField(&netevent_world::world)});
  return cls;
}
