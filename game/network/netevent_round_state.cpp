/*
 * Keeps the figures and bombs of other machines in step with their owners. The sender writes its
 * local figures and the arena's recorded events, then empties the event lists. The receiver reads
 * the whole message into local storage before it touches the arena, then applies figures, bomb
 * events, bomb dummies and explosions in that order. Bombs replayed as waiting are remembered in
 * the receiver, so that a later report of their explosion can be matched with one that already
 * went off here.
 */
#include "game/network/netevent_round_state.h"

#include <cmath>
#include <vector>

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "game/arena/arena.h"
#include "game/bombs/bomb_dummy.h"
#include "game/bombs/timed_bomb.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"

namespace {

// Record sizes in the message. A figure has 14 values of four bytes: the index, three for the
// position, five more floats and five integers. The sizes below stand for 2, 6, 3 and 2 such
// values. They must change together with the reads and writes, since the counts are checked
// against them.
constexpr i32 kFigureBytes = 56;
constexpr i32 kBlockBytes = 8, kBombBytes = 24, kPositionBytes = 12, kExplodeBytes = 8;
constexpr i32 kMaxEvents = 0x10000;  // far above a frame's worth; the bytes left bound them anyway
constexpr f32 kWaitingFuse = 100.0f;  // a remote bomb waits for its owner's machine
// A figure's limits: flame range 1 .. 8 cells, at most 8 bombs lying at once.
constexpr i32 kMostRange = 8;
constexpr i32 kMostBombs = 8;

// One figure as read, in message order. firstFrame and lastFrame are read to stay in step with the
// sender but are not applied.
struct FigureRecord {
  i32 index;
  f32 position[3], heading, scale, firstFrame, frame, lastFrame;
  i32 score, killCredit, deaths, crown, dead;
};

// Rounds up to whole words: with 8-byte words, 12 bytes give (12 + 7) / 8 = 2.
constexpr ZSword wordsFor(size_t bytes) { return (bytes + sizeof(ZSword) - 1) / sizeof(ZSword); }
constexpr ZS_typeDesc<1> kBombEventDesc = ZS_plainDesc(wordsFor(sizeof(arena_bombEvent)));
constexpr ZS_typeDesc<1> kExplodeEventDesc = ZS_plainDesc(wordsFor(sizeof(arena_explodeEvent)));
constexpr ZS_typeDesc<1> kBombPositionDesc = ZS_plainDesc(wordsFor(sizeof(arena_bombPosition)));
constexpr ZS_typeDesc<1> kBlockEventDesc = ZS_plainDesc(1);

template <class Fn>
void call(ZS_object* o, int slot) {
  ZS_slotAs<Fn>(o, slot)(o);
}

// The figure of the player index, when its record is remote here and belongs to the sender.
player_figure* senderFigure(arena* a, i32 index, u32 sender) {
  // The index comes from the message, so its range is settled before it reaches either array.
  if (index < 0 || index >= player_maxRecords || index >= player_count()) return nullptr;
  ZS_object* o = a->players[index];
  if (o == nullptr || !ZS_obj_isa(o, player_figure_class().id())) return nullptr;
  const player_record& r = player_at(index);
  // This keeps a machine to its own figures: a record local to this machine, or one with another
  // netId, gives null, and callers then skip the entry.
  if (r.remote == 0 || static_cast<u32>(r.netId) != sender) return nullptr;
  return static_cast<player_figure*>(o);
}

// One infinite or NaN value rejects the whole figure. firstFrame and lastFrame are left out
// because applyFigure never uses them.
bool finite(const FigureRecord& r) {
  for (f32 v : {r.position[0], r.position[1], r.position[2], r.heading, r.scale, r.frame})
    if (!std::isfinite(v)) return false;
  return true;
}

void deleteBombAt(arena* a, i32 x, i32 y) {
  if (arena_bombAt(a, x, y) == nullptr) return;
  ZS_obj_delete(arena_takeBomb(a, x, y));
}

void explode(ZS_object* bomb) {
  ZS_state_set_by_id(bomb, timed_bomb_lookupState, timed_bomb_stateExplode);
}

bool exploding(const ZS_object* bomb) { return bomb->stateId == timed_bomb_stateExplode; }

netevent_round_state_replay* findReplay(netevent_round_state* self, i32 owner, i32 x, i32 y) {
  for (netevent_round_state_replay& r : self->replays)
    if (r.used && r.owner == owner && r.x == x && r.y == y) return &r;
  return nullptr;
}

ZS_objref& bombOf(netevent_round_state* self, const netevent_round_state_replay* r) {
  // replays and replayBombs run in parallel, so r must point into self->replays: an entry at
  // &replays[3] has its bomb in replayBombs[3].
  return self->replayBombs[r - self->replays];
}

void forget(netevent_round_state* self, netevent_round_state_replay* r) {
  ZS_objref_assign(&bombOf(self, r), nullptr);
  r->used = 0;
}

// Picks an entry in three steps: the one already held for this owner and cell, else the first
// unused one, else the one at nextReplay. The first step prevents two entries for the same owner
// and cell.
void remember(netevent_round_state* self, ZS_object* bomb, i32 owner, i32 x, i32 y) {
  netevent_round_state_replay* r = findReplay(self, owner, x, y);
  for (netevent_round_state_replay& e : self->replays)
    if (r == nullptr && !e.used) r = &e;
  if (r == nullptr) {
    // When all entries are in use, nextReplay goes round the array and overwrites one entry at a
    // time, returning to 0 after the last.
    r = &self->replays[self->nextReplay];
    self->nextReplay = (self->nextReplay + 1) % netevent_round_state_replayed;
  }
  ZS_objref_assign(&bombOf(self, r), bomb);
  r->owner = owner;
  r->x = x;
  r->y = y;
  r->used = 1;
}

// A replayed waiting bomb of the owner at the cell that went off here already
// (a chain reaction of this machine): its owner's report of it does nothing.
bool wentOffHere(netevent_round_state* self, i32 owner, i32 x, i32 y) {
  netevent_round_state_replay* r = findReplay(self, owner, x, y);
  if (r == nullptr) return false;
  ZS_object* bomb = bombOf(self, r);
  // An empty reference counts as gone off, just as a bomb in its explode state does. This is
  // settled before forget clears the entry.
  const bool gone = bomb == nullptr || exploding(bomb);
  // The entry is dropped whichever way the answer falls, so asking again for the same bomb gives
  // false.
  forget(self, r);
  return gone;
}

// Expects a figure from senderFigure and a record that passed finite. The crown slots are called
// only on a change, so repeated messages with the same crown value do not take or lose it again;
// values other than 0 and 1 leave it alone.
void applyFigure(player_figure* f, const FigureRecord& r) {
  if (r.crown == 0 && f->hasCrown) {
    // Dying with the crown: the kill of this figure pays for a king.
    if (r.dead) f->crownAtDeath = 1;
    // crownAtDeath has to be set before this call, while hasCrown still tells that the figure held
    // the crown.
    call<void(ZS_object*)>(f, player_figure_slotLoseCrown);
  } else if (r.crown == 1 && !f->hasCrown) {
    call<void(ZS_object*)>(f, player_figure_slotTakeCrown);
  }
  for (int i = 0; i < 3; ++i) f->position[i] = r.position[i];
  f->angle[1] = r.heading;
  f->scale = r.scale;
  // All three get the sent frame, which narrows the figure's frame range here to that single
  // frame.
  f->frame = f->firstFrame = f->lastFrame = r.frame;
  f->score = r.score;
  ZS_slotAs<void(ZS_object*, i32)>(f, player_figure_slotCreditKill)(f, r.killCredit);
  player_at(f->playerIndex).roundDeaths = r.deaths;
  f->died = r.dead;
}

// A cell a bomb can lie on: in the field, neither wall nor pillar.
bool bombCell(const arena* a, i32 x, i32 y) {
  // The field test comes first, so no cell index is formed from coordinates outside the grid.
  return arena_inField(a, x, y) && (a->cellFlags[arena_cellIndex(x, y)] & cellBlocked) == 0;
}

// The owner's bombs that lie waiting in the grid, but the one at the cell.
i32 bombsWaiting(arena* a, const player_figure* owner, i32 x, i32 y) {
  i32 n = 0;
  for (i32 cx = 0; cx < a->width; ++cx)
    for (i32 cy = 0; cy < a->height; ++cy) {
      auto* bomb = static_cast<timed_bomb*>(arena_bombAt(a, cx, cy));
      // The given cell is left out because replayBomb replaces whatever bomb lies there, so it
      // must not count against the limit.
      if (bomb == nullptr || (cx == x && cy == y) || !ZS_obj_isa(bomb, timed_bomb_class().id())) continue;
      if (static_cast<ZS_object*>(bomb->owner) == owner && !exploding(bomb)) ++n;
    }
  return n;
}

// A bomb its owner's figure could have laid there.
bool withinLimits(arena* a, const player_figure* owner, const arena_bombEvent& e) {
  // The limit is tested before the new bomb exists: seven others waiting let it through as the
  // eighth, eight others refuse it. A range of 8 passes and 9 does not.
  return e.hold >= 0 && e.range >= 1 && e.range <= kMostRange && bombsWaiting(a, owner, e.x, e.y) < kMostBombs;
}

// Handles three kinds of report by e.what: -1 clears the cell, 0 lays a bomb that waits, 1 lays
// one that explodes at once. Other values are ignored.
void replayBomb(netevent_round_state* self, arena* a, u32 sender, const arena_bombEvent& e) {
  if (!bombCell(a, e.x, e.y)) return;
  if (e.what == -1) {
    // Kicked away on its owner's machine: it explodes elsewhere, as a new report.
    for (netevent_round_state_replay& r : self->replays)
      if (r.used && r.x == e.x && r.y == e.y) forget(self, &r);
    return deleteBombAt(a, e.x, e.y);
  }
  if (e.what != 0 && e.what != 1) return;
  player_figure* owner = senderFigure(a, e.player, sender);
  if (owner == nullptr || !withinLimits(a, owner, e)) return;
  // Must come before the count and the new bomb, or a bomb that already went off here would
  // explode a second time. If it has not gone off, it is deleted below and an exploding one takes
  // its place.
  if (e.what == 1 && wentOffHere(self, e.player, e.x, e.y)) return;
  // Counted only with the explosion report, so a bomb reported as waiting and later as exploding
  // is not counted here twice.
  if (e.what == 1) call<void(ZS_object*)>(owner, player_figure_slotCountBombLaid);
  deleteBombAt(a, e.x, e.y);
  auto* bomb = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
  timed_bomb_init(bomb, owner, e.x, e.y, e.range, e.hold, 0, owner);
  bomb->explosionRecorded = 1;  // its explosion is its owner's to report
  if (e.what == 0) {
    bomb->fuse = kWaitingFuse;
    // The entry lets wentOffHere recognise this bomb when its owner reports the explosion.
    remember(self, bomb, e.player, e.x, e.y);
  } else {
    explode(bomb);
  }
}

void setOff(netevent_round_state* self, arena* a, u32 sender, i32 x, i32 y) {
  auto* bomb = static_cast<timed_bomb*>(arena_bombAt(a, x, y));
  if (bomb == nullptr || !ZS_obj_isa(bomb, timed_bomb_class().id())) return;
  player_figure* owner = static_cast<player_figure*>(static_cast<ZS_object*>(bomb->owner));
  if (owner == nullptr || !ZS_obj_isa(owner, player_figure_class().id())) return;
  // The owner's index must lead back to this same figure under the sender's id; a machine can set
  // off only bombs of its own figures.
  if (senderFigure(a, owner->playerIndex, sender) != owner) return;
  // wentOffHere stands first so that it always runs and drops the entry, even when the bomb is
  // still waiting and is set off below.
  if (wentOffHere(self, owner->playerIndex, x, y) || exploding(bomb)) return;
  explode(bomb);
}

}  // namespace

