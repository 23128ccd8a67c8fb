// The behaviours that the monster kinds are built from: the wander step, the
// bump step, the chase state, the flee step, the shell sequence and throwing
// a monster bomb. Each works on a kind's own fields (a move timer, the last
// position, ...), which the kinds declare in their own order, so the steps
// are templates over the kind.
#pragma once

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/core/random.h"
#include "game/monsters/monster_base.h"

constexpr u32 g_animWalk = 0xc89d04fe;
constexpr u32 g_animAttack = 0x89adc9fa;
constexpr u32 g_animShellClosing = 0xfeb39a07;
constexpr u32 g_animShellClosed = 0x8002e6ba;
constexpr u32 g_animShellOpening = 0xf9de5e1e;

constexpr u32 g_stateChase = 0x9b29155d;
constexpr u32 g_stateThrow = 0x47c02d3b;
constexpr u32 g_stateShell = 0x232c1d62;
constexpr u32 g_stateOutOfShell = 0xc0e616e2;

constexpr f32 g_randomMagnitude = -1.0f;  // wander magnitude: random, |v| in [2, 3]
constexpr i32 g_chaseLimit = 30;
constexpr f32 g_chaseReplan = 2.0f;
constexpr f32 g_shellTime = 2.0f;
constexpr f32 g_bumpMagnitude = 1.4f;
constexpr f32 g_kDegToRad = 0.017453292f;  // pi / 180

// The walker's operations, called through the monster's own table.
inline void g_keepToLane(monster_base* m) { ZS_slotAs<void(ZS_object*)>(m, walker_slotKeepToLane)(m); }
inline i32 g_setDirection(monster_base* m, f32 dx, f32 dz) {
  return ZS_slotAs<i32(ZS_object*, f32, f32)>(m, walker_slotSetDirection)(m, dx, dz);
}
inline i32 g_planPath(monster_base* m, i32 limit) {
  return ZS_slotAs<i32(ZS_object*, i32)>(m, walker_slotPlanPath)(m, limit);
}
inline i32 g_followPath(monster_base* m) { return ZS_slotAs<i32(ZS_object*)>(m, walker_slotFollowPath)(m); }
inline void g_pauseLong(monster_base* m) { ZS_slotAs<void(ZS_object*)>(m, monster_base_slotPauseLong)(m); }
inline void g_pauseShort(monster_base* m) { ZS_slotAs<void(ZS_object*)>(m, monster_base_slotPauseShort)(m); }
inline void g_walkOrIdle(monster_base* m, bool walking) { monster_setAnimation(m, walking ? g_animWalk : monster_animIdle); }

// True when position x and z equal the last position exactly: the walker was stopped.
template <class M>
bool g_stopped(const M* m) {
  return m->position[0] == m->lastPosition[0] && m->position[2] == m->lastPosition[2];
}
template <class M>
void g_keepToLaneAndRemember(M* m) {
  g_keepToLane(m);
  for (int k = 0; k < 3; ++k) m->lastPosition[k] = m->position[k];
}

// Wander steps 1 to 3: true once the move timer has run out (the caller
// draws the next one and goes on), false when the frame ends here.
template <class M>
bool g_wanderTimerRanOut(M* m) {
  if (g_stopped(m)) m->moveTimer = 0.0f;
  g_keepToLaneAndRemember(m);
  m->moveTimer -= ZS_frame_dt;
  return m->moveTimer <= 0.0f;
}
// Wander step 4: the next move lasts 0.5 to 3.0 s.
template <class M>
void g_wanderDrawTimer(M* m) {
  m->moveTimer = static_cast<f32>(ZXrandom() % 6 + 1) * 0.5f;
}
// Wander steps 6 to 8: a new direction of the magnitude (or a random one)
// along a random axis, and the walk or idle animation.
inline void g_wanderMove(monster_base* m, f32 magnitude) {
  f32 v;
  if (magnitude == g_randomMagnitude) {
    const f32 s = ZXrandom() % 2 == 0 ? -2.0f : 2.0f;
    v = s + ZXrandomFloat() * s * 0.5f;
  } else {
    v = ZXrandom() % 2 == 0 ? -magnitude : magnitude;
  }
  const i32 walking = ZXrandom() % 2 == 1 ? g_setDirection(m, v, 0.0f) : g_setDirection(m, 0.0f, v);
  g_walkOrIdle(m, walking == 1);
}
// The whole wander step without dice.
template <class M>
void g_wander(M* m, f32 magnitude) {
  if (!g_wanderTimerRanOut(m)) return;
  g_wanderDrawTimer(m);
  g_wanderMove(m, magnitude);
}

