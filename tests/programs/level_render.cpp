// The game's real start-up and frame loop, on the test clock (20 ms a frame),
// with a world that plays one level or arena file: its camera, light and
// arena, two players (or as many as asked for, up to 8), 90 frames, then a
// screenshot (dump001.tga) and the end.
//   level_render FILE [single | PLAYERS]
// Run it in a folder with the game's archive and the file.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "graphics/render/render_table.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

constexpr int kShotFrame = 90;
std::string g_file;
bool g_single = false;
i32 g_players = 2;

struct level_world : world {
  i32 frames;
};

ZS_object* level_world_init(level_world* self) {
  self->savedGame.name.init();
  self->commandLinePlayer.init();
  ZS_object* s = ZS_obj_create(settings_class());
  ZS_objref_assign(&self->settings, s);
  ZS_slotAs<ZS_object*(ZS_object*)>(s, ZS_slotInit)(s);
  self->gameType = g_single ? world_gameSingle : world_gameLocal;
  self->mpMode = 1;
  for (i32 i = 0; i < (g_single ? 1 : g_players); ++i) {
    player_record& r = player_append();
    r.controlSet = i;
    r.lives = 3;
    r.figureModel = 0xa000f000 + i;
  }
  return self;
}

void level_world_main(level_world* self) {
  ++self->frames;
  if (self->frames == 1) {
    createLevelLight(0);
    auto* cam = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
    game_camera_init(cam);
    ZS_objref_assign(&self->currentCamera, cam);
    ZS_objref_assign(&self->arena, arena_create(g_file.c_str()));
  }
  if (self->frames < kShotFrame) return;
  ZXrenderScreenshot();
  ZS_slotAs<void(ZS_object*)>(self, world_slotEndLevel)(self);  // the level goes before the world
  ZS_obj_delete(self);
  ZS_state_leave();
}

const ZS_class& level_world_class() {
  static const ZS_class cls("level_world", sizeof(level_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<level_world_main>()}, {ZS_slotInit, ZS_fn<level_world_init>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_file = argv[1];
  g_single = argc > 2 && std::strcmp(argv[2], "single") == 0;
  if (argc > 2 && !g_single) g_players = std::clamp(std::atoi(argv[2]), 1, 8);
  ZXshell.worldClass = &level_world_class();
  return kftest::walkProgram(200);
}
