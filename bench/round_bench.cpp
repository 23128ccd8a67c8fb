// One frame, objects and physics step, of an eight-player round on a 21 x 21
// arena (walls around, pillars inside) while every figure's eight bombs of
// range 8 go off in chains and their flames burn (target: under 300 us per
// frame). The round is laid out afresh, outside the timing, whenever its
// fires have burnt down.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/random.h"
#include "engine/memory/cache.h"
#include "engine/physics/physics_step.h"
#include "engine/resources/archives.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/bombs/explosion_flame.h"
#include "game/bombs/timed_bomb.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"
#include "graphics/sprites/spr3_init.h"
#include "tests/model_fixtures.h"
#include "tools/bitpack/bitpack.h"

namespace {

// Times the physics step and the objects' logic while many bombs go off close together.
// BM_RoundFrame calls writeModels once, for the memory pool and the sprites, and then layOutRound
// before the first frame and after every 70. layOutRound rebuilds the global object list and lets
// the figures lay their bombs through their own method, so the bombs are set up as in play. Only
// the random places and short fuses are the benchmark's own.
constexpr i32 kPlayers = 8;
constexpr i32 kFrameMs = 16;
constexpr i32 kFramesPerRound = 70;

// The border and each cell with two even coordinates are walls. On the 21 x 21 grid that leaves 19
// x 19 - 9 x 9 = 280 free cells, more than the bombs need.
bool isWall(i32 x, i32 z) {
  return x == 0 || z == 0 || x == arena_gridSide - 1 || z == arena_gridSide - 1 || (x % 2 == 0 && z % 2 == 0);
}

// A sprite with a single picture, empty of content, and one sequence from 0 to `last`: enough for
// an animation's timing, with nothing to draw.
bitpack::Entry sprite(u32 id, u32 sequence, f32 last, bool loops) {
  bitpack::Sprite s;
  s.duration = 20.0f;
  s.pictures.push_back({0.0f, {}});
  s.sequences.push_back({sequence, 0.0f, last, loops ? 1u : 0u});
  return kftest::spriteEntry(id, s);
}

// The models whose time lines the bombs, explosions and flames play.
void writeModels() {
  bitpack::Archive a;
  for (u32 i = 0; i < kPlayers; ++i) a.entries.push_back(sprite(player_figure_modelBase + i, player_figure_animIdle, 1.0f, true));
  a.entries.push_back(sprite(bomb_model, bomb_animation, 1.0f, true));
  a.entries.push_back(sprite(0xA000FA0F, 0x83CB6C7B, 0.5f, false));
  // Eight flame models with the ids 0xA000FA10 to 0xA000FA17, following the one above.
  for (u32 n = 1; n <= 8; ++n) a.entries.push_back(sprite(0xA000FA0F + n, explosion_flame_animation, 0.6f, false));
  const std::string path = "/tmp/kf_round_bench_models.bit";
  bitpack::writeFile(path, bitpack::buildArchive(a));
  ZXmemInit(32u << 20);
  ZXspr3Init();
  ZXbitScan(path.c_str());
}

// Works in order of need: the old objects go first, then come the world, the arena with its cells
// and scenery, the player records, and last the figures, which are given the scenery and a
// record's number.
arena* layOutRound() {
  ZS_obj_delete_all();
  ZS_obj_create(initexit_class());
  world* w = static_cast<world*>(ZS_obj_create(world_class()));
  w->gameType = world_gameLocal;
  w->mpMode = 1;
  w->pointLimit = 1000000;
  arena* a = static_cast<arena*>(ZS_obj_create(arena_class()));
  a->width = a->height = arena_gridSide;
  for (i32 x = 0; x < arena_gridSide; ++x)
    for (i32 z = 0; z < arena_gridSide; ++z)
      a->cellFlags[arena_cellIndex(x, z)] = isWall(x, z) ? cellFree | cellBlocked : cellFree;
  ZS_object* scenery = ZS_obj_create(base_class());
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  base_init(static_cast<base*>(scenery), 0, origin, 0.0f);
  ZS_objref_assign(&a->scenery, scenery);
  ZS_objref_assign(&w->arena, a);
  // Appends only what is missing, so records left from an earlier round are used again; the loop
  // below sets their models and items anew.
  while (player_count() < kPlayers) {
    player_record& r = player_append();
    for (i32& k : r.items) k = -1;
    for (i32& k : r.stock) k = -1;
  }
  // Seeded in each layout, so that every round draws from the same random sequence.
  ZXrandomSeed(4711);
  for (i32 p = 0; p < kPlayers; ++p) {
    player_record& r = player_at(p);
    r.figureModel = static_cast<i32>(player_figure_modelBase) + p;
    for (i32 k = 0; k < player_itemCount; ++k) r.items[k] = k < 4 ? 0 : 1;  // capacity 6 + 2, range 5 + 3
    player_figure* f = static_cast<player_figure*>(ZS_obj_create(player_figure_class()));
    // The figures start in columns 1, 7, 13 and 19 of rows 1 and 19, all odd and so never in a
    // pillar. Figure 6, for example, starts at x = 13, z = 19.
    player_figure_init(f, scenery, 1 + (p % 4) * 6, p < 4 ? 1 : 19, p);
    f->bombCapacity = 8;
    f->flameRange = 8;
    f->shieldTime = 1000.0f;  // they stay in play while the fires burn
    ZS_objref_assign(&a->players[p], f);
    arena_addFigure(a, f);
    for (i32 b = 0; b < player_figure_bombSlots - 1; ++b) {
      i32 x = 0, z = 0;
      // Draws from 1 to 19, which leaves out the border, and draws again on a pillar or a cell
      // that has a bomb.
      do {
        x = 1 + ZXrandom() % (arena_gridSide - 2);
        z = 1 + ZXrandom() % (arena_gridSide - 2);
      } while (isWall(x, z) || arena_bombAt(a, x, z));
      // The figure is moved to the middle of the chosen cell, since it lays the bomb where it
      // stands.
      f->position[0] = static_cast<f32>(x) + 0.5f;
      f->position[2] = static_cast<f32>(z) + 0.5f;
      ZS_slotAs<void(ZS_object*)>(f, player_figure_slotLayBomb)(f);
      // Bombs are looked for from the last slot down: with nine slots, the first is in slot 8 and
      // the eighth in slot 1. The random fuse, up to 0.6, spreads the explosions over many frames.
      if (ZS_object* laid = f->bombs[player_figure_bombSlots - 1 - b])
        static_cast<timed_bomb*>(laid)->fuse = ZXrandomFloat() * 0.6f;
    }
  }
  return a;
}

void BM_RoundFrame(benchmark::State& state) {
  writeModels();
  // Not set back with a new round, so that the time given to the objects only ever grows.
  i32 timeMs = 10000;
  // Starts at the limit, so that the first iteration lays out a round.
  i32 frames = kFramesPerRound;
  i32 flamesHalfWay = 0;  // shows that the fires burn
  for (auto _ : state) {
    if (frames == kFramesPerRound) {
      state.PauseTiming();
      layOutRound();
      frames = 0;
      state.ResumeTiming();
    }
    ++frames;
    timeMs += kFrameMs;
    ZXphysicsStep(timeMs, kFrameMs * 0.001f);
    ZS_run_levels(timeMs, 1, 6);
    // Counts the flames at frame 35, outside the timing. The counter keeps the last round that got
    // this far, and stays 0 if none did.
    if (frames == kFramesPerRound / 2) {
      state.PauseTiming();
      flamesHalfWay = 0;
      for (i32 i = 0; i < ZS_obj_count(); ++i)
        if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_isa(o, explosion_flame_class().id())) ++flamesHalfWay;
      state.ResumeTiming();
    }
  }
  state.counters["flames_half_way"] = flamesHalfWay;
  // An inverted rate: 1,000 frames in 0.2 s give 0.001 / 0.2 = 0.005, and its inverse is 200 us
  // per frame.
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ZS_obj_delete_all();
  ZXbitReset();
  std::remove("/tmp/kf_round_bench_models.bit");
}

}  // namespace

BENCHMARK(BM_RoundFrame);
