// What g_kasper and g_schneem share: noting a bomb in the cell ahead, kicking
// it away, the shell that keeps the shield they had, and the long pause that
// goes on into short ones. Templates over the kind, whose fields (timers,
// saved shield, ahead direction, noted bomb) have the same names in both.
#pragma once

#include "game/arena/arena.h"
#include "game/bombs/timed_bomb.h"
#include "game/monsters/g_ahead.h"
#include "game/monsters/g_shared.h"

constexpr u32 g_stateKick = 0x685054de;
constexpr f32 g_kickDelay = 0.2f;

// 1 when a bomb lies in the cell ahead: it becomes the noted bomb.
template <class M>
i32 g_bombAhead(M* m) {
  g_aheadDirection(m, m->ahead);
  i32 x = 0, y = 0;
  g_aheadCell(m, m->ahead, &x, &y);
  arena* a = g_currentArena();
  ZS_object* bomb = a ? arena_bombAt(a, x, y) : nullptr;
  if (bomb == nullptr || !ZS_obj_isa_name(bomb, "timed_bomb")) return 0;
  ZS_objref_assign(&m->notedBomb, bomb);
  return 1;
}

// The kick: 0.2 s into the state the noted bomb slides away along the
// heading at 10 units a second; the shell follows the attack animation.
template <class M, int ShellSlot>
void g_kickFrame(M* m) {
  if (m->timeInState > g_kickDelay && m->notedBomb) {
    ZS_object* bomb = m->notedBomb;
    f32 v[3];
    g_headingVelocity(m, v);
    ZS_slotAs<void(ZS_object*, const f32*)>(bomb, timed_bomb_slotSetVelocity)(bomb, v);
    ZS_objref_assign(&m->notedBomb, nullptr);
    ZS_slotAs<void(ZS_object*)>(bomb, timed_bomb_slotStartSliding)(bomb);
  }
  if (m->flags & animationFinished) {
    ZS_state_set(m, ShellSlot, g_stateShell);
    ZS_state_leave();
  }
}
template <class M, int ShellSlot>
void g_kickState(M* m) {
  monster_stop(m);
  monster_playFromStart(m, g_animAttack);
  monster_continueWith<g_kickFrame<M, ShellSlot>>(m);
}

// The shell keeps the shield the monster had before it.
template <class M>
void g_keptShieldOpened(M* m) {
  if (!(m->flags & animationFinished)) return;
  m->shielded = m->savedShield;
  ZS_state_set(m, ZS_slotMain, monster_stateMain);
  ZS_state_leave();
}
template <class M>
void g_keptShieldOutOfShell(M* m) {
  monster_setAnimation(m, g_animShellOpening);
  monster_continueWith<g_keptShieldOpened<M>>(m);
}
template <class M>
void g_keptShieldShell(M* m) {
  m->velocity[0] = m->velocity[2] = 0.0f;
  m->savedShield = m->shielded;
  m->shielded = 1;
  monster_setAnimation(m, g_animShellClosing);
  monster_continueWith<g_shellClosedFrame>(m);
}

// After the long pause, every frame a short pause with probability 2/3.
template <class M>
void g_pauseDraw(M* m) {
  if (ZXrandom() % 3 != 0) {
    g_pauseShort(m);
    ZS_state_leave();
  }
}
template <class M>
void g_kickerLongPause(M* m) {
  if (m->timeInState < m->pauseEnd || !(m->flags & animationFinished)) return;
  monster_holdPose(m);
  monster_continueWith<g_pauseDraw<M>>(m);
}

// Steps before the wander step: the timers, the bomb check (`onNoBomb` may
// start another state and answer true), the pause. False when the frame ends.
template <class M, int KickSlot, class NoBomb>
bool g_kickerChecks(M* m, NoBomb&& onNoBomb) {
  const f32 dt = ZS_frame_dt;
  m->pauseTimer += dt;
  m->bombCheckTimer += dt;
  m->shellTimer += dt;
  if (m->bombCheckTimer > 0.5f) {
    m->bombCheckTimer = 0.0f;
    if (g_bombAhead(m)) {
      m->velocity[0] = m->velocity[2] = 0.0f;
      ZS_state_set(m, KickSlot, g_stateKick);
      return false;
    }
    if (onNoBomb()) return false;
  }
  if (ZXrandom() % 15 == 0 && m->pauseTimer > 1.5f) {
    m->pauseTimer = 0.0f;
    g_pauseLong(m);
    return false;
  }
  return true;
}

template <class M>
void g_kickerDestroy(M* m) {
  ZS_objref_unlink(&m->notedBomb);
  monster_base_destroy(m);
}
