// The game's real start-up and frame loop, on the test clock (20 ms a frame),
// with a test world that puts one
// monster of each of the fifteen kinds into a 17 x 17 arena with a player
// figure, the game camera and the level light; the figure walks under
// injected keys. Screenshots (dump files in the program's folder) after 1 s
// and 6 s; then it prints, for every kind, how far its monster went and the
// state it is in ("kind <n> <distance> <state id>"), and deletes the world.
//
// Run with a display, it shows the same in a window.

#include <cmath>
#include <cstdio>

#include "engine/script/classes/base.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/arena/model_ids.h"
#include "game/figures/player_figure.h"
#include "game/monsters/monster_base.h"
#include "graphics/render/render_table.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"
#include "tests/support/game_world.h"

namespace {

struct monsters_world : world {
  i32 built;
  f32 clock;
  i32 shots;
  f32 start[monster_kindCount][2];
};

const char* const kRows[17] = {
    "#################", "#...............#", "#...............#", "#...#.......#...#", "#...............#",
    "#...............#", "#.......#.......#", "#...............#", "#...............#", "#...............#",
    "#.......#.......#", "#...............#", "#...............#", "#...#.......#...#", "#...............#",
    "#...............#", "#################",
};

// The monsters' cells, kind by kind: spread over the arena, away from the figure.
constexpr i32 kCells[monster_kindCount][2] = {{2, 14}, {5, 14}, {8, 14}, {11, 14}, {14, 14}, {2, 11}, {6, 11},
                                              {10, 11}, {14, 11}, {2, 5},  {6, 5},  {10, 5},  {14, 5},  {4, 2},
                                              {12, 2}};

monster_base* monsterOf(const arena* a, i32 kind) {
  for (i32 i = 0; i < ZS_vec_count(a->figures); ++i) {
    ZS_object* o = ZS_vec_at<ZS_objref>(a->figures, i);
    if (o && ZS_obj_isa_name(o, "monster_base") &&
        static_cast<const base*>(o)->model == monsterModelId(kind))
      return static_cast<monster_base*>(o);
  }
  return nullptr;
}

void build(monsters_world* self) {
  arena* a = fixtureArena({kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5], kRows[6], kRows[7], kRows[8],
                           kRows[9], kRows[10], kRows[11], kRows[12], kRows[13], kRows[14], kRows[15], kRows[16]});
  for (i32 x = 0; x < 17; ++x)
    for (i32 y = 0; y < 17; ++y)
      if (kRows[y][x] == '#') {
        base* wall = static_cast<base*>(ZS_obj_create(base_class()));
        const f32 at[3] = {x + 0.5f, 0.0f, y + 0.5f};
        base_init(wall, wallModelId(0), at, 0.0f);
      }
  ZS_object* f = ZS_obj_create(player_figure_class());
  player_figure_init(static_cast<player_figure*>(f), nullptr, 8, 8, 0);
  // Shielded for the whole run: a monster that touches it does not end the level.
  ZS_slotAs<void(ZS_object*, f32)>(f, player_figure_slotSetShield)(f, 100.0f);
  ZS_objref_assign(&a->players[0], f);
  arena_addFigure(a, f);
  for (i32 kind = 0; kind < monster_kindCount; ++kind) {
    ZS_object* m = createMonster(nullptr, kind, kCells[kind][0], kCells[kind][1]);
    arena_addFigure(a, m);
    self->start[kind][0] = static_cast<base*>(m)->position[0];
    self->start[kind][1] = static_cast<base*>(m)->position[2];
  }
  game_camera* c = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
  game_camera_init(c);
  game_camera_addTarget(c, f);
  ZS_objref_assign(&self->currentCamera, c);
  createLevelLight(1);
}

void report(const monsters_world* self) {
  const arena* a = static_cast<const arena*>(self->arena);
  for (i32 kind = 0; kind < monster_kindCount; ++kind) {
    const monster_base* m = monsterOf(a, kind);
    const f32 d = m ? std::hypot(m->position[0] - self->start[kind][0], m->position[2] - self->start[kind][1]) : -1;
    std::printf("kind %d %.2f %u\n", kind, d, m ? m->stateId : 0u);
  }
  std::fflush(stdout);
}

void monsters_world_main(monsters_world* self) {
  if (!self->built) {
    self->built = 1;
    build(self);
    return;
  }
  const f32 before = self->clock;
  self->clock += ZS_frame_dt;
  auto passes = [&](f32 t) { return before < t && self->clock >= t; };
  if (passes(0.5f)) PLinjectKey(PLkeyUp, true);
  if (passes(1.0f)) ZXrenderScreenshot(), ++self->shots;
  if (passes(2.0f)) PLinjectKey(PLkeyUp, false), PLinjectKey(PLkeyLeft, true);
  if (passes(3.5f)) PLinjectKey(PLkeyLeft, false);
  if (passes(6.0f)) ZXrenderScreenshot(), ++self->shots;
  if (self->clock >= 6.2f) {
    report(self);
    ZS_obj_delete_all();  // the world with them: the program ends
    ZS_state_leave();
  }
}

const ZS_class& monsters_world_class() {
  static const ZS_class cls("monsters_world", sizeof(monsters_world), 1, &game_test_world_class(),
                            {{ZS_slotMain, ZS_fn<monsters_world_main>()}});
  return cls;
}

}  // namespace

int main() {
  g_gameWorldPlan.players = 1;
  g_gameWorldPlan.gameType = world_gameSingle;
  ZXshell.worldClass = &monsters_world_class();
  return kftest::walkProgram(1000);  // the script takes 6.2 s of game time
}
