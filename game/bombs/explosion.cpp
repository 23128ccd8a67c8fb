/*
 * Creates explosions and decides what their fire does to a cell. spawnExplosion places the centre
 * piece and measures a flame for each direction; centre and flames then burn their cells through
 * explodeCell, again on each step while they are shown. explodeCell handles the block, the bomb
 * and the figures in a cell in that order and credits the owner, with awardKill adding what the
 * game mode demands. Owner and thrower may both be null.
 */
#include "game/bombs/explosion.h"

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/explosion_flame.h"
#include "game/bombs/timed_bomb.h"
#include "game/figures/player_figure.h"

namespace {

// Monster operations, by slot.
constexpr int kMonsterSlotWasKilled = walker_slotCount + 4;  // i32 (monster)
// Both monster slots are counted from the end of the walker's, so they must follow the order of
// the monster class's own operations.
constexpr int kMonsterSlotFreeze = walker_slotCount + 7;     // void (monster)

constexpr i32 kPointsBlock = 1;
constexpr i32 kPointsBomb = 2;
constexpr i32 kPointsMonster = 10;
constexpr i32 kPointsKill = 20;
constexpr i32 kPointsSelfKill = -15;
constexpr i32 kPointsTeamMate = -70;
constexpr i32 kPointsKing = 15;
constexpr i32 kPointsPerCaptive = 15;

constexpr i32 kModeTeamMatch = 2;
constexpr i32 kModeKillTheKing = 3;
constexpr i32 kModeKillTheKingTeam = 4;
constexpr i32 kModeHero = 5;

bool isFigure(const ZS_object* obj) { return obj && ZS_obj_isa(obj, player_figure_class().id()); }

// The function type is built from the argument types as passed, so they must match the slot's
// signature exactly: an f32 given where the slot takes an i32 would not be converted.
template <class R = void, class... A>
R call(ZS_object* obj, int slot, A... args) {
  return ZS_slotAs<R(ZS_object*, A...)>(obj, slot)(obj, args...);
}

void addScore(ZS_object* figure, i32 points) {
  if (figure) call(figure, player_figure_slotAddScore, points);
}

i32 teamOf(ZS_object* figure) {
  return player_at(call<i32>(figure, player_figure_slotPlayerIndex)).team;
}

// The crown noted at death counts too, so a victim that no longer holds it when the kill is scored
// is still treated as its carrier.
bool carriesCrown(ZS_object* figure) {
  return call<i32>(figure, player_figure_slotHasCrown) != 0 || static_cast<player_figure*>(figure)->crownAtDeath != 0;
}

bool parentIsMonster(const base* obj) { return isMonster(obj->parent); }

// Heights grow downward, so upper means a smaller number: -0.6 gives 1, -0.5 gives 0.
i32 upperAt(f32 height) { return height < explosion_upperBelow ? 1 : 0; }

void explosion_main(explosion* self) {
  i32 x = 0, y = 0;
  explosionCell(self->position, &x, &y);
  // Adds back the raise that explosion_init took off. A bomb at height 0 is shown at -0.65, which
  // would by itself count as upper.
  explodeCell(x, y, upperAt(self->position[1] + explosion_raise), self->owner, 1, parentIsMonster(self) ? 1 : 0,
              self->thrower);
  if (self->flags & animationFinished) ZS_state_remove(self);
}

void explosion_destroy(explosion* self) {
  ZS_objref_unlink(&self->thrower);
  ZS_objref_unlink(&self->owner);
  base_destroy(self);
}

}  // namespace

// Rounds down rather than toward zero: -0.5 becomes cell -1, outside the field, and not cell 0.
void explosionCell(const f32* position, i32* x, i32* y) {
  *x = ZXfloorToI32(position[0]);
  *y = ZXfloorToI32(position[2]);
}

