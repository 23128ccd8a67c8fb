// The set-up of a level after reading: the players' start cells, the
// monsters, the random blocks and the hidden items. Every cell is found by
// the same random search; every draw comes from the one generator, in this
// order, so that a seed replays a set-up.
#include "game/arena/level_setup.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/random.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "game/arena/game_camera.h"
#include "game/arena/model_ids.h"
#include "game/bombs/destructible_block.h"
#include "game/figures/player_figure.h"
#include "game/monsters/monster_base.h"
#include "game/world/world.h"

namespace {

constexpr i32 kCellTries = 200;
constexpr i32 kMaxHiddenBlocks = 400;
constexpr i32 kTooCloseArea = 12;
constexpr i32 kMpModeKing = 3;
constexpr i32 kMpModeKingTeam = 4;

// Numbers are set between the literals, so {"Nur ", " Bl\xf6" "cke vorhanden aber ", ...} with {5,
// 8} starts as "Nur 5 Bl\xf6" "cke vorhanden aber 8". The literals are translated one by one.
void failWith(std::initializer_list<const char*> literals, std::initializer_list<i32> numbers) {
  // literal, number, literal, number, ..., literal
  ZS_error_begin();
  auto n = numbers.begin();
  for (const char* l : literals) {
    ZS_error_str(ZS_translate(ZS_str_temp(l, std::char_traits<char>::length(l))));
    if (n != numbers.end()) ZS_error_text(std::to_string(*n++).c_str());
  }
  ZS_error_raise();
}

bool networkClient() {
  world* w = world_get();
  // No world counts as no client, so the set-up then runs locally.
  return w && w->netClient;
}

ZS_object* objectIn(const arena* a, i32 x, i32 y) { return a->objectGrid[arena_cellIndex(x, y)]; }
i32 overlayIn(const arena* a, i32 x, i32 y) { return a->overlayGrid[arena_cellIndex(x, y)]; }
u32 flagsIn(const arena* a, i32 x, i32 y) { return a->cellFlags[arena_cellIndex(x, y)]; }

// The random cell search: up to 200 draws of x, then y; the first cell the
// test takes. False when every try missed.
template <class Test>
bool searchCell(arena* a, i32* outX, i32* outY, Test test) {
  // A miss also uses up two draws. A field of 17 by 17 has 289 cells, so 200 tries can miss a free
  // one: false does not prove that the field is full.
  for (i32 attempt = 0; attempt < kCellTries; ++attempt) {
    const i32 x = ZXrandom() % a->width;
    const i32 y = ZXrandom() % a->height;
    if (test(x, y)) {
      *outX = x;
      *outY = y;
      return true;
    }
  }
  return false;
}

// Neighbour bits of a start cell.
constexpr u32 kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8;

bool freeNeighbour(const arena* a, i32 x, i32 y) {
  // The field test comes first because the grid lookups after it need a cell inside the field.
  return arena_inField(a, x, y) && objectIn(a, x, y) == nullptr && overlayIn(a, x, y) == overlayNone;
}

u32 startNeighbours(const arena* a, i32 x, i32 y) {
  if (objectIn(a, x, y) || (flagsIn(a, x, y) & cellBlocked) || overlayIn(a, x, y) != overlayNone) return 0;
  u32 bits = 0;
  if (freeNeighbour(a, x - 1, y)) bits |= kLeft;
  if (freeNeighbour(a, x + 1, y)) bits |= kRight;
  if (freeNeighbour(a, x, y - 1)) bits |= kBelow;
  if (freeNeighbour(a, x, y + 1)) bits |= kAbove;
  // A start cell needs a free neighbour on both axes: left and below give 1 | 4 = 5 and pass,
  // while left and right give 3 and return 0.
  return (bits & (kLeft | kRight)) && (bits & (kBelow | kAbove)) ? bits : 0;
}

void appendRef(ZS_vector* list, ZS_object* obj) {
  // The list grows first, so that the new last element exists when the reference is assigned to
  // it.
  ZS_vec_grow(list, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(*list, ZS_vec_count(*list) - 1), obj);
}

}  // namespace

