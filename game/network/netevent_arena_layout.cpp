/*
 * Carries the start layout of a round from the host to the clients: figure positions, destructible
 * blocks with their hidden items, and the crown. The sender writes a count before each list and
 * two crown coordinates at the end; the receiver reads in exactly that order. It reads the
 * complete message before touching the arena, so a truncated one changes nothing. Figures are
 * matched by their order in the arena's list, as no identifier is sent with them.
 */
#include "game/network/netevent_arena_layout.h"

#include <cmath>

#include "engine/net/net_message.h"
#include "engine/script/classes/base.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "game/arena/arena.h"
#include "game/arena/model_ids.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"
#include "game/world/world_states.h"

namespace {

// Sent for both crown coordinates when no crown is placed; the receiver tests x against it.
constexpr f32 kNone = -1.0f;

struct Block {
  f32 x, z, item;
};

bool finite3(f32 a, f32 b, f32 c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// Sender and receiver both walk the figures through this function. Its order is part of the
// message format, with empty entries and other objects skipped on both sides.
template <class Visit>
void eachFigure(arena* a, Visit visit) {
  const u32 figureId = player_figure_class().id();
  for (i32 i = 0; i < ZS_vec_count(a->figures); ++i) {
    ZS_object* o = ZS_vec_at<ZS_objref>(a->figures, i);
    if (o != nullptr && ZS_obj_isa(o, figureId)) visit(static_cast<player_figure*>(o));
  }
}

}  // namespace

ZS_object* netevent_arena_layout_init(netevent_arena_layout* self) {
  netevent_game_init(self, netMessageArenaLayout, netevent_arena_layout_maxSize);
  return self;
}

void netevent_arena_layout_receive(netevent_arena_layout* self, u32 sender, i32 /*messageType*/) {
  if (!netFromSessionHost(sender)) return netDropMalformed(netMessageArenaLayout, "not from the session host");
  CNetMessageBuffer& m = ZXnetMessage();
  // Read and check it all before the arena changes.
  f32 positions[netevent_arena_layout_maxFigures][3] = {};
  i32 f = 0;
  // A record is three floats of 4 bytes, hence 12. Two figures and three blocks make 6 + 9 + 2 =
  // 17 floats besides the two counts.
  if (!netReadCount(netMessageArenaLayout, 0, netevent_arena_layout_maxFigures, 12, &f)) return;
  for (i32 k = 0; k < f; ++k)
    for (f32& v : positions[k]) v = m.getFloat();
  i32 b = 0;
  if (!netReadCount(netMessageArenaLayout, 0, netevent_arena_layout_maxBlocks, 12, &b)) return;
  // Static, so the block table does not sit on the stack; entries from b onwards may be left from
  // an earlier message and must not be read.
  static Block blocks[netevent_arena_layout_maxBlocks];
  // The braces guarantee evaluation from left to right, so the three reads land in x, z and item
  // in the order they were sent.
  for (i32 k = 0; k < b; ++k) blocks[k] = {m.getFloat(), m.getFloat(), m.getFloat()};
  if (m.bytesLeft() < 8) return netDropMalformed(netMessageArenaLayout, "crown past the end");
  f32 crownX = m.getFloat();
  f32 crownZ = m.getFloat();
  world* w = netevent_game_world(self);
  if (w == nullptr || !w->netClient) return;
  // The layout can come in the same receive as its game set-up, before the
  // round's first frame has loaded the arena: the arena is loaded here then.
  const bool playing = w->stateId == world_stateLanPlayRound || w->stateId == world_stateInetPlayRound;
  // Loading is limited to the two playing states; in any other state a missing arena ends the
  // handling below.
  if (w->arena == nullptr && playing) world_loadArena(w);
  arena* a = static_cast<arena*>(w->arena);
  if (a == nullptr) return;

  i32 k = 0;
  eachFigure(a, [&](player_figure* fig) {
    if (k >= netevent_arena_layout_maxFigures) return;
    const f32* p = positions[k++];
    if (!finite3(p[0], p[1], p[2])) return;  // a broken record leaves the figure where it is
    for (int i = 0; i < 3; ++i) fig->position[i] = p[i];
    // The HUD is deleted and created anew after the position is set, so its creation already finds
    // the figure in its new place.
    ZS_slotAs<void(ZS_object*)>(fig, player_figure_slotDeleteHud)(fig);
    ZS_slotAs<void(ZS_object*)>(fig, player_figure_slotCreateHud)(fig);
  });
  for (i32 i = 0; i < b; ++i) {
    const Block& blk = blocks[i];
    // The range is tested on the floats because converting a NaN or a value too large for an
    // integer is undefined. With a width of 15, x = 14.5 passes and becomes cell 14, while 15 is
    // skipped.
    if (!finite3(blk.x, blk.z, blk.item) || blk.x < 0 || blk.z < 0 || blk.x >= a->width || blk.z >= a->height) continue;
    const i32 x = static_cast<i32>(blk.x), y = static_cast<i32>(blk.z);
    // A block the level file put here already gets the host's hidden item;
    // a cell that holds another object keeps it.
    ZS_object* here = arena_objectAt(a, x, y);
    if (here != nullptr && !ZS_obj_isa(here, destructible_block_class().id())) continue;
    if (here == nullptr) {
      auto* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
      destructible_block_init(block, a->scenery, blockModelId(a->worldIndex), x, y);
      arena_setObject(a, x, y, block);
      here = arena_objectAt(a, x, y);
    }
    // The conversion cuts towards zero, so -1.5 gives -1 and 3.9 gives 3; values outside the
    // limits also become -1.
    i32 item = blk.item > -2.0f && blk.item < static_cast<f32>(item_kindCount) ? static_cast<i32>(blk.item) : -1;
    ZS_slotAs<void(ZS_object*, i32)>(here, destructible_block_slotSetHiddenItem)(here, item);
  }
  if (crownX != kNone && std::isfinite(crownX) && std::isfinite(crownZ)) {
    const f32 at[3] = {crownX, 0.0f, crownZ};
    auto* crown = static_cast<upgrade_item*>(ZS_obj_create(upgrade_item_class()));
    upgrade_item_init(crown, a->scenery, item_crown, at);
    // Written after the init, so the host's coordinates are the ones that stand.
    for (int i = 0; i < 3; ++i) crown->position[i] = at[i];
  }
}

void netSendArenaLayout() {
  world* w = world_get();
  arena* a = w ? static_cast<arena*>(w->arena) : nullptr;
  if (a == nullptr) return;
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(netMessageArenaLayout);
  i32 f = 0;
  // The count precedes the records in the message, so the figures are walked once to count and
  // once to write.
  eachFigure(a, [&](player_figure*) { ++f; });
  ZXnetPutInt(f);
  eachFigure(a, [&](player_figure* fig) {
    for (f32 v : fig->position) ZXnetPutFloat(v);
  });
  const u32 blockId = destructible_block_class().id();
  i32 b = 0;
  // The first pass counts and the second writes the count followed by the records. Both must
  // accept the same cells, or the receiver would read the crown from the wrong place.
  for (i32 pass = 0; pass < 2; ++pass) {
    if (pass == 1) ZXnetPutInt(b);
    for (i32 x = 0; x < a->width; ++x)
      for (i32 y = 0; y < a->height; ++y) {
        ZS_object* o = arena_objectAt(a, x, y);
        if (!ZS_obj_isa(o, blockId)) continue;
        if (pass == 0) {
          ++b;
          continue;
        }
        auto* blk = static_cast<destructible_block*>(o);
        // The block's x and z position is sent, not its cell index; the receiver gets the cell by
        // cutting off the fraction.
        ZXnetPutFloat(blk->position[0]);
        ZXnetPutFloat(blk->position[2]);
        ZXnetPutFloat(static_cast<f32>(blk->hiddenItem));
      }
  }
  ZXnetPutFloat(a->crownPlaced ? a->crownPosition[0] : kNone);
  ZXnetPutFloat(a->crownPlaced ? a->crownPosition[2] : kNone);
  ZXnetSendMessage();
}

// The receiver has no work per frame and no states: it acts when its receive slot is called. The
// shared destroy releases the world reference that its init took.
const ZS_class& netevent_arena_layout_class() {
  static const ZS_class cls("netevent_arena_layout", sizeof(netevent_arena_layout), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_arena_layout_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_arena_layout_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