ZS_object* netevent_round_state_init(netevent_round_state* self) {
  netevent_game_init(self, netMessageRoundState, netevent_round_state_maxSize);
  return self;
}

void netevent_round_state_destroy(netevent_round_state* self) {
  // The bomb references belong to this class, so they are unlinked before the shared destroy
  // handles the rest.
  for (ZS_objref& bomb : self->replayBombs) ZS_objref_unlink(&bomb);
  netevent_game_destroy(self);
}

void netevent_round_state_receive(netevent_round_state* self, u32 sender, i32 /*messageType*/) {
  world* w = netevent_game_world(self);
  arena* a = w ? static_cast<arena*>(w->arena) : nullptr;
  if (a == nullptr) return;
  if (!netFromPlayingMachine(sender)) return netDropMalformed(netMessageRoundState, "not from a playing machine");
  CNetMessageBuffer& m = ZXnetMessage();
  // The counts are checked against the bytes before anything changes.
  i32 p = 0;
  if (!netReadCount(netMessageRoundState, 0, netevent_round_state_maxPlayers, kFigureBytes, &p)) return;
  FigureRecord figures[netevent_round_state_maxPlayers];
  for (i32 k = 0; k < p; ++k) {
    FigureRecord& r = figures[k];
    r.index = m.getFixed();
    for (f32& v : r.position) v = m.getFloat();
    r.heading = m.getFloat();
    r.scale = m.getFloat();
    r.firstFrame = m.getFloat();
    r.frame = m.getFloat();
    r.lastFrame = m.getFloat();
    r.score = m.getFixed();
    r.killCredit = m.getFixed();
    r.deaths = m.getFixed();
    r.crown = m.getFixed();
    r.dead = m.getFixed();
  }
  i32 blocks = 0;
  if (!netReadCount(netMessageRoundState, 0, kMaxEvents, kBlockBytes, &blocks)) return;
  // Two reads per block event keep the following lists in step: 3 events skip 6 values, or 24
  // bytes.
  for (i32 k = 0; k < blocks * 2; ++k) m.getFixed();  // no machine records block events
  i32 n = 0;
  if (!netReadCount(netMessageRoundState, 0, kMaxEvents, kBombBytes, &n)) return;
  std::vector<arena_bombEvent> bombs(static_cast<size_t>(n));
  // A braced list is evaluated from left to right, so the six reads follow the message order.
  // Arguments of a function call would carry no such promise.
  for (arena_bombEvent& e : bombs) e = {m.getFixed(), m.getFixed(), m.getFixed(), m.getFixed(), m.getFixed(), m.getFixed()};
  if (!netReadCount(netMessageRoundState, 0, kMaxEvents, kPositionBytes, &n)) return;
  std::vector<arena_bombPosition> positions(static_cast<size_t>(n));
  for (arena_bombPosition& e : positions)
    for (f32& v : e.position) v = m.getFloat();
  if (!netReadCount(netMessageRoundState, 0, kMaxEvents, kExplodeBytes, &n)) return;
  std::vector<arena_explodeEvent> explodes(static_cast<size_t>(n));
  for (arena_explodeEvent& e : explodes) e = {m.getFixed(), m.getFixed()};

  // The first change to the arena. A bad count in any of the lists above has returned by now and
  // leaves the arena as it was.
  ZS_slotAs<void(ZS_object*)>(a, arena_slotSetRoundStateSeen)(a);
  for (i32 k = 0; k < p; ++k)
    if (player_figure* f = senderFigure(a, figures[k].index, sender); f && finite(figures[k])) applyFigure(f, figures[k]);
  for (const arena_bombEvent& e : bombs) replayBomb(self, a, sender, e);
  // The positions form a full set, not changes: the sender's old dummies go first, and an empty
  // list leaves it with none.
  bomb_dummy_deleteOf(sender);
  for (const arena_bombPosition& e : positions) {
    if (!std::isfinite(e.position[0]) || !std::isfinite(e.position[1]) || !std::isfinite(e.position[2])) continue;
    auto* dummy = static_cast<bomb_dummy*>(ZS_obj_create(bomb_dummy_class()));
    bomb_dummy_init(dummy, e.position);
    // Marks the dummy for the deletion by sender when the next message arrives.
    dummy->sender = sender;
  }
  // Explosions come after the bomb events, so a bomb laid and set off within one message is
  // already in the grid.
  for (const arena_explodeEvent& e : explodes) setOff(self, a, sender, e.x, e.y);
}

