// The game's real start-up and frame loop, on the test clock (20 ms a frame),
// with a test world that plays a small level of the fixtures: a 17 x 17 arena with a rotating barrier, three
// teleporter pads of group B, ramp arrows, the level scenery and a
// decoration, one player figure, the game camera, the level light and the
// display. Keys are injected as a player would press them: the figure walks
// right against the barrier's arm, which turns, then down onto a pad, which
// sends it to another. Screenshots (dump files in the program's folder): the
// light fading in, the barrier turned, the figure on the other pad, the level
// lit. At the end it prints what happened, one "name value" line each.
//
// Run with a display, it shows the same in a window (as fast as frames go).

#include <cmath>
#include <cstdio>

#include "engine/script/classes/base.h"
#include "engine/script/script_helpers.h"
#include "game/arena/arena.h"
#include "game/arena/arrow_marker.h"
#include "game/arena/fixed_decoration.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/arena/level_scenery.h"
#include "game/arena/model_ids.h"
#include "game/arena/rotating_barrier.h"
#include "game/arena/teleporter.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_timer.h"
#include "graphics/render/render_table.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"
#include "tests/support/game_world.h"

namespace {

constexpr i32 kGroupB = 8;
constexpr i32 kBarrierX = 8, kBarrierY = 8;
constexpr i32 kPads[3][2] = {{7, 4}, {13, 13}, {3, 13}};
constexpr u32 kDecoration = 0xa0005230;

struct fixtures_world : world {
  i32 built;
  f32 clock;        // seconds since the level was built
  i32 phase;        // what the script waits for
  f32 phaseStart;
  i32 shots;
  i32 teleported;
};

// The level's objects, as the world finds them.
const base* theFigure(const fixtures_world* self) {
  const arena* a = static_cast<const arena*>(self->arena);
  return a ? static_cast<const base*>(a->players[0]) : nullptr;
}
const rotating_barrier* theBarrier() {
  return static_cast<const rotating_barrier*>(ZXfindObjectOfClass(rotating_barrier_class().id()));
}

const char* const kRows[17] = {
    "#################", "#...............#", "#...............#", "#...............#", "#...............#",
    "#...............#", "#...............#", "#...............#", "#...............#", "#...............#",
    "#...............#", "#...............#", "#...............#", "#..^.........v..#", "#...............#",
    "#...............#", "#################",
};

void place(base* b, u32 model, i32 x, i32 y) {
  const f32 at[3] = {static_cast<f32>(x) + 0.5f, 0.0f, static_cast<f32>(y) + 0.5f};
  base_init(b, model, at, 0.0f);
}

void build(fixtures_world* self) {
  arena* a = fixtureArena({kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5], kRows[6], kRows[7], kRows[8],
                           kRows[9], kRows[10], kRows[11], kRows[12], kRows[13], kRows[14], kRows[15], kRows[16]});
  level_scenery* scenery = static_cast<level_scenery*>(ZS_obj_create(level_scenery_class()));
  level_scenery_init(scenery, sceneryModelId(0, 0, 0));
  ZS_objref_assign(&a->scenery, scenery);
  for (i32 x = 0; x < 17; ++x)
    for (i32 y = 0; y < 17; ++y) {
      if (kRows[y][x] == '#') {
        place(static_cast<base*>(ZS_obj_create(base_class())), wallModelId(0), x, y);
      } else if (kRows[y][x] == '^' || kRows[y][x] == 'v') {
        arrow_marker* m = static_cast<arrow_marker*>(ZS_obj_create(arrow_marker_class()));
        const f32 at[3] = {x + 0.5f, 0.0f, y + 0.5f};
        arrow_marker_init(m, arrowModelId(0), at);
        m->angle[1] = kRows[y][x] == '^' ? 0.0f : 180.0f;
      }
    }
  fixed_decoration* d = static_cast<fixed_decoration*>(ZS_obj_create(fixed_decoration_class()));
  const f32 corner[3] = {14.5f, 0.0f, 2.5f};
  fixed_decoration_init(d, kDecoration, corner);
  a->cellFlags[arena_cellIndex(14, 2)] = cellBlocked;

  ZS_object* barrier = ZS_obj_create(rotating_barrier_class());
  rotating_barrier_init(static_cast<rotating_barrier*>(barrier), scenery, a, kBarrierX, kBarrierY, 0);
  for (const auto& p : kPads) {
    teleporter* t = static_cast<teleporter*>(ZS_obj_create(teleporter_class()));
    const f32 at[3] = {p[0] + 0.5f, 0.0f, p[1] + 0.5f};
    teleporter_init(t, scenery, teleporter_model, at, kGroupB, p[0], p[1], a);
    a->overlayGrid[arena_cellIndex(p[0], p[1])] = overlayTeleporterA + 1;
  }

