/*
 * Runs a turnstile that blocks two opposite neighbour cells of its centre and swaps them for the
 * other two when pushed. Init blocks the whole 3 by 3 area and creates four arm objects; the first
 * frame then opens the cells that the arms don't fill. A push arrives in turn, which switches the
 * position on trial, asks canTurn, and either updates the grid, triggers bombs and starts the
 * turning state, or takes the switch back. armsAlongX is the shared truth about the arms, and the
 * grid and bomb steps read it after the switch.
 */
#include "game/arena/rotating_barrier.h"

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/sound/sound.h"
#include "game/arena/arena.h"
#include "game/arena/rotating_barrier_arm.h"
#include "game/bombs/timed_bomb.h"

namespace {

constexpr f32 kRadius = 0.4f;
// A quarter turn takes a quarter of a second.
constexpr f32 kTurnRate = 360.0f;  // degrees a second
constexpr i32 kTurnVolume = -100;
constexpr u32 kCentreFlags = cellBlocked | cellFree;
constexpr u32 kArmFlags = cellBlocked;
constexpr u32 kFloorFlags = cellFree;

arena* arenaOf(rotating_barrier* self) { return static_cast<arena*>(self->arena); }

// The two cells the arms occupy now.
void armCells(const rotating_barrier* self, i32 (*cells)[2]) {
  const i32 x = self->cellX, y = self->cellY;
  if (self->armsAlongX) {
    cells[0][0] = x - 1, cells[0][1] = y, cells[1][0] = x + 1, cells[1][1] = y;
  } else {
    cells[0][0] = x, cells[0][1] = y - 1, cells[1][0] = x, cells[1][1] = y + 1;
  }
}

// First frame: the diagonal rows become floor, the arms stand as the level says.
void rotating_barrier_main(rotating_barrier* self) {
  arena* a = arenaOf(self);
  // Init has blocked all eight neighbours. Opening the rows y - 1 and y + 1 leaves just (x - 1, y)
  // and (x + 1, y) blocked, which is already right for arms along x, so only the other orientation
  // has to mark cells again.
  for (i32 dy : {-1, 1})
    for (i32 dx : {-1, 0, 1}) arena_setCellFlags(a, self->cellX + dx, self->cellY + dy, kFloorFlags);
  if (self->orientation != 0) {
    // Angle and target are set together, so the barrier stands turned at once and has no way left
    // to go.
    self->angle[1] = 90.0f;
    self->targetAngle = 90.0f;
    self->armsAlongX = 0;
    rotating_barrier_markCells(self);
  }
  ZS_state_set(self, rotating_barrier_slotIdle, rotating_barrier_stateIdle);
}

// The barrier created its arm objects in init and deletes them here, before its own base part
// goes; an empty reference is skipped.
void rotating_barrier_destroy(rotating_barrier* self) {
  for (ZS_objref& arm : self->arms)
    if (arm) ZS_obj_delete(arm);
  ZS_destroy_as_base(self);
  ZS_objref_unlink(&self->arena);
}

i32 rotating_barrier_lookupState(u32 id) {
  switch (id) {
    case ZS_mainStateId: return ZS_slotMain;
    case rotating_barrier_stateIdle: return rotating_barrier_slotIdle;
    case rotating_barrier_stateTurning: return rotating_barrier_slotTurning;
    default: return ZS_state_lookup_default(id);
  }
}

i32 rotating_barrier_isZero(rotating_barrier*, i32 value) { return value == 0 ? 1 : 0; }

// The turning step: back to idle once the angle is there.
void turnStep(rotating_barrier* self) {
  if (approachValue(&self->angle[1], self->targetAngle, kTurnRate * ZS_frame_dt)) {
    ZS_state_set(self, rotating_barrier_slotIdle, rotating_barrier_stateIdle);
    ZS_state_leave();
  }
}

// The first frame of a turn moves the angle, starts the sound and runs the step.
void rotating_barrier_turning(rotating_barrier* self) {
  // turnStep below moves the angle once more, so the first frame of a turn covers two steps.
  approachValue(&self->angle[1], self->targetAngle, kTurnRate * ZS_frame_dt);
  ZXsoundPlay(self->turnSound, kTurnVolume, 0, 0, 0);
  // Only the function is exchanged, so later frames go straight to turnStep and the sound plays
  // once per turn. stateId is not touched here, and turn keeps refusing pushes until idle is set
  // again.
  self->state = reinterpret_cast<ZS_stateFn>(ZS_fn<turnStep>());
  turnStep(self);
}

}  // namespace

