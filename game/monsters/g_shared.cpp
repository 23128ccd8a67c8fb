/*
 * Holds the parts of the shared behaviours that need no kind-specific fields: finding the arena
 * and player 0, the shell sequence, and throwing a bomb. The shell runs as closing, closed and
 * opening, each handing over to the next.
 */
#include "game/monsters/g_shared.h"

#include "engine/script/classes/world_base.h"
#include "engine/script/script_helpers.h"
#include "engine/script/script_math.h"
#include "game/arena/arena.h"
#include "game/bombs/monster_bomb.h"

arena* g_currentArena() {
  const world_base* w = static_cast<const world_base*>(ZXgetWorld());
  return w ? static_cast<arena*>(w->arena) : nullptr;
}

ZS_object* g_playerZero() {
  const arena* a = g_currentArena();
  return a ? a->players[0] : nullptr;
}

void g_shellClosedFrame(monster_base* m) {
  if (m->flags & animationFinished) monster_setAnimation(m, g_animShellClosed);
  if (m->timeInState > g_shellTime) {
    // Set by id, so each kind's own lookup chooses the function that opens the shell; a kind using
    // this frame must resolve that id.
    monster_setState(m, g_stateOutOfShell);
    ZS_state_leave();
  }
}

void g_shellState(monster_base* m) {
  m->velocity[0] = m->velocity[2] = 0.0f;
  m->shielded = 1;
  monster_setAnimation(m, g_animShellClosing);
  monster_continueWith<g_shellClosedFrame>(m);
}

namespace {
void openedFrame(monster_base* m) {
  if (m->flags & animationFinished) {
    m->shielded = 0;
    ZS_state_set(m, ZS_slotMain, monster_stateMain);
    ZS_state_leave();
  }
}
}  // namespace

void g_outOfShellState(monster_base* m) {
  monster_setAnimation(m, g_animShellOpening);
  monster_continueWith<openedFrame>(m);
}

void g_headingVelocity(const monster_base* m, f32* velocity) {
  // The angle is in degrees: 0 gives a velocity of (0, 0, 10) and 90 gives about (10, 0, 0).
  const f32 h = m->angle[1] * g_kDegToRad;
  ZS_mat3 turn;
  ZS_mat3_set(&turn, std::cos(h), 0.0f, std::sin(h), 0.0f, 1.0f, 0.0f, -std::sin(h), 0.0f, std::cos(h));
  const f32 ahead[3] = {0.0f, 0.0f, 10.0f};
  ZS_mat3_mul_vec3(&turn, velocity, ahead);
}

void g_throwBomb(monster_base* m, u32 model) {
  f32 v[3];
  g_headingVelocity(m, v);
  monster_bomb* bomb = static_cast<monster_bomb*>(ZS_obj_create(monster_bomb_class()));
  monster_bomb_init(bomb, m, ZXtruncToI32(m->position[0]), ZXtruncToI32(m->position[2]), 0, 0, v[0], v[2], nullptr,
                    model, m);
  // Height decreases upwards, so subtracting 0.3 raises the bomb.
  bomb->position[1] = m->position[1] - 0.3f;
  if (arena* a = g_currentArena()) arena_addObject(a, bomb);
}
