// A world for tests of the game flow and the arena: a class derived from
// "world" whose init makes the settings object (defaults, then the
// options.txt of the current folder; its destroy writes options.txt there,
// so a test runs in a temporary folder), defines the input actions and
// appends the player records the plan asks for. Each frame it runs the
// world's quit dialog and pause when the plan says so.
//
// And the fixture arena: an "arena" made from rows of characters without a
// level file, set as the world's current arena.
#pragma once

#include <initializer_list>

#include "engine/script/classes/base.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

struct GameWorldPlan {
  i32 players = 0;          // player records appended by the init
  i32 gameType = world_gameLocal;
  bool askQuit = false;     // world::askQuit every frame
};
extern GameWorldPlan g_gameWorldPlan;

const ZS_class& game_test_world_class();

// Without the frame loop: object 0 and the game world as object 1, its init run.
world* gameWorldBegin();
// Deletes every object (the settings write options.txt).
void gameWorldEnd();

// An arena of the rows' size, row y (from 0) and character x:
//   '.' floor   '#' wall   '*' wall a monster may stand in
//   '^' 'v' '>' '<' ramps   'i' ice   'S' start overlay   'o' no flags (as under a level object)
// set as the current arena of the world (object 1).
arena* fixtureArena(std::initializer_list<const char*> rowsByY);

// The rest of a round on a level file's arena, as the benchmarks and the
// replay check play it: `monsters` monsters, the kinds in turn, on free
// cells away from the figures in a fixed scattered order, a game camera on
// every figure of the arena and the world's level light.
void furnishRound(world* w, arena* a, i32 monsters);

// A stand-in for a figure: a "base" object at a cell centre that reads and
// counts into its player's record every frame (an index past the records is
// the runtime's fatal index error).
struct record_reader : base {
  i32 playerIndex;
  i32 frames;
};
record_reader* recordReader(i32 playerIndex, f32 x, f32 z);
const ZS_class& record_reader_class();