void netSendRoundState() {
  world* w = world_get();
  arena* a = w ? static_cast<arena*>(w->arena) : nullptr;
  // Without local players nothing is written, and the event lists are not emptied either.
  if (a == nullptr || ZS_vec_count(a->localPlayers) == 0) return;
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(netMessageRoundState);
  i32 p = 0;
  // The count goes out ahead of the records, so it must skip the same empty references as the loop
  // below. Two entries with one empty give a count of 1 and one record.
  for (i32 i = 0; i < ZS_vec_count(a->localPlayers); ++i)
    if (ZS_vec_at<ZS_objref>(a->localPlayers, i) != nullptr) ++p;
  ZXnetPutInt(p);
  for (i32 i = 0; i < ZS_vec_count(a->localPlayers); ++i) {
    auto* f = static_cast<player_figure*>(static_cast<ZS_object*>(ZS_vec_at<ZS_objref>(a->localPlayers, i)));
    if (f == nullptr) continue;
    ZXnetPutInt(f->playerIndex);
    for (f32 v : f->position) ZXnetPutFloat(v);
    ZXnetPutFloat(f->angle[1]);
    ZXnetPutFloat(f->scale);
    ZXnetPutFloat(f->firstFrame);
    ZXnetPutFloat(f->frame);
    ZXnetPutFloat(f->lastFrame);
    ZXnetPutInt(f->score);
    ZXnetPutInt(ZS_slotAs<i32(ZS_object*)>(f, player_figure_slotTakeLastKiller)(f));
    // A figure whose index has no player record reports 0 deaths instead of reading past the
    // records.
    ZXnetPutInt(f->playerIndex < player_count() ? player_at(f->playerIndex).roundDeaths : 0);
    ZXnetPutInt(f->hasCrown ? 1 : 0);
    ZXnetPutInt(f->died ? 1 : 0);
  }
  ZXnetPutInt(ZS_vec_count(a->blockEvents));
  // Two zeros per event fill the eight bytes the receiver skips for it.
  for (i32 i = 0; i < ZS_vec_count(a->blockEvents) * 2; ++i) ZXnetPutInt(0);
  ZXnetPutInt(ZS_vec_count(a->bombEvents));
  for (i32 i = 0; i < ZS_vec_count(a->bombEvents); ++i) {
    const arena_bombEvent& e = ZS_vec_at<arena_bombEvent>(a->bombEvents, i);
    for (i32 v : {e.x, e.y, e.player, e.hold, e.range, e.what}) ZXnetPutInt(v);
  }
  ZXnetPutInt(ZS_vec_count(a->bombPositions));
  for (i32 i = 0; i < ZS_vec_count(a->bombPositions); ++i)
    for (f32 v : ZS_vec_at<arena_bombPosition>(a->bombPositions, i).position) ZXnetPutFloat(v);
  ZXnetPutInt(ZS_vec_count(a->explodeEvents));
  for (i32 i = 0; i < ZS_vec_count(a->explodeEvents); ++i) {
    const arena_explodeEvent& e = ZS_vec_at<arena_explodeEvent>(a->explodeEvents, i);
    ZXnetPutInt(e.x);
    ZXnetPutInt(e.y);
  }
  // The four lists are emptied once their contents are in the message, so the next one carries
  // only events recorded after this.
  ZS_vec_shrink(&a->blockEvents, kBlockEventDesc.words(), ZS_vec_count(a->blockEvents));
  ZS_vec_shrink(&a->bombEvents, kBombEventDesc.words(), ZS_vec_count(a->bombEvents));
  ZS_vec_shrink(&a->bombPositions, kBombPositionDesc.words(), ZS_vec_count(a->bombPositions));
  ZS_vec_shrink(&a->explodeEvents, kExplodeEventDesc.words(), ZS_vec_count(a->explodeEvents));
  ZXnetSendMessage();
}

const ZS_class& netevent_round_state_class() {
  // The destroy slot holds this class's own function rather than netevent_game_destroy, because
  // replayBombs needs unlinking too.
  static const ZS_class cls("netevent_round_state", sizeof(netevent_round_state), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_round_state_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_round_state_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_round_state_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world), ZS_pointerField(&netevent_round_state::replayBombs)});
  return cls;
}
