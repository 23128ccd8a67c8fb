/*
 * Sets up a small world for tests, without the game's own start-up. gameWorldBegin creates a world
 * of a derived class whose init reads g_gameWorldPlan at once, so the plan has to be filled in
 * before that call. An arena drawn as rows of text is then attached to that world, and
 * furnishRound adds monsters, camera and light to it. The objects live in the script's object list
 * until gameWorldEnd deletes them.
 */
#include "tests/support/game_world.h"

#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/shared_ops.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/arena/level_setup.h"
#include "game/monsters/monster_base.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"

GameWorldPlan g_gameWorldPlan;

namespace {

// Stands in the init slot of the test world: it creates the settings, runs their own init and
// makes one record for each planned player.
ZS_object* game_world_init(world* self) {
  self->savedGame.name.init();
  self->commandLinePlayer.init();
  self->gameType = g_gameWorldPlan.gameType;
  ZS_object* s = ZS_obj_create(settings_class());
  ZS_objref_assign(&self->settings, s);
  ZS_slotAs<ZS_object*(ZS_object*)>(s, ZS_slotInit)(s);
  setupInputActions();
  for (i32 i = 0; i < g_gameWorldPlan.players; ++i) {
    // The vector grows by one record first, as index i exists only after that.
    ZS_vec_grow(&self->players, player_record_desc(), 1);
    player_record& r = ZS_vec_at<player_record>(self->players, i);
    r.controlSet = i;
    r.lives = 3;
    r.figureModel = 0xa000f000 + i;
  }
  return self;
}

void game_world_main(world* self) {
  if (g_gameWorldPlan.askQuit) world_askQuit(self);
}

// The flags of a cell by its character. Blocked cells carry cellFree as well, so a test for a cell
// that can be entered has to look at both flags; 'o' has no flags at all.
u32 flagsOf(char c) {
  switch (c) {
    case '.': case 'i': case 'S': return cellFree;
    case '#': return cellFree | cellBlocked;
    case '*': return cellFree | cellBlocked | cellMonsterStart;
    case 'o': return 0;
    case '^': return cellFree | cellArrowUp;
    case 'v': return cellFree | cellArrowDown;
    case '>': return cellFree | cellArrowRight;
    case '<': return cellFree | cellArrowLeft;
  }
  ZXfatal("fixture arena: no cell is written '%c'", c);
}

// Arrows and plain cells have no overlay. An unknown character needs no case here because
// fixtureArena passes each one to flagsOf first.
i32 overlayOf(char c) {
  switch (c) {
    case 'i': return overlayIce;
    case 'S': return overlayStart;
    case '#': case '*': return overlaySolid;
  }
  return overlayNone;
}

// Adds a kill to the player's record in each frame, so the world and a record at playerIndex must
// exist by the time it runs.
void record_reader_main(record_reader* self) {
  world* w = world_get();
  ++ZS_vec_at<player_record>(w->players, self->playerIndex).roundKills;
  ++self->frames;
}

}  // namespace

// The object has the size of a plain world, which lets gameWorldBegin cast it to one. The class is
// built at the first call and kept.
const ZS_class& game_test_world_class() {
  static const ZS_class cls("game_test_world", sizeof(world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<game_world_main>()}, {ZS_slotInit, ZS_fn<game_world_init>()}});
  return cls;
}

// Places up to the wanted number of monsters, fewer when the suitable cells run out: tried ends
// the search after one round of the grid.
void furnishRound(world* w, arena* a, i32 monsters) {
  // Cells in a fixed scattered order (8 is prime to the 441 cells).
  for (i32 placed = 0, tried = 0, c = 0; placed < monsters && tried < arena_gridCells;
       ++tried, c = (c + 8) % arena_gridCells) {
    // The index runs along y first, so c = 8 is x 0, y 8. The steps go 0, 8, ... 440 and then 448
    // - 441 = 7, which reaches each cell once.
    const i32 x = c / arena_gridSide, y = c % arena_gridSide;
    // The distance to the players is taken from the middle of the cell, hence the added halves.
    if (!arena_inField(a, x, y) || (a->cellFlags[c] & cellBlocked) || !(a->cellFlags[c] & cellFree) ||
        a->objectGrid[c] != nullptr || arena_tooCloseToPlayer(a, x + 0.5f, y + 0.5f))
      continue;
    // Only a placed monster moves the count on, so the kinds take turns without gaps whatever
    // cells were skipped.
    createMonster(a, placed++ % monster_kindCount, x, y);
  }
  auto* camera = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
  game_camera_init(camera);
  // The camera gets its targets after its init; empty player places are passed over.
  for (ZS_object* figure : a->players)
    if (figure) game_camera_addTarget(camera, figure);
  ZS_objref_assign(&w->currentCamera, camera);
  createLevelLight(a->worldIndex);
}

world* gameWorldBegin() {
  // Created ahead of the world, which makes the world the second object.
  ZS_obj_create(initexit_class());
  ZS_object* w = ZS_obj_create(game_test_world_class());
  return static_cast<world*>(ZS_slotAs<ZS_object*(ZS_object*)>(w, ZS_slotInit)(w));
}

void gameWorldEnd() { ZS_obj_delete_all(); }

// Each string is one y and each character one x. The width left at the end is that of the last
// row, so the rows must be equally long.
arena* fixtureArena(std::initializer_list<const char*> rowsByY) {
  auto* a = static_cast<arena*>(ZS_obj_create(arena_class()));
  a->levelName.init();
  a->levelDescription.init();
  a->height = static_cast<i32>(rowsByY.size());
  i32 y = 0;
  for (const char* row : rowsByY) {
    a->width = static_cast<i32>(std::strlen(row));
    for (i32 x = 0; x < a->width; ++x) {
      a->cellFlags[arena_cellIndex(x, y)] = flagsOf(row[x]);
      a->overlayGrid[arena_cellIndex(x, y)] = overlayOf(row[x]);
    }
    ++y;
  }
  // Without a world the arena stays unattached and is only returned.
  if (world* w = world_get()) ZS_objref_assign(&w->arena, a);
  return a;
}

record_reader* recordReader(i32 playerIndex, f32 x, f32 z) {
  auto* r = static_cast<record_reader*>(ZS_obj_create(record_reader_class()));
  const f32 position[3] = {x, 0.0f, z};
  // The base part is set up before the reader's own field is filled in; x and z lie in the plane,
  // with the height at 0.
  base_init(r, 0, position, 0.0f);
  r->playerIndex = playerIndex;
  return r;
}

const ZS_class& record_reader_class() {
  static const ZS_class cls("record_reader", sizeof(record_reader), 1, &base_class(),
                            {{ZS_slotMain, ZS_fn<record_reader_main>()}});
  return cls;
}