ZS_object* explosion_init(explosion* self, ZS_object* parent, const f32* position, ZS_object* owner,
                          ZS_object* thrower) {
  base_init(self, explosion_model, position, 0.0f);
  ZS_objref_assign(&self->thrower, thrower);
  ZS_objref_assign(&self->owner, owner);
  ZS_objref_assign(&self->parent, parent);
  i32 x = 0, y = 0;
  explosionCell(self->position, &x, &y);
  // The first burn happens at creation, before the position is raised below, so the height is used
  // as it is.
  explodeCell(x, y, upperAt(self->position[1]), owner, 1, isMonster(parent) ? 1 : 0, thrower);
  if (arena* a = bomb_worldArena()) arena_addObject(a, self);
  base_setAnimation(self, explosion_animation);
  // Assigned, not or-ed: it also clears animationFinished, which would end the explosion in its
  // first step.
  self->flags = holdAtEnd;
  self->position[1] -= explosion_raise;
  return self;
}

void spawnExplosion(ZS_object* parent, const f32* position, i32 range, ZS_object* owner, ZS_object* thrower) {
  if (parent == nullptr) return;
  ZS_object* e = ZS_obj_create(explosion_class());
  explosion_init(static_cast<explosion*>(e), parent, position, owner, thrower);
  i32 cx = 0, cy = 0;
  explosionCell(position, &cx, &cy);
  const i32 upper = upperAt(position[1]);
  for (i32 direction = 0; direction < 4; ++direction) {
    // Creating a flame burns nothing yet, so one flame does not change the length of the next. The
    // length is then fixed: a block burnt later does not let the flame run further.
    const i32 n = flameLength(cx, cy, upper, direction, range);
    if (n <= 0) continue;
    ZS_object* flame = ZS_obj_create(explosion_flame_class());
    explosion_flame_init(static_cast<explosion_flame*>(flame), parent, position, direction, n, owner, thrower);
  }
}

// The tables follow the order of the flame_to constants, and the mask wraps other values: 4 counts
// as 0.
void flameStep(i32 direction, i32* x, i32* y) {
  static constexpr i32 dx[4] = {0, 1, 0, -1};
  static constexpr i32 dy[4] = {1, 0, -1, 0};
  *x += dx[direction & 3];
  *y += dy[direction & 3];
}

// The starting cell is not counted. With range 3, a blocked second cell gives 1, a block or bomb
// in the second cell gives 2, and open ground gives 3. On the upper level only the field's edge
// and the range stop a flame.
i32 flameLength(i32 x, i32 y, i32 upper, i32 direction, i32 range) {
  if (range < 1) return 0;
  arena* a = bomb_worldArena();
  if (a == nullptr) return 0;
  i32 count = 0;
  for (;;) {
    flameStep(direction, &x, &y);
    if (!arena_inField(a, x, y)) return count;
    if (!upper) {
      const u32 flags = a->cellFlags[arena_cellIndex(x, y)];
      if (flags & cellBlocked) return count;
      const bool occupied = arena_objectAt(a, x, y) != nullptr || arena_bombAt(a, x, y) != nullptr;
      // The obstacle's own cell is included so that the fire reaches it. A cell marked cellFree
      // lets the flame pass even when occupied.
      if (occupied && !(flags & cellFree)) return count + 1;
    }
    if (++count >= range) return count;
  }
}

