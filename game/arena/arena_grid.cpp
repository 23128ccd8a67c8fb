// The arena's cell services: grids of objects, bombs and barrier arms, the
// figures of a cell, the random free cell, and a player leaving the match.
#include <cmath>

#include "engine/core/random.h"
#include "engine/script/classes/base.h"
#include "engine/text/translations.h"
#include "game/arena/arena.h"
#include "game/network/chat_window.h"
#include "game/world/world.h"

namespace {

// Bounds the random search: a crowded field costs at most this many draws instead of an endless
// loop.
constexpr i32 kFreeCellTries = 200;

// Index of a cell for the grids: each coordinate must lie in 0..20.
i32 cell(i32 x, i32 y) {
  // The check is against the fixed grid side, not the level's width and height, so in a 17 by 17
  // field cell (18, 3) still passes.
  ZS_index_check(x, arena_gridSide);
  ZS_index_check(y, arena_gridSide);
  return arena_cellIndex(x, y);
}

// A neighbour that a figure could step aside into.
bool freeNeighbour(const arena* a, i32 x, i32 y) {
  // The field test comes first so that a neighbour at -1 never reaches the grid reads.
  return arena_inField(a, x, y) && a->objectGrid[arena_cellIndex(x, y)] == nullptr &&
         a->overlayGrid[arena_cellIndex(x, y)] == overlayNone;
}

// Wants an empty cell with a free neighbour along x and another along y: a corridor cell open only
// left and right is refused, a corner open to the right and below passes. It does no range check
// of its own, so the caller must.
bool acceptableStart(const arena* a, i32 x, i32 y) {
  i32 c = arena_cellIndex(x, y);
  if (a->objectGrid[c] || (a->cellFlags[c] & cellBlocked) || a->overlayGrid[c] != overlayNone) return false;
  return (freeNeighbour(a, x - 1, y) || freeNeighbour(a, x + 1, y)) &&
         (freeNeighbour(a, x, y - 1) || freeNeighbour(a, x, y + 1));
}

}  // namespace

// Coordinates outside the field are ignored here, whereas arena_setObject and arena_setBomb put
// theirs through the index check. A null obj empties the cell.
void arena_setCellRef(arena* self, i32 x, i32 y, ZS_object* obj) {
  if (arena_inField(self, x, y)) ZS_objref_assign(&self->refGrid[arena_cellIndex(x, y)], obj);
}

ZS_object* arena_cellRef(arena* self, i32 x, i32 y) {
  return arena_inField(self, x, y) ? self->refGrid[arena_cellIndex(x, y)] : nullptr;
}

i32 arena_overlayAt(arena* self, i32 x, i32 y) { return self->overlayGrid[cell(x, y)]; }

// Null leaves the cell as it is; emptying goes through arena_takeObject, which keeps the reference
// and the cellFree flag in step.
void arena_setObject(arena* self, i32 x, i32 y, ZS_object* obj) {
  i32 c = cell(x, y);
  if (obj == nullptr) return;
  ZS_objref_assign(&self->objectGrid[c], obj);
  self->cellFlags[c] &= ~cellFree;
}

// Hands the object back without deleting it. An empty cell returns before the flags are touched,
// so this call cannot turn a cell without an object into a free one.
ZS_object* arena_takeObject(arena* self, i32 x, i32 y) {
  i32 c = cell(x, y);
  ZS_object* obj = self->objectGrid[c];
  if (obj == nullptr) return nullptr;
  ZS_objref_assign(&self->objectGrid[c], nullptr);
  self->cellFlags[c] |= cellFree;
  return obj;
}

ZS_object* arena_objectAt(arena* self, i32 x, i32 y) {
  return arena_inField(self, x, y) ? self->objectGrid[arena_cellIndex(x, y)] : nullptr;
}

// Stores the reference only; the cell's flags change in arena_markBomb.
void arena_setBomb(arena* self, i32 x, i32 y, ZS_object* bomb) {
  i32 c = cell(x, y);
  if (bomb) ZS_objref_assign(&self->bombGrid[c], bomb);
}

// The object serves only as a null test and is not stored.
void arena_markBomb(arena* self, i32 x, i32 y, ZS_object* any) {
  i32 c = cell(x, y);
  if (any == nullptr) return;
  self->cellFlags[c] = (self->cellFlags[c] & ~cellFree) | cellBomb;
}

