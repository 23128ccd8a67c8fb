// The game's content in play, without any gameplay class: a world-0 arena of
// plain "base" objects (scenery, walls, blocks, decorations) with four figures
// and an ant walking their rounds, a bomb fusing, an explosion with its four
// flames, and items spinning, all playing their own sequences and moved by
// this program, through the real start-up and frame loop on the test clock
// (20 ms a frame). After 0.3 s of game time it takes a screenshot (the next
// free dump file in the program's folder) and ends; with KF_ARENA_STAY set it
// keeps running in its window, on the real clock.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "game/world/world.h"
#include "graphics/render/render_table.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

constexpr int kSize = 17;
constexpr f32 kShotTime = 0.3f;
constexpr u32 kWalk = 0xc89d04fe, kFuse = 0x83cb6c7b, kBurn = 0x22860604;

struct Walker {
  base* object;
  f32 x0, z0, x1, z1;  // walks to and fro between two cell centres
  f32 speed, at;
};

struct arena_world : world {
  i32 frames;
  f32 time;
};

std::vector<Walker> g_walkers;
std::vector<base*> g_spinners, g_fire;

base* place(u32 model, f32 x, f32 z, f32 heading = 0, u32 animation = 0) {
  base* b = static_cast<base*>(ZS_obj_create(base_class()));
  const f32 at[3] = {x, 0, z};
  base_init(b, model, at, 0);
  b->angle[1] = heading;
  if (animation) base_setAnimation(b, animation);
  return b;
}

void build(arena_world* self) {
  // The world's start made the menu backdrop for its preload; the arena has none.
  if (self->preloadBackdrop) ZS_obj_delete(self->preloadBackdrop);
  camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
  camera_init(c);
  // Where the game's camera overlooks a 17 x 17 arena.
  c->position[0] = 8.0f;
  c->position[1] = -13.0f;
  c->position[2] = 4.7f;
  c->angle[0] = 77;
  c->halfWidth = 1.333f;
  c->halfHeight = 1.0f;
  c->far = 100;
  light* ambient = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(ambient);
  ambient->data.kind = light_kindAmbientScaled;
  for (f32& v : ambient->data.colour1) v = 0.55f;
  ambient->data.reach = 1e6f;
  light* sun = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(sun);
  sun->data.kind = light_kindDirectional;
  sun->angle[0] = -55;
  sun->angle[1] = 25;
  for (f32& v : sun->data.colour2) v = 0.75f;
  sun->data.reach = 1e6f;

  place(0xa0005100, 0, 0);  // the world-0 scenery, 17 x 17
  for (int z = 0; z < kSize; ++z)
    for (int x = 0; x < kSize; ++x) {
      const bool border = x == 0 || z == 0 || x == kSize - 1 || z == kSize - 1;
      const bool pillar = x % 2 == 0 && z % 2 == 0;
      if (border || pillar) place(0xa00051f1, x + 0.5f, z + 0.5f);
      else if ((x * 7 + z * 13) % 11 == 0) place(0xa00051f0, x + 0.5f, z + 0.5f, 0, kFuse);
    }
  place(0xa0007000, 3.5f, 13.5f, 0, kFuse);
  place(0xa0007003, 13.5f, 3.5f, 0, kFuse);
  // Figures and the ant, walking along open rows and columns.
  const Walker paths[] = {{nullptr, 1.5f, 1.5f, 9.5f, 1.5f, 3.8f, 0},   {nullptr, 15.5f, 3.5f, 15.5f, 13.5f, 3.8f, 0.4f},
                          {nullptr, 7.5f, 15.5f, 1.5f, 15.5f, 3.8f, 0.7f}, {nullptr, 1.5f, 5.5f, 1.5f, 11.5f, 3.8f, 0.2f},
                          {nullptr, 5.5f, 7.5f, 13.5f, 7.5f, 1.6f, 0.5f}};
  const u32 models[] = {0xa000f000, 0xa000f001, 0xa000f002, 0xa000f003, 0xa000f010};
  for (int i = 0; i < 5; ++i) {
    Walker w = paths[i];
    w.object = place(models[i], w.x0, w.z0, 0, kWalk);
    g_walkers.push_back(w);
  }
  place(0xa000fb00, 11.5f, 13.5f, 0, kFuse);
  // An explosion at a crossing, its four flame arms two cells long.
  base* blast = place(0xa000fa0f, 9.5f, 11.5f, 0, kFuse);
  blast->position[1] = -0.65f;
  g_fire.push_back(blast);
  for (int d = 0; d < 4; ++d) g_fire.push_back(place(0xa000fa11, 9.5f, 11.5f, d * 90.0f - 90.0f, kBurn));
  for (base* b : g_fire) b->flags |= holdAtEnd;
  const u32 items[] = {0xa000fb10, 0xa000fb11, 0xa000fb12, 0xa000fb16, 0xa000fb25};
  for (int i = 0; i < 5; ++i) g_spinners.push_back(place(items[i], 3.5f + 2 * i, 9.5f));
}

// Moves every walker along its path, facing where it goes.
void step(f32 t, f32 dt) {
  for (Walker& w : g_walkers) {
    const f32 dx = w.x1 - w.x0, dz = w.z1 - w.z0, length = std::sqrt(dx * dx + dz * dz);
    w.at += dt * w.speed / length;
    const f32 phase = std::fmod(w.at, 2.0f), u = phase < 1 ? phase : 2 - phase;
    w.object->position[0] = w.x0 + dx * u;
    w.object->position[2] = w.z0 + dz * u;
    const f32 heading = std::atan2(dx, dz) * 57.29578f;
    w.object->angle[1] = phase < 1 ? heading : heading + 180;
  }
  for (base* b : g_spinners) b->angle[1] = 45 * t;  // items turn 45 degrees a second
  for (base* b : g_fire)
    if (b->flags & animationFinished) base_setAnimation(b, b->animation);  // burn again
}

void arena_world_main(arena_world* self) {
  ++self->frames;
  if (self->frames == 1) build(self);
  self->time += ZS_frame_dt;
  step(self->time, ZS_frame_dt);
  if (self->time < kShotTime || std::getenv("KF_ARENA_STAY")) return;
  ZXrenderScreenshot();
  ZS_obj_delete(self);
  ZS_state_leave();
}

const ZS_class& arena_world_class() {
  static const ZS_class cls("arena_world", sizeof(arena_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<arena_world_main>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  ZXshell.worldClass = &arena_world_class();
  if (std::getenv("KF_ARENA_STAY")) return ZXwinMain(argc, argv);
  return kftest::walkProgram(100);
}