void explodeCell(i32 x, i32 y, i32 upper, ZS_object* owner, i32 blast, i32 monsterSource, ZS_object* thrower) {
  arena* a = bomb_worldArena();
  if (a == nullptr || !arena_inField(a, x, y)) return;
  ZS_object* block = arena_objectAt(a, x, y);
  // Fire from a monster, or on the upper level, leaves blocks standing.
  if (block && ZS_obj_isa(block, destructible_block_class().id()) && !monsterSource && !upper) {
    // Taken out first, because the fire comes back to this cell on later steps and would blow up
    // the same block and pay for it again.
    arena_takeObject(a, x, y);
    call(block, destructible_block_slotBlowUp);
    addScore(owner, kPointsBlock);
  }
  ZS_object* bomb = arena_bombAt(a, x, y);
  if (isBomb(bomb) && bomb->stateId != timed_bomb_stateExplode) {
    call(bomb, timed_bomb_slotTrigger);
    // Once a bomb: the fire finds it again every frame while it waits, and
    // its own explosion finds it in its remove state.
    if (!static_cast<timed_bomb*>(bomb)->pointsGiven) {
      static_cast<timed_bomb*>(bomb)->pointsGiven = 1;
      addScore(owner, kPointsBomb);
    }
  }
  i32 cursor = 0;
  while (ZS_object* figure = arena_nextFigureInCell(a, &cursor, x, y, upper)) {
    const bool monster = isMonster(figure);
    // A bomb thrown by a monster spares monsters but still hits player figures.
    if (!(thrower && monster)) call(figure, walker_slotHit);
    // Read after the hit, which is what may have killed the figure. The class test comes first
    // because the slot belongs to player figures.
    if (isFigure(figure) && call<i32>(figure, player_figure_slotDiedFlag) && owner) {
      call(owner, player_figure_slotCountKill);
      if (owner != figure) {
        call(figure, player_figure_slotSetLastKiller, call<i32>(owner, player_figure_slotPlayerIndex));
        awardKill(owner, figure);
      } else {
        world* w = world_get();
        // Killing oneself costs points only outside the single-player game.
        if (w && w->gameType != world_gameSingle) addScore(owner, kPointsSelfKill);
        // In Hero of the day a figure its own bomb took is its own captor and
        // comes back at once, not when some earlier captor is taken.
        if (w && w->mpMode == kModeHero)
          call(figure, player_figure_slotSetCapturedBy, call<i32>(figure, player_figure_slotPlayerIndex));
      }
    }
    if (!thrower && monster && !monsterSource && call<i32>(figure, kMonsterSlotWasKilled)) {
      if (blast) call(figure, kMonsterSlotFreeze);
      addScore(owner, kPointsMonster);
    }
  }
}

// The basic 20 points are paid in every mode, and the mode's own points are added on top. Without
// a world only the 20 remain.
void awardKill(ZS_object* killer, ZS_object* victim) {
  if (killer == nullptr || victim == nullptr) return;
  addScore(killer, kPointsKill);
  world* w = world_get();
  switch (w ? w->mpMode : 0) {
    case kModeTeamMatch:
      // Together with the 20 already paid, a team mate costs 50 points.
      if (teamOf(killer) == teamOf(victim)) addScore(killer, kPointsTeamMate);
      break;
    case kModeKillTheKing:
      if (carriesCrown(victim)) addScore(killer, kPointsKing);
      break;
    case kModeKillTheKingTeam:
      // Here the crown matters only for a team mate; a crowned opponent brings no extra points.
      if (carriesCrown(victim) && teamOf(killer) == teamOf(victim)) addScore(killer, kPointsTeamMate);
      break;
    case kModeHero: {
      // A victim holding three captives brings 20 + 3 * 15 = 65 points. The count is taken before
      // the victim gets its new captor.
      if (arena* a = bomb_worldArena())
        addScore(killer, kPointsPerCaptive * call<i32>(a, arena_slotVictimCount, victim));
      call(victim, player_figure_slotSetCapturedBy, call<i32>(killer, player_figure_slotPlayerIndex));
      break;
    }
    default: break;
  }
}

const ZS_class& explosion_class() {
  static const ZS_class cls("explosion", sizeof(explosion), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<explosion_main>()},
                                {ZS_slotInit, ZS_fn<explosion_init>()},
                                {ZS_slotDestroy, ZS_fn<explosion_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                            },
                            {ZS_pointerField(&explosion::thrower), ZS_pointerField(&explosion::owner)});
  return cls;
}