// Bump step: a new direction of 1.4 only once the walker has been stopped.
template <class M>
void g_bump(M* m) {
  if (g_stopped(m)) g_wanderMove(m, g_bumpMagnitude);
  g_keepToLaneAndRemember(m);
}

// The chase state's steps 1 to 3: re-plans when the move timer runs out
// (`atZero`: also when it is exactly 0).
template <class M>
void g_chasePlan(M* m, i32 limit, f32 replan, bool atZero = false) {
  if (g_stopped(m) && (m->velocity[0] != 0.0f || m->velocity[2] != 0.0f)) m->moveTimer = 0.0f;
  g_keepToLaneAndRemember(m);
  m->moveTimer -= ZS_frame_dt;
  if (m->moveTimer < 0.0f || (atZero && m->moveTimer <= 0.0f)) {
    g_planPath(m, limit);
    m->moveTimer = ZXrandomFloat() + replan;
  }
}
// Step 5: follows the path with the walk or idle animation; false when the
// path is empty (the caller chooses the next state).
inline bool g_chaseFollow(monster_base* m) {
  if (ZS_vec_count(m->path) == 0) return false;
  g_walkOrIdle(m, g_followPath(m) != 1);
  return true;
}
// The plain chase state: back to the main state when the path runs out.
template <class M, i32 Limit = g_chaseLimit, int ReplanTenths = 20>
void g_chase(M* m) {
  g_chasePlan(m, Limit, static_cast<f32>(ReplanTenths) * 0.1f);
  if (!g_chaseFollow(m)) {
    ZS_state_set(m, ZS_slotMain, monster_stateMain);
    ZS_state_leave();
  }
}

struct arena;
// The world's arena, or null.
arena* g_currentArena();
// The player 0 figure of the arena (its players entry 0), or null.
ZS_object* g_playerZero();

// Flee step: away from player 0 along the dominant whole-unit axis,
// diagonally on a tie; without player 0 the main state.
template <class M>
void g_flee(M* m) {
  m->checkTimer = -5.0f;
  g_wanderDrawTimer(m);
  const base* p = static_cast<const base*>(g_playerZero());
  if (p == nullptr) {
    ZS_state_set(m, ZS_slotMain, monster_stateMain);
    ZS_state_leave();
  }
  const f32 dx = m->position[0] - p->position[0], dz = m->position[2] - p->position[2];
  const i32 ax = std::abs(ZXtruncToI32(dx)), az = std::abs(ZXtruncToI32(dz));
  f32 sx = 4.0f, sz = 4.0f;
  if (ax > az) sz = 0.0f;
  if (ax < az) sx = 0.0f;
  if (dx < 0.0f) sx = -sx;
  if (dz < 0.0f) sz = -sz;
  g_setDirection(m, sx, sz);
}

// The shell sequence of the kinds without a shield of their own to keep:
// closed and shielded for 2 s, then open and unshielded.
void g_shellState(monster_base* m);
void g_outOfShellState(monster_base* m);
// The closed animation once the last one has finished; after 2 s the out-of-shell state.
void g_shellClosedFrame(monster_base* m);

// The velocity (10 sin h, 0, 10 cos h) of the monster's heading h, through the script's 3 x 3 matrix.
void g_headingVelocity(const monster_base* m, f32* velocity);
// A monster bomb of the model from the monster's cell, 0.3 above it, along its heading.
void g_throwBomb(monster_base* m, u32 model);
constexpr u32 g_bombModel = 0xa0001020;
constexpr u32 g_wizardBombModel = 0xa0001021;

// The throw state: one bomb 0.15 s after the state began, then, once the
// attack animation has finished, the state `after`.
template <class M, u32 Model, u32 After>
void g_throwFrame(M* m) {
  if (m->timeInState > 0.15f && m->thrown == 0) {
    m->thrown = 1;
    g_throwBomb(m, Model);
  }
  if (m->flags & animationFinished) {
    monster_setState(m, After);
    ZS_state_leave();
  }
}
template <class M, u32 Model = g_bombModel, u32 After = monster_stateMain>
void g_throwState(M* m) {
  m->thrown = 0;
  monster_stop(m);
  monster_playFromStart(m, g_animAttack);
  monster_continueWith<g_throwFrame<M, Model, After>>(m);
}
