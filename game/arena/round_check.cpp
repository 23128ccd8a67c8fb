/*
 * Decides when a round is over and when a captured figure may come back. The round check walks the
 * arena's figure list once, gathering players, monsters and the point limit, and then judges by
 * game type. The two Hero functions walk the same list and link figures through capturedBy, which
 * is compared with the captor's playerIndex. Empty list entries are skipped throughout.
 */
#include "game/arena/round_check.h"

#include <cmath>

#include "engine/script/names.h"
#include "engine/script/script_helpers.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_exit.h"
#include "game/figures/player_figure.h"
#include "game/network/netevent_round_end.h"
#include "game/world/world.h"

namespace {

constexpr f32 kLimitShield = 5.0f;

bool isFigure(const ZS_object* obj) { return obj && ZS_obj_isa(obj, player_figure_class().id()); }
bool isMonster(const ZS_object* obj) { return obj && ZS_obj_isa(obj, ZXnameHash("monster_base")); }

player_figure* figureAt(ZS_vector figures, i32 i) {
  ZS_object* obj = ZS_vec_at<ZS_objref>(figures, i);
  return isFigure(obj) ? static_cast<player_figure*>(obj) : nullptr;
}

// The first figure the camera follows, or null.
const base* firstTarget(const ZS_object* camera) {
  if (camera == nullptr || !ZS_obj_isa(camera, ZXnameHash("game_camera"))) return nullptr;
  const ZS_vector targets = static_cast<const game_camera*>(camera)->targets;
  if (ZS_vec_count(targets) < 1) return nullptr;
  return static_cast<const base*>(ZS_vec_at<ZS_objref>(targets, 0));
}

}  // namespace

// Gives 1 when the point limit ends a local or network game, -1 when the list holds no player
// figure, otherwise 0. Figures out of play still count as players, so a list of waiting figures
// alone doesn't give -1.
i32 arena_checkRoundEnd(arena* self) {
  world* w = world_get();
  if (w == nullptr) return 0;
  ZS_object* camera = self->camera;
  if (camera) ZS_slotAs<void(ZS_object*)>(camera, game_camera_slotSettleShake)(camera);
  const i32 type = w->gameType;
  const bool network = type == world_gameInternet || type == world_gameLan;
  i32 players = 0;
  bool monsterSeen = false;
  bool limitReached = false;
  for (i32 i = 0; i < ZS_vec_count(self->figures); ++i) {
    ZS_object* f = ZS_vec_at<ZS_objref>(self->figures, i);
    if (f == nullptr) continue;
    if (isFigure(f)) {
      ++players;
      player_figure* figure = static_cast<player_figure*>(f);
      // A network client doesn't test the limit, so it gets no 1 from this function.
      if (!figure->outOfPlay && !w->netClient &&
          ZS_slotAs<i32(ZS_object*, i32)>(w, world_slotReachedPointLimit)(w, figure->score)) {
        limitReached = true;
        if (network) figure->shieldTime = kLimitShield;
      }
    } else if (isMonster(f)) {
      monsterSeen = true;
      const base* target = type == world_gameSingle ? firstTarget(camera) : nullptr;
      if (target) {
        const f32* p = static_cast<base*>(f)->position;
        const f32 dx = p[0] - target->position[0], dy = p[1] - target->position[1], dz = p[2] - target->position[2];
        // Each monster sends its own impulse on every call, with its distance to the first
        // followed figure: offsets of 3, 0 and 4 give 5.
        ZS_slotAs<void(ZS_object*, f32)>(camera, game_camera_slotImpulse)(camera,
                                                                            std::sqrt(dx * dx + dy * dy + dz * dz));
      }
    }
  }
  if (type == world_gameSingle && !monsterSeen) {
    // Repeated on each call while the list has no monster, so the exit can be activated more than
    // once.
    if (ZS_object* exit = ZXfindObjectOfClass(level_exit_class().id()))
      ZS_slotAs<void(ZS_object*)>(exit, level_exit_slotActivate)(exit);
  }
  if (type == world_gameLocal && limitReached) return 1;
  if (network && limitReached) {
    if (!w->netClient) netSendRoundEnd();
    return 1;
  }
  return players >= 1 ? 0 : -1;
}

i32 arena_mayHeroReturn(arena* self, ZS_object* figure) {
  if (!isFigure(figure)) return 0;
  player_figure* f = static_cast<player_figure*>(figure);
  // Starts at 1 because the asking figure is out of play itself and the loop doesn't count it.
  i32 dead = 1;
  i32 result = 1;
  const i32 count = ZS_vec_count(self->figures);
  for (i32 i = 0; i < count; ++i) {
    ZS_object* e = ZS_vec_at<ZS_objref>(self->figures, i);
    if (e == nullptr) continue;
    if (e == f) {
      if (f->releaseFlag) {
        // Cleared when used, so one release allows one return.
        f->releaseFlag = 0;
        return 1;
      }
      // A figure that captured itself has no captor to wait for.
      if (f->playerIndex == f->capturedBy) return 1;
    } else if (isFigure(e)) {
      const player_figure* other = static_cast<const player_figure*>(e);
      if (other->outOfPlay) {
        ++dead;
        // The captor is out of play now, which frees its captives.
        if (other->playerIndex == f->capturedBy) return 1;
      } else {
        result = 0;
      }
    }
  }
  // With four figures and three of them out, dead is 3 and equals count - 1.
  if (dead == count - 1) {
    // One figure is left in play: every waiting figure comes back. This one
    // returns now; a flag left on it would end its next wait at once.
    for (i32 i = 0; i < count; ++i)
      if (player_figure* e = figureAt(self->figures, i); e && e != f && e->outOfPlay) e->releaseFlag = 1;
    return 1;
  }
  return result;
}

// A figure that captured itself is not its own victim, and an object that is no player figure has
// none.
i32 arena_victimCount(arena* self, ZS_object* figure) {
  if (!isFigure(figure)) return 0;
  const player_figure* f = static_cast<const player_figure*>(figure);
  i32 n = 0;
  for (i32 i = 0; i < ZS_vec_count(self->figures); ++i) {
    const player_figure* e = figureAt(self->figures, i);
    if (e && e != f && e->outOfPlay && e->capturedBy == f->playerIndex) ++n;
  }
  return n;
}