void arena_placePlayers(arena* self) {
  ZS_objref_assign(&self->camera, ZXfindObjectOfClass(game_camera_class().id()));
  world* w = world_get();
  // Records beyond player_maxRecords get no figure, and without a world there are none to place.
  const i32 records = w ? std::min(ZS_vec_count(w->players), player_maxRecords) : 0;
  for (i32 i = 0; i < records; ++i) {
    i32 x = 0, y = 0;
    u32 bits = 0;
    // The search stops at the first nonzero result, so bits still describes the accepted cell when
    // the neighbours are reserved below.
    if (!searchCell(self, &x, &y, [&](i32 cx, i32 cy) { return (bits = startNeighbours(self, cx, cy)) != 0; }))
      failWith({"Kann keine Position f\xfcr Spieler ", " ermitteln"}, {i + 1});
    const player_record& record = ZS_vec_at<player_record>(w->players, i);
    auto* figure = static_cast<player_figure*>(ZS_obj_create(player_figure_class()));
    player_figure_init(figure, self->scenery, x, y, i);
    arena_addFigure(self, figure);
    ZS_slotAs<void(ZS_object*, i32)>(figure, player_figure_slotAddScore)(figure, record.roundPoints);
    // Marked before the next search, which rejects cells with an overlay; the monster and block
    // searches avoid the mark too, so players must be placed before them.
    self->overlayGrid[arena_cellIndex(x, y)] = overlayStart;
    // Only figures of players on this machine are followed by the camera and listed as local.
    if (record.remote == 0) {
      if (self->camera) ZS_slotAs<void(ZS_object*, ZS_object*)>(self->camera, game_camera_slotAddTarget)(self->camera, figure);
      appendRef(&self->localPlayers, figure);
    }
    ZS_objref_assign(&self->players[i], figure);
    // One free start cell beside it on each axis stays free of everything.
    if ((bits & kLeft) && (bits & kRight)) bits &= ZXrandom() % 2 == 0 ? ~kLeft : ~kRight;
    // The generator is drawn only when both sides are free, so the number of draws depends on the
    // cell found.
    if ((bits & kBelow) && (bits & kAbove)) bits &= ZXrandom() % 2 == 0 ? ~kBelow : ~kAbove;
    // One bit per axis is left by now. With bits 7 (left, right, below) an even draw drops left
    // and leaves 6, so (x + 1, y) and (x, y - 1) are reserved.
    self->overlayGrid[arena_cellIndex(bits & kLeft ? x - 1 : x + 1, y)] = overlayStart;
    self->overlayGrid[arena_cellIndex(x, bits & kBelow ? y - 1 : y + 1)] = overlayStart;
  }
}

i32 arena_tooCloseToPlayer(arena* self, f32 x, f32 y) {
  const auto* p = static_cast<const base*>(self->players[0]);
  if (p == nullptr) return 0;
  const i32 dx = std::abs(static_cast<i32>(std::trunc(p->position[0] - x)));
  const i32 dz = std::abs(static_cast<i32>(std::trunc(p->position[2] - y)));
  // This is a product of whole distances, not a radius: 3 by 4 gives 12 and passes, 3 by 3 gives 9
  // and is too close. A distance below 1 on one axis gives 0, which is too close whatever the
  // other axis says.
  return dx * dz < kTooCloseArea ? 1 : 0;
}

void arena_placeMonsters(arena* self) {
  if (networkClient()) return;
  i32 total = 0;
  for (i32 count : self->monsterCounts) total += count;
  while (total > 0) {
    i32 kind = 0;
    // Draws again until a kind with monsters left comes up; total above 0 means there is one, so
    // the loop can end. Kinds with 5 and with 1 left are equally likely.
    do kind = ZXrandom() % arena_monsterKinds;
    while (self->monsterCounts[kind] == 0);
    i32 x = 0, y = 0;
    bool sunk = false;
    const bool found = searchCell(self, &x, &y, [&](i32 cx, i32 cy) {
      if (ZS_slotAs<i32(ZS_object*, f32, f32)>(self, arena_slotTooCloseToPlayer)(self, static_cast<f32>(cx),
                                                                                  static_cast<f32>(cy)))
        return false;
      if (objectIn(self, cx, cy) || overlayIn(self, cx, cy) != overlayNone) return false;
      const u32 flags = flagsIn(self, cx, cy);
      sunk = (flags & cellBlocked) != 0;
      return !sunk || (flags & cellMonsterStart) != 0;
    });
    if (!found) failWith({"Kann keine Position f\xfcr Gegner ermitteln"}, {});
    ZS_object* monster = createMonster(self->scenery, kind, x, y);
    arena_addFigure(self, monster);
    if (sunk) monster_base_placeOnBlock(static_cast<monster_base*>(monster));
    ZS_slotAs<void(ZS_object*, ZS_object*)>(self, arena_slotAddWaitingMonster)(self, monster);
    // Keeps later monsters and the random blocks off this cell.
    self->overlayGrid[arena_cellIndex(x, y)] = overlayStart;
    --self->monsterCounts[kind];
    --total;
  }
  self->waitingCount = 0;
  ZS_slotAs<void(ZS_object*)>(self, arena_slotThinWaitingMonsters)(self);
}

// The monster lists are kept by nobody: these operations have no effect.
void arena_addWaitingMonster(arena*, ZS_object*) {}
void arena_thinWaitingMonsters(arena*) {}
void arena_wakeRandomMonster(arena*) {}
void arena_addTickingMonster(arena*, ZS_object*) {}
void arena_tickMonsters(arena*) {}

