// A scripted round, for the check that a round is a function of its seed and
// its inputs: the real start-up and frame loop on the test clock, a test world
// that seeds the generator, sets up a shipped arena as the game sets it up
// (its blocks, and for a match ten monsters away from the figures), the
// camera on every figure and the world's light, and then steers each figure
// by a fixed script (a direction of its own, turning every second, a bomb now
// and then). Every frame it takes a digest of every object by value
// (tests/support/object_digest.h) and prints it as "frame <n> <digest>"; after
// the last frame a screenshot (the next dump file), and at the end the
// classes of every object the round had ("classes <name> ...").
//
//   round_replay single|local [twice]
//
// single: one player on sp-1-3.txt; local: four players on mp-3.txt. With
// "twice" the round is played a second time in the same process after
// everything the first made is deleted, and each frame's digest is held
// against the first round's: the first difference is printed with the
// objects and words that differ, and the program ends with exit code 1.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/poll.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/world/input_actions.h"
#include "graphics/render/render_table.h"
#include "tests/support/game_walk.h"
#include "tests/support/game_world.h"
#include "tests/support/object_digest.h"

namespace {

constexpr u32 kSeed = 4242;
constexpr i32 kFrames = 300;  // six seconds: bombs laid and gone off, items and monsters about
constexpr i32 kMonsters = 10;

struct Script {
  const char* arenaFile = "sp-1-3.txt";
  i32 players = 1;
  bool monsters = false;
  bool twice = false;
} g_script;

i32 g_round = 0;  // 0 the first, 1 the replay
i32 g_frame = 0;
i32 g_startMs = 0;  // the game time of the first round's first frame
std::unordered_set<const ZS_object*> g_before;  // what the start-up made
std::vector<kftest::ObjectDigest> g_first;       // the first round's digests
std::vector<player_record> g_records;            // the players' records as the first round found them
std::set<std::string> g_seen;                    // the classes of every object the round had

void begin(world* w) {
  g_before.clear();
  for (i32 i = 0; i < ZS_obj_count(); ++i) g_before.insert(ZS_obj_by_index(i));
  // The replay finds the records as the first round found them: points,
  // kills and bombs of a round go into them.
  const i32 records = ZS_vec_count(w->players);
  if (g_round == 0) g_records.clear();
  for (i32 i = 0; i < records; ++i) {
    player_record& r = ZS_vec_at<player_record>(w->players, i);
    if (g_round == 0)
      g_records.push_back(r);
    else
      r = g_records[static_cast<size_t>(i)];
  }
  ZXrandomSeed(kSeed);
  w->mpMode = g_script.players > 1 ? 1 : 0;
  auto* a = static_cast<arena*>(arena_create(g_script.arenaFile));
  ZS_objref_assign(&w->arena, a);
  furnishRound(w, a, g_script.monsters ? kMonsters : 0);
}

// Everything the round made, newest first.
void end() {
  for (i32 i = ZS_obj_count() - 1; i >= 0; --i) {
    ZS_object* obj = ZS_obj_by_index(i);
    if (obj && !g_before.count(obj)) ZS_obj_delete(obj);
  }
}

void steer() {
  f32* axes = ZXinputAxes();
  for (i32 p = 0; p < g_script.players; ++p) {
    const i32 turn = (g_frame / 50 + p) % 4;
    axes[inputAction(p, inputOffsetX)] = turn == 0 ? 1.0f : turn == 2 ? -1.0f : 0.0f;
    axes[inputAction(p, inputOffsetY)] = turn == 1 ? 1.0f : turn == 3 ? -1.0f : 0.0f;
    axes[inputAction(p, inputOffsetBomb)] = (g_frame + 13 * p) % 70 == 0 ? 1.0f : 0.0f;
  }
}

i32 gameTimeMs() { return static_cast<i32>(ZXtimeMs() - ZXgameTimeBase); }

void replay_world_main(world* self) {
  if (g_frame == 0) {
    if (g_round == 0) g_startMs = gameTimeMs();
    begin(self);
  }
  steer();
  kftest::ObjectDigest digest;
  digest.take(g_before);
  for (const kftest::ObjectDigest::Entry& e : digest.entries()) g_seen.insert(e.className);
  if (g_round == 0) {
    std::printf("frame %d %016llx\n", g_frame, static_cast<unsigned long long>(digest.value()));
    if (g_script.twice) g_first.push_back(digest);
  } else if (digest.value() != g_first[static_cast<size_t>(g_frame)].value()) {
    std::printf("the replay differs from frame %d on:\n%s", g_frame,
                kftest::ObjectDigest::difference(g_first[static_cast<size_t>(g_frame)], digest).c_str());
    std::fflush(stdout);
    std::_Exit(1);
  }
  std::fflush(stdout);
  if (++g_frame < kFrames) return;
  ZXrenderScreenshot();
  end();
  g_frame = 0;
  if (g_script.twice && g_round++ == 0) {
    // The replay's first frame at the game time of the first round's.
    ZXgameTimeBase = static_cast<u32>(ZXtimeMs() + kftest::kWalkFrameMs - static_cast<u32>(g_startMs));
    return;
  }
  std::printf("classes");
  for (const std::string& name : g_seen) std::printf(" %s", name.c_str());
  std::printf("\nround done\n");
  std::fflush(stdout);
  ZS_obj_delete_all();  // the world with them: the program ends
  ZS_state_leave();
}

const ZS_class& replay_world_class() {
  static const ZS_class cls("replay_world", sizeof(world), 1, &game_test_world_class(),
                            {{ZS_slotMain, ZS_fn<replay_world_main>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "single") != 0 && std::strcmp(argv[1], "local") != 0)) {
    std::fprintf(stderr, "usage: round_replay single|local [twice]\n");
    return 2;
  }
  if (std::strcmp(argv[1], "local") == 0) g_script = {"mp-3.txt", 4, true, false};
  g_script.twice = argc > 2 && std::strcmp(argv[2], "twice") == 0;
  g_gameWorldPlan.players = g_script.players;
  g_gameWorldPlan.gameType = g_script.players > 1 ? world_gameLocal : world_gameSingle;
  ZXshell.worldClass = &replay_world_class();
  return kftest::walkProgram(3 * kFrames);
}