// Reverses both arena_setBomb and arena_markBomb, but touches the flags only when the grid holds a
// bomb.
ZS_object* arena_takeBomb(arena* self, i32 x, i32 y) {
  i32 c = cell(x, y);
  ZS_object* bomb = self->bombGrid[c];
  if (bomb == nullptr) return nullptr;
  ZS_objref_assign(&self->bombGrid[c], nullptr);
  self->cellFlags[c] = (self->cellFlags[c] | cellFree) & ~cellBomb;
  return bomb;
}

ZS_object* arena_bombAt(arena* self, i32 x, i32 y) {
  return arena_inField(self, x, y) ? self->bombGrid[arena_cellIndex(x, y)] : nullptr;
}

// Replaces the whole flag word, so the caller must pass the bits to be kept as well.
void arena_setCellFlags(arena* self, i32 x, i32 y, u32 flags) { self->cellFlags[cell(x, y)] = flags; }

// Start with the cursor at 0 and pass it back unchanged to get the next figure; null ends the
// walk.
ZS_object* arena_nextFigureInCell(arena* self, i32* cursor, i32 x, i32 y, i32 sunk) {
  if (!arena_inField(self, x, y)) return nullptr;
  while (*cursor < ZS_vec_count(self->figures)) {
    ZS_object* f = ZS_vec_at<ZS_objref>(self->figures, *cursor);
    if (f == nullptr) {
      // A deleted figure: the last entry takes its place.
      i32 last = ZS_vec_count(self->figures) - 1;
      ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->figures, *cursor), ZS_vec_at<ZS_objref>(self->figures, last));
      ZS_vec_shrink(&self->figures, ZS_objrefElem.words(), 1);
      // The cursor stays put so that the entry moved in is tested next. If the deleted one was
      // last, the shorter count ends the loop.
      continue;
    }
    // Advanced before the test, so the next call resumes behind a returned figure.
    ++*cursor;
    const f32* p = static_cast<base*>(f)->position;
    bool levelMatches = sunk == 0 ? p[1] > arena_sunkHeight : p[1] <= arena_sunkHeight;
    // Both edges count, so a figure at exactly x = 5.0 is found in cell 4 and in cell 5.
    if (levelMatches && p[0] >= static_cast<f32>(x) && p[0] <= static_cast<f32>(x + 1) &&
        p[2] >= static_cast<f32>(y) && p[2] <= static_cast<f32>(y + 1))
      return f;
  }
  return nullptr;
}

// Writes x and z, the middle of the cell: (3, 7) gives 3.5 and 7.5. The height is left to the
// caller, and if no try succeeds the position keeps its old values.
void arena_randomFreeCell(arena* self, f32* position) {
  if (self->width <= 0 || self->height <= 0) return;
  for (i32 attempt = 0; attempt < kFreeCellTries; ++attempt) {
    i32 x = ZXrandom() % self->width;
    i32 y = ZXrandom() % self->height;
    // The grid bounds must be tested before acceptableStart, which indexes the arrays directly.
    if (x >= arena_gridSide || y >= arena_gridSide || !acceptableStart(self, x, y)) continue;
    position[0] = static_cast<f32>(x) + 0.5f;
    position[2] = static_cast<f32>(y) + 0.5f;
    return;
  }
}

i32 arena_width(arena* self) { return self->width; }
i32 arena_height(arena* self) { return self->height; }

// A player left a running match: the figure goes, the record stays in its
// place marked as left, so that no figure's player index moves.
void arena_removePlayerSlot(arena* self, i32 playerIndex) {
  if (playerIndex < 0 || playerIndex >= 8) return;
  // The figure's entry in the figures list then reads as null, and arena_nextFigureInCell drops it
  // on a later walk.
  if (ZS_object* figure = self->players[playerIndex]) ZS_obj_delete(figure);
  ZS_objref_assign(&self->players[playerIndex], nullptr);
  world* w = world_get();
  if (w && playerIndex < ZS_vec_count(w->players)) ZS_vec_at<player_record>(w->players, playerIndex).left = 1;
}

// The chat window comes with the first line; a message is two lines.
void arena_showChatLine(arena* self, ZS_string* sender, ZS_string* text) {
  if (self->chatWindow == nullptr) {
    ZS_object* w = ZS_obj_create(chat_window_class());
    chat_window_init(static_cast<chat_window*>(w));
    ZS_objref_assign(&self->chatWindow, w);
  }
  auto* w = static_cast<chat_window*>(static_cast<ZS_object*>(self->chatWindow));
  chat_window_addLine(w, ZS_str_concat(sender, ZS_translate(ZS_str_temp(":", 1))));
  chat_window_addLine(w, text);
}