  // The figure starts left of the barrier, in its row.
  ZS_object* f = ZS_obj_create(player_figure_class());
  player_figure_init(static_cast<player_figure*>(f), scenery, 4, kBarrierY, 0);
  ZS_objref_assign(&a->players[0], f);
  arena_addFigure(a, f);

  game_camera* c = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
  game_camera_init(c);
  game_camera_addTarget(c, f);
  ZS_objref_assign(&self->currentCamera, c);
  createLevelLight(0);
  hud_timer* timer = static_cast<hud_timer*>(ZS_obj_create(hud_timer_class()));
  a->roundTimeLeft = 300.0f;
  hud_timer_init(timer, a);
  ZS_objref_assign(&a->roundTimerDisplay, timer);
}

void shot(fixtures_world* self) {
  ZXrenderScreenshot();
  ++self->shots;
}

bool onPad(const base* f, i32 pad) {
  return std::fabs(f->position[0] - (kPads[pad][0] + 0.5f)) < 0.5f &&
         std::fabs(f->position[2] - (kPads[pad][1] + 0.5f)) < 0.5f;
}

void report(fixtures_world* self) {
  const base* f = theFigure(self);
  const rotating_barrier* b = theBarrier();
  const light_fader* l = static_cast<const light_fader*>(self->levelLight);
  std::printf("barrierAngle %.1f\n", b ? b->angle[1] : -1.0f);
  std::printf("armsAlongX %d\n", b ? b->armsAlongX : -1);
  std::printf("teleported %d\n", self->teleported);
  std::printf("figureX %.2f\nfigureZ %.2f\n", f ? f->position[0] : -1.0f, f ? f->position[2] : -1.0f);
  std::printf("specular %.3f\n", l ? l->data.colour3[0] : -1.0f);
  std::printf("shots %d\n", self->shots);
  std::fflush(stdout);
}

enum Phase { kBuilt, kPushing, kWalkingDown, kOnPad, kLit, kDone };

void fixtures_world_main(fixtures_world* self) {
  if (!self->built) {
    self->built = 1;
    build(self);
    return;
  }
  self->clock += ZS_frame_dt;
  const f32 inPhase = self->clock - self->phaseStart;
  auto next = [&](i32 phase) {
    self->phase = phase;
    self->phaseStart = self->clock;
  };
  const base* f = theFigure(self);
  const rotating_barrier* b = theBarrier();
  switch (self->phase) {
    case kBuilt:
      if (inPhase < 0.5f) break;
      shot(self);  // the light is still dark
      PLinjectKey(PLkeyRight, true);
      next(kPushing);
      break;
    case kPushing:
      if ((b && b->armsAlongX == 0 && b->stateId == rotating_barrier_stateIdle && inPhase > 1.0f) || inPhase > 4.0f) {
        PLinjectKey(PLkeyRight, false);
        shot(self);  // the barrier turned
        PLinjectKey(PLkeyDown, true);
        next(kWalkingDown);
      }
      break;
    case kWalkingDown:
      if (f && (onPad(f, 1) || onPad(f, 2))) {
        self->teleported = 1;
        PLinjectKey(PLkeyDown, false);
        next(kOnPad);
      } else if (inPhase > 5.0f) {
        PLinjectKey(PLkeyDown, false);
        next(kOnPad);
      }
      break;
    case kOnPad:
      if (inPhase < 1.5f) break;  // the camera has followed
      shot(self);  // the figure on the other pad
      next(kLit);
      break;
    case kLit:
      if (self->clock < 10.5f) break;
      shot(self);  // the level fully lit, the display
      report(self);
      next(kDone);
      ZS_obj_delete_all();  // the world last: the program ends
      ZS_state_leave();
  }
}

const ZS_class& fixtures_world_class() {
  static const ZS_class cls("fixtures_world", sizeof(fixtures_world), 1, &game_test_world_class(),
                            {{ZS_slotMain, ZS_fn<fixtures_world_main>()}});
  return cls;
}

}  // namespace

int main() {
  g_gameWorldPlan.players = 1;
  g_gameWorldPlan.gameType = world_gameSingle;
  ZXshell.worldClass = &fixtures_world_class();
  return kftest::walkProgram(1000);  // the script takes about 11 s of game time
}