void arena_placeBlocks(arena* self) {
  if (networkClient()) return;
  // The full count can be set in advance, because a block that finds no cell ends in the fatal
  // message.
  self->placedBlocks = self->blockCount;
  for (i32 n = 0; n < self->blockCount; ++n) {
    i32 x = 0, y = 0;
    const bool found = searchCell(self, &x, &y, [&](i32 cx, i32 cy) {
      const i32 overlay = overlayIn(self, cx, cy);
      // The range relies on the order of the overlay values: those from overlayStart to
      // overlayIce, both included, keep blocks away, and with them the reserved start cells.
      return objectIn(self, cx, cy) == nullptr && !(flagsIn(self, cx, cy) & cellBlocked) &&
             !(overlay >= overlayStart && overlay <= overlayIce);
    });
    if (!found) failWith({"Kann keine Position f\xfcr zerst\xf6rbaren Block ermitteln"}, {});
    auto* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
    destructible_block_init(block, self->scenery, blockModelId(self->worldIndex), x, y);
    // Entered in the grid at once, so the next search sees the cell as taken.
    arena_setObject(self, x, y, block);
  }
}

void arena_hideUpgrades(arena* self) {
  if (networkClient()) return;
  i32 total = 0;
  for (i32 k = 0; k < item_kindCount; ++k) total += self->upgradeCounts[k];
  struct Cell {
    i32 x, y;
  };
  Cell cells[kMaxHiddenBlocks];
  i32 n = 0;
  const u32 blockId = destructible_block_class().id();
  for (i32 x = 0; x < self->width; ++x) {
    for (i32 y = 0; y < self->height; ++y) {
      if (!ZS_obj_isa(objectIn(self, x, y), blockId)) continue;
      // The largest level has 21 by 21 = 441 cells, more than the 400 the array holds, so the
      // index is checked before the write.
      ZS_index_check(n, kMaxHiddenBlocks);
      cells[n++] = {x, y};
    }
  }
  if (n < total) failWith({"Nur ", " Bl\xf6" "cke vorhanden aber ", " Upgrades zu platzieren..."}, {n, total});
  for (i32 placed = 0; placed < total; ++placed) {
    i32 kind = 0;
    do kind = ZXrandom() % item_kindCount;
    while (self->upgradeCounts[kind] == 0);
    // n is at least the number of upgrades still to place, as checked above and lowered in step
    // with it, so the modulo never meets 0.
    const i32 j = ZXrandom() % n;
    ZS_object* block = objectIn(self, cells[j].x, cells[j].y);
    // Set before the crown case below, so that the block already holds its item when it enters the
    // blow-up state.
    ZS_slotAs<void(ZS_object*, i32)>(block, destructible_block_slotSetHiddenItem)(block, kind);
    if (kind == item_crown) {
      // The crown lies open from the start: its block blows up at once.
      arena_takeObject(self, cells[j].x, cells[j].y);
      ZS_state_set_by_id(block, ZS_slotAs<i32(u32)>(block, ZS_slotLookupState), destructible_block_stateBlowUp);
      self->crownPlaced = 1;
      for (int k = 0; k < 3; ++k) self->crownPosition[k] = static_cast<base*>(block)->position[k];
    }
    // The last cell fills the gap and the list shrinks: with n = 5 and j = 1, cell 4 moves to
    // place 1 and n becomes 4. No block is drawn twice.
    cells[j] = cells[--n];
    --self->upgradeCounts[kind];
  }
}

void arena_randomUpgradeCounts(arena* self) {
  world* w = world_get();
  if (networkClient() || (w && w->gameType == world_gameSingle)) return;
  i32 n = self->blockCount;
  const i32 mode = w ? w->mpMode : 0;
  if (mode == kMpModeKing || mode == kMpModeKingTeam) {
    // One block is kept back for the crown, so the random counts below share the rest.
    --n;
    self->upgradeCounts[item_crown] = 1;
  }
  // The divisors keep the drawn counts within the blocks. For n = 40, a is 5 and b is 2: four
  // kinds of at most 4 and eight kinds of at most 1 make 24 at most.
  const i32 a = (n / 2) / 4, b = (n / 4) / 4;
  if (a != 0)
    for (i32 k : {item_plusBomb, item_plusRange, item_speedUp, item_shield}) self->upgradeCounts[k] = ZXrandom() % a;
  // b is 0 for n below 16 and a for n below 8. The tests avoid a modulo by 0, and the kinds
  // concerned then keep the counts they had.
  if (b != 0) {
    for (i32 k : {item_throw, item_remote, item_kick, item_ghost}) self->upgradeCounts[k] = ZXrandom() % b;
    for (i32 k : {item_slowMotion, item_invert, item_fastMotion, item_random}) self->upgradeCounts[k] = ZXrandom() % b;
  }
  ZS_slotAs<void(ZS_object*)>(self, arena_slotHideUpgrades)(self);
}