ZS_object* rotating_barrier_init(rotating_barrier* self, ZS_object* parent, ZS_object* arenaObject, i32 x, i32 y,
                                 i32 orientation) {
  const f32 centre[3] = {static_cast<f32>(x) + 0.5f, 0.0f, static_cast<f32>(y) + 0.5f};
  base_init(self, rotating_barrier_model, centre, kRadius);
  self->turnSound = rotating_barrier_turnSound;
  self->orientation = orientation;
  // Has to come before the arms are created: each arm reads the arena from this barrier to enter
  // itself in the grid.
  ZS_objref_assign(&self->arena, arenaObject);
  self->armsAlongX = 1;
  self->cellX = x;
  self->cellY = y;
  ZS_objref_assign(&self->parent, parent);
  self->reserved = -1;

  arena* a = arenaOf(self);
  arena_setCellFlags(a, x, y, kCentreFlags);
  const i32 around[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto& d : around) arena_setCellFlags(a, x + d[0], y + d[1], kArmFlags);
  // All four arms exist for the barrier's whole life, also on the two sides that are open at the
  // moment. Whether a pushed arm is really there is decided in turn.
  for (i32 direction = 0; direction < 4; ++direction) {
    ZS_object* arm = ZS_obj_create(rotating_barrier_arm_class());
    rotating_barrier_arm_init(static_cast<rotating_barrier_arm*>(arm), parent, self, x, y, direction);
    ZS_objref_assign(&self->arms[direction], arm);
  }
  return self;
}

// Opens all four side cells first and then blocks the two in use, so it needs no knowledge of the
// former position. For a centre of (5, 5) and arms along y, (4, 5) and (6, 5) end up as floor, (5,
// 4) and (5, 6) as blocked.
void rotating_barrier_markCells(rotating_barrier* self) {
  arena* a = arenaOf(self);
  const i32 x = self->cellX, y = self->cellY;
  arena_setCellFlags(a, x - 1, y, kFloorFlags);
  arena_setCellFlags(a, x + 1, y, kFloorFlags);
  arena_setCellFlags(a, x, y - 1, kFloorFlags);
  arena_setCellFlags(a, x, y + 1, kFloorFlags);
  i32 cells[2][2];
  armCells(self, cells);
  for (const auto& c : cells) arena_setCellFlags(a, c[0], c[1], kArmFlags);
}

// Called after armsAlongX has changed, so it looks at the cells the arms move into. Bombs in the
// swept diagonal cells are not triggered.
void rotating_barrier_triggerBombs(rotating_barrier* self) {
  i32 cells[2][2];
  armCells(self, cells);
  for (const auto& c : cells) {
    ZS_object* bomb = arena_bombAt(arenaOf(self), c[0], c[1]);
    if (bomb) ZS_slotAs<void(ZS_object*)>(bomb, timed_bomb_slotTrigger)(bomb);
  }
}

void rotating_barrier_pushBomb(rotating_barrier*, ZS_object* bomb, i32 x, i32 y) {
  if (bomb && ZS_obj_isa_name(bomb, "timed_bomb"))
    ZS_slotAs<void(ZS_object*, i32, i32)>(bomb, timed_bomb_slotMoveToCell)(bomb, x, y);
}

