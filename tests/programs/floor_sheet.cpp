// The game's real start-up and frame loop, on the test clock (20 ms a frame),
// with a test world that lays out one world's 17 x 17 arena (its scenery and
// border walls), a monster of each of the fifteen kinds, an item of each of
// the fifteen kinds (the crown last) and player figure 0, seen through the
// game camera: the overview of a local match, or with "follow" the camera
// of single player behind the figure, with "edge" that camera with the
// figure by the right border. One screenshot (dump001.tga in the program's
// folder) after 1 s, then the end.
//
//   floor_sheet <world 0..3> [follow|edge]
//
// Run it in a folder with the game's archive.

#include <cstdlib>
#include <cstring>

#include "engine/script/classes/base.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/arena/level_scenery.h"
#include "game/arena/model_ids.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/player_figure.h"
#include "game/monsters/monster_base.h"
#include "graphics/render/render_table.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"
#include "tests/support/game_world.h"

namespace {

constexpr i32 kSide = 17;
constexpr i32 kItemKinds = 15;  // 0..13 and the crown
i32 g_world = 0;
i32 g_figureX = 8;

struct floor_world : world {
  i32 built;
  f32 clock;
};

void build(floor_world* self) {
  static char rows[kSide][kSide + 1];
  for (i32 y = 0; y < kSide; ++y)
    for (i32 x = 0; x < kSide; ++x) rows[y][x] = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 ? '#' : '.';
  arena* a = fixtureArena({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8], rows[9],
                           rows[10], rows[11], rows[12], rows[13], rows[14], rows[15], rows[16]});
  a->worldIndex = g_world;
  auto* scenery = static_cast<level_scenery*>(ZS_obj_create(level_scenery_class()));
  level_scenery_init(scenery, sceneryModelId(g_world, 0, 0));
  for (i32 x = 0; x < kSide; ++x)
    for (i32 y = 0; y < kSide; ++y)
      if (rows[y][x] == '#') {
        base* wall = static_cast<base*>(ZS_obj_create(base_class()));
        const f32 at[3] = {x + 0.5f, 0.0f, y + 0.5f};
        base_init(wall, wallModelId(g_world), at, 0.0f);
      }
  ZS_object* f = ZS_obj_create(player_figure_class());
  player_figure_init(static_cast<player_figure*>(f), nullptr, g_figureX, 8, 0);
  ZS_slotAs<void(ZS_object*, f32)>(f, player_figure_slotSetShield)(f, 100.0f);
  ZS_objref_assign(&a->players[0], f);
  arena_addFigure(a, f);
  // Monsters on rows 3, 5 and 7, items on rows 11 and 13, two cells apart.
  for (i32 kind = 0; kind < monster_kindCount; ++kind)
    arena_addFigure(a, createMonster(nullptr, kind, 2 + (kind % 7) * 2, 3 + kind / 7 * 2));
  for (i32 kind = 0; kind < kItemKinds; ++kind) {
    const f32 at[3] = {2.5f + (kind % 8) * 1.75f, 0.0f, 11.5f + kind / 8 * 2.0f};
    upgrade_item_init(static_cast<upgrade_item*>(ZS_obj_create(upgrade_item_class())), nullptr, kind, at);
  }
  game_camera* c = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
  game_camera_init(c);
  game_camera_addTarget(c, f);
  ZS_objref_assign(&self->currentCamera, c);
  createLevelLight(g_world);
}

void floor_world_main(floor_world* self) {
  if (!self->built) {
    self->built = 1;
    build(self);
    return;
  }
  const f32 before = self->clock;
  self->clock += ZS_frame_dt;
  if (before < 1.0f && self->clock >= 1.0f) ZXrenderScreenshot();
  if (self->clock >= 1.1f) {
    ZS_obj_delete_all();  // the world with them: the program ends
    ZS_state_leave();
  }
}

const ZS_class& floor_world_class() {
  static const ZS_class cls("floor_world", sizeof(floor_world), 1, &game_test_world_class(),
                            {{ZS_slotMain, ZS_fn<floor_world_main>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] < '0' || argv[1][0] > '3') return 2;
  g_world = argv[1][0] - '0';
  g_gameWorldPlan.players = 1;
  const bool edge = argc > 2 && std::strcmp(argv[2], "edge") == 0;
  g_gameWorldPlan.gameType = edge || (argc > 2 && std::strcmp(argv[2], "follow") == 0) ? world_gameSingle : world_gameLocal;
  if (edge) g_figureX = kSide - 2;
  ZXshell.worldClass = &floor_world_class();
  return kftest::walkProgram(200);
}