// Expects armsAlongX to hold the new position already, as turn sets it before the call. It changes
// nothing itself.
i32 rotating_barrier_canTurn(rotating_barrier* self, i32 sense) {
  // The arms' new cells, then the two diagonal cells that they sweep.
  i32 cells[4][2];
  armCells(self, cells);
  // Arms going from x to y with sense 1 have armsAlongX 0 by now, so d is -1 and the swept cells
  // are (x - 1, y + 1) and (x + 1, y - 1). Sense -1 gives the other diagonal.
  const i32 d = (self->armsAlongX == 1) == (sense > 0) ? 1 : -1;
  cells[2][0] = self->cellX + d, cells[2][1] = self->cellY + 1;
  cells[3][0] = self->cellX - d, cells[3][1] = self->cellY - 1;
  arena* a = arenaOf(self);
  for (i32 i = 0; a && i < ZS_vec_count(a->figures); ++i) {
    const base* f = static_cast<const base*>(ZS_vec_at<ZS_objref>(a->figures, i));
    if (f == nullptr) continue;
    // Cutting off the fraction gives the cell: a figure at 4.7 stands in cell 4.
    const i32 fx = ZXtruncToI32(f->position[0]), fz = ZXtruncToI32(f->position[2]);
    for (const auto& c : cells)
      if (fx == c[0] && fz == c[1]) return 0;
  }
  return 1;
}

void rotating_barrier_turn(rotating_barrier* self, i32 direction, i32 sense) {
  if (self->stateId != rotating_barrier_stateIdle) return;
  const i32 wasAlongX = self->armsAlongX;
  const f32 wasTarget = self->targetAngle;
  const bool alongX = direction == 0 || direction == 1;
  // Directions 0 and 1 are the arms along x. A push on a side without an arm changes nothing here
  // and ends at the comparison below.
  if (alongX == (self->armsAlongX == 1)) {
    self->armsAlongX = alongX ? 0 : 1;
    // The target is not wrapped at 360, so the angle moves 90 degrees in the wanted sense; a
    // fourth turn goes from 270 to 360, not back to 0.
    self->targetAngle += static_cast<f32>(sense) * 90.0f;
  }
  if (self->armsAlongX == wasAlongX) return;
  if (rotating_barrier_canTurn(self, sense)) {
    // The grid takes the new position before the turn is seen, so the cells are blocked from its
    // first frame on.
    rotating_barrier_markCells(self);
    rotating_barrier_triggerBombs(self);
    ZS_state_set(self, rotating_barrier_slotTurning, rotating_barrier_stateTurning);
  } else {
    // A figure is in the way: both values go back, or the next push would start from a position
    // the arms never reached.
    self->armsAlongX = wasAlongX;
    self->targetAngle = wasTarget;
  }
}

const ZS_class& rotating_barrier_class() {
  static const ZS_class cls(
      "rotating_barrier", sizeof(rotating_barrier), 1, &base_class(),
      {
          {ZS_slotMain, ZS_fn<rotating_barrier_main>()},
          {ZS_slotInit, ZS_fn<rotating_barrier_init>()},
          {ZS_slotDestroy, ZS_fn<rotating_barrier_destroy>()},
          {ZS_slotLookupState, ZS_fn<rotating_barrier_lookupState>()},
          {rotating_barrier_slotMarkCells, ZS_fn<rotating_barrier_markCells>()},
          {rotating_barrier_slotTriggerBombs, ZS_fn<rotating_barrier_triggerBombs>()},
          {rotating_barrier_slotPushBomb, ZS_fn<rotating_barrier_pushBomb>()},
          {rotating_barrier_slotCanTurn, ZS_fn<rotating_barrier_canTurn>()},
          {rotating_barrier_slotIsZero, ZS_fn<rotating_barrier_isZero>()},
          {rotating_barrier_slotTurn, ZS_fn<rotating_barrier_turn>()},
          {rotating_barrier_slotIdle, ZS_fn<ZXnop>()},
          {rotating_barrier_slotTurning, ZS_fn<rotating_barrier_turning>()},
      },
      {ZS_pointerField(&rotating_barrier::arena), ZS_pointerField(&rotating_barrier::arms)});
  return cls;
}
