// One machine of a LAN match through the game's real start-up and frame
// loop, driven by injected keys on the test clock; the test starts two (the
// host and a client) on 127.0.0.1.
//   lan_match host <query port> <variant> [remote players] [-mode:1 -player:ANNA]
//   lan_match client <query port> <variant>  -mode:2 -player:BOB -serverip:127.0.0.1
// The host goes through the menus: Multiplayer, Local Network, New Game, the
// match options (two rounds), the new game's name ANNA, the player set-up
// (it starts once the remote players are listed); each round ends by giving
// ANNA's figure the point limit. The client joins from the command line.
// Variants:
//   match                the two rounds, the last round's table and the final table
//   client-leaves        the client quits during the first round; the host goes on alone
//   host-leaves          the host quits during the first round
//   host-leaves-between  the host ends its program on the first round's table
//   command-line         (host, started with "-mode:1 -player:ANNA") straight to
//                        the new game's screen; one round to 100 points
//   one-round            (client) the client of that match
//   host-unfocused       the host's window loses the focus in the first round for
//                        longer than the peers' time-out; then the match as "match"
//   client-unfocused     the same for the client's window
//   third-leaves         (host, two remote players) the second client quits during
//                        the first round; the others play on
//   stays, leaves        the clients of that match: the first plays on, the second
//                        quits during the first round
//   play, play-unfocused (host and first client of a three-machine match played for
//                        a look on screen) as third-leaves and stays; the first
//                        client's window loses the focus for 10 s in the first
//                        round, and each stays 5 s on the final table
//   walk                 in the first round each machine walks its figure and
//                        lays a bomb, then waits for a quiet moment (walkAndBomb)
//                        and prints its state there; then the match as "match"
// Each prints the states its front end and world enter, "layout <round>:"
// with the arena's blocks, hidden items and figures once the round's layout
// is in place (the host when its round starts, the client once the host's
// round state came, which follows the layout), "final:" with each row of
// the final table, and "walked: yes" or "walked: no".

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/net/net_session.h"
#include "engine/script/objects.h"
#include "engine/script/script_helpers.h"
#include "engine/stats/clock.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "game/arena/arena.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/timed_bomb.h"
#include "game/figures/player_figure.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "graphics/sprites/spr3_queries.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"
#include "tests/support/net_peer.h"

namespace {

using kftest::walkFrame;
using kftest::walkFrames;
using kftest::walkTap;

bool g_lingers = false;  // the final table stays 5 s on the real clock
std::string g_machine;   // this machine's name among the match's: "host" or the client's player

world* theWorld() { return kftest::walkWorld(); }
front_end* frontEnd() { return static_cast<front_end*>(static_cast<ZS_object*>(theWorld()->frontEnd)); }
u32 frontEndState() { return kftest::walkFrontEndState(); }
u32 worldState() { return kftest::walkWorldState(); }
arena* theArena() { return static_cast<arena*>(theWorld()->arena); }

// Frames paced to the real clock for ms: the other machines, whose frames
// run at their own speed, and the network move on meanwhile.
bool look(int ms) {
  for (int t = 0; t < ms; t += 20) {
    if (!walkFrame()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Frames paced to the real clock until the state holds, at most ms.
template <typename Pred>
bool paceUntil(Pred pred, int ms) {
  for (int t = 0; t < ms && !pred(); t += 20)
    if (!look(20)) return false;
  return pred();
}

// Frames paced to the real clock until the state holds, for at most limit
// frames of 20 ms: what one machine waits for may come from another, whose
// frames run at their own speed on a loaded machine.
bool waitFor(u32 (*current)(), u32 state, int limit = 1500) {
  return paceUntil([&] { return current() == state; }, limit * 20);
}

// Where the machines of one match meet: the test gives them one folder
// (KF_MEETING). At a meeting each machine leaves a file named after the
// meeting and itself, then plays on paced frames until that many machines
// have left theirs: one goes on only once the others are there too (on
// their table, their window back, their state printed).
bool meet(const char* meeting, int machines = 2) {
  const char* folder = std::getenv("KF_MEETING");
  if (folder == nullptr) {
    std::printf("no meeting place (KF_MEETING)\n");
    return false;
  }
  const std::string mark = std::string(meeting) + ".";
  std::ofstream(std::string(folder) + "/" + mark + g_machine).put('\n');
  const bool met = paceUntil(
      [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
          n += entry.path().filename().string().rfind(mark, 0) == 0 ? 1 : 0;
        return n >= machines;
      },
      60000);
  if (!met) std::printf("the other machines never came to \"%s\"\n", meeting);
  return met;
}

bool taps(u8 key, int n) {
  for (int i = 0; i < n; ++i)
    if (!walkTap(key)) return false;
  return true;
}

bool type(const char* text) {
  for (const char* c = text; *c; ++c) {
    const char one[2] = {*c, 0};
    PLinjectText(one);
    if (!walkFrame() || !walkFrame()) return false;
  }
  return true;
}

void printLayout(int round) {
  arena* a = theArena();
  std::printf("layout %d:", round);
  for (i32 y = 0; y < a->height; ++y)
    for (i32 x = 0; x < a->width; ++x) {
      ZS_object* o = arena_objectAt(a, x, y);
      if (o != nullptr && ZS_obj_isa_name(o, "destructible_block"))
        std::printf(" %d,%d:%d", x, y, static_cast<destructible_block*>(o)->hiddenItem);
    }
  for (i32 i = 0; i < 8; ++i)
    if (auto* f = static_cast<base*>(static_cast<ZS_object*>(a->players[i])))
      std::printf(" figure%d@%.2f,%.2f", i, f->position[0], f->position[2]);
  std::printf("\n");
  std::fflush(stdout);
}

// The round's layout is in place: on the host at the round's start, on a
// client once the host's round state came (it is sent after the layout).
bool layoutIn(int round, bool host) {
  if (!waitFor(worldState, world_stateLanPlayRound)) return false;
  if (!paceUntil([&] { return theArena() != nullptr && (host || theArena()->roundStateSeen); }, 30000)) return false;
  printLayout(round);
  return true;
}

// ANNA's figure (player 0 on the host) reaches the point limit.
bool winRound() {
  arena* a = theArena();
  if (a == nullptr) return false;
  ZS_object* f = a->players[0];
  if (f == nullptr) return false;
  ZS_slotAs<void(ZS_object*, i32)>(f, player_figure_slotAddScore)(f, theWorld()->pointLimit);
  return true;
}

bool onTable() { return waitFor(frontEndState, front_end_stateLanResultsScreen); }

// The window loses the focus for longer than the peers' time-out on the real
// clock (NetTestUseLoopback: 4 s), waiting in the frame loop's message wait
// as the program does, then gets it back.
bool unfocused(int ms) {
  PLinjectFocus(false);
  if (!kftest::walkUntil([] { return ZXshell.active == 0; }, 10)) return false;
  std::thread back([ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    PLinjectFocus(true);
  });
  bool running = true;
  while (running && ZXshell.active == 0) running = ZXpumpMessages(true);
  back.join();
  return running;
}

// What a figure's shown frame belongs to: standing (the idle animations),
// moving (walk, run, slide, skid) or something else.
const char* poseOf(const base* f) {
  const u32 standing[] = {player_figure_animIdle, player_figure_animIdleVariant[0], player_figure_animIdleVariant[1],
                          player_figure_animIdleVariant[2]};
  const u32 moving[] = {player_figure_animSlowWalk, player_figure_animWalk, player_figure_animRun,
                        player_figure_animSlide, player_figure_animSkid};
  auto within = [f](u32 animation) {
    f32 first = 0.0f, last = 0.0f;
    u32 flags = 0;
    return ZXspr3GetSequence(f->model, animation, &first, &last, &flags) && f->frame >= first && f->frame <= last;
  };
  for (u32 a : standing)
    if (within(a)) return "standing";
  for (u32 a : moving)
    if (within(a)) return "moving";
  return "other";
}

i32 objectsNamed(const char* name) {
  i32 n = 0;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_obj_isa_name(ZS_obj_by_index(i), name)) ++n;
  return n;
}

// Nothing of a bomb on the field: none lying, sliding, standing in for
// another machine's or exploding.
bool noBombs() {
  for (const char* name : {"timed_bomb", "bomb_dummy", "explosion", "explosion_flame"})
    if (objectsNamed(name) != 0) return false;
  return true;
}

player_figure* figureOf(i32 i) {
  return static_cast<player_figure*>(static_cast<ZS_object*>(theArena()->players[i]));
}

// The figures' positions now, to see whether any moved.
std::string positions() {
  std::string out;
  char text[64];
  for (i32 i = 0; i < 8; ++i)
    if (const player_figure* f = figureOf(i)) {
      std::snprintf(text, sizeof text, "%d:%.3f,%.3f ", i, f->position[0], f->position[2]);
      out += text;
    }
  return out;
}

// The machine's state at a quiet moment: per figure its position, heading,
// pose (what the shown frame belongs to, the model, the tilt and the size),
// score and deaths, then the blocks and the bombs of the grid.
void printQuiet() {
  arena* a = theArena();
  for (i32 i = 0; i < 8; ++i)
    if (const player_figure* f = figureOf(i))
      std::printf("quiet figure %d %.3f %.3f %.1f %s/%08x/%.1f,%.1f/%.2f %d %d\n", i, f->position[0], f->position[2],
                  f->angle[1], poseOf(f), f->model, f->angle[0], f->angle[2], f->scale, f->score,
                  player_at(i).roundDeaths);
  std::printf("quiet grid");
  for (i32 y = 0; y < a->height; ++y)
    for (i32 x = 0; x < a->width; ++x) {
      ZS_object* o = arena_objectAt(a, x, y);
      if (o != nullptr && ZS_obj_isa_name(o, "destructible_block")) std::printf(" block%d,%d", x, y);
      if (arena_bombAt(a, x, y) != nullptr) std::printf(" bomb%d,%d", x, y);
    }
  std::printf("\n");
  std::fflush(stdout);
}

// A cell a figure walks through: in the field, no wall, pillar or block.
bool walkable(arena* a, i32 x, i32 y) {
  if (!arena_inField(a, x, y) || (a->cellFlags[arena_cellIndex(x, y)] & cellBlocked)) return false;
  ZS_object* o = arena_objectAt(a, x, y);
  return o == nullptr || !ZS_obj_isa_name(o, "destructible_block");
}

struct Step {
  u8 key;
  i32 dx, dz;
};
constexpr Step kSteps[4] = {{PLkeyRight, 1, 0}, {PLkeyLeft, -1, 0}, {PLkeyUp, 0, 1}, {PLkeyDown, 0, -1}};

// The key held until the figure's centre reaches the cell's centre along the step.
bool walkTo(player_figure* f, const Step& step, i32 x, i32 z) {
  const f32 target = step.dx != 0 ? x + 0.5f : z + 0.5f;
  const int axis = step.dx != 0 ? 0 : 2;
  const f32 sign = static_cast<f32>(step.dx + step.dz);
  PLinjectKey(step.key, true);
  const bool there = paceUntil([&] { return (f->position[axis] - target) * sign >= -0.05f; }, 3000);
  PLinjectKey(step.key, false);
  return there && walkFrames(5);
}

// Out of a range-1 bomb's reach from the start cell: two cells straight on,
// or one on and one aside.
bool escape(player_figure* f) {
  arena* a = theArena();
  const i32 x = static_cast<i32>(f->position[0]), z = static_cast<i32>(f->position[2]);
  for (const Step& s : kSteps)
    if (walkable(a, x + s.dx, z + s.dz) && walkable(a, x + 2 * s.dx, z + 2 * s.dz))
      return walkTo(f, s, x + 2 * s.dx, z + 2 * s.dz);
  for (const Step& s : kSteps)
    for (const Step& side : kSteps)
      if (s.dx * side.dx + s.dz * side.dz == 0 && walkable(a, x + s.dx, z + s.dz) &&
          walkable(a, x + s.dx + side.dx, z + s.dz + side.dz))
        return walkTo(f, s, x + s.dx, z + s.dz) && walkTo(f, side, x + s.dx + side.dx, z + s.dz + side.dz);
  return false;
}

// This machine's player lays a bomb at its start and walks away from it,
// out of the corner; then, once the other machine's figure has moved and
// its bomb has come, the machine waits for a quiet moment: no bomb of any
// kind on the field and no figure moved for 50 frames (a second of
// round-state messages). It prints its state there.
bool walkAndBomb(i32 ownIndex) {
  const i32 otherIndex = 1 - ownIndex;
  arena* a = theArena();
  player_figure* own = figureOf(ownIndex);
  if (own == nullptr || figureOf(otherIndex) == nullptr) return false;
  const f32 otherStart[2] = {figureOf(otherIndex)->position[0], figureOf(otherIndex)->position[2]};
  bool otherMoved = false, otherBombSeen = false;
  auto watch = [&] {
    const player_figure* o = figureOf(otherIndex);
    if (o && (o->position[0] != otherStart[0] || o->position[2] != otherStart[1])) otherMoved = true;
    for (i32 i = 0; i < ZS_obj_count(); ++i) {
      ZS_object* b = ZS_obj_by_index(i);
      if (ZS_obj_isa_name(b, "timed_bomb") && static_cast<ZS_object*>(static_cast<timed_bomb*>(b)->owner) != own)
        otherBombSeen = true;
    }
    return true;
  };
  if (!walkFrames(10) || !walkTap(PLkeyReturn) || !watch() || !escape(own) || !watch()) return false;
  if (!paceUntil([&] { return watch() && otherMoved && otherBombSeen; }, 20000)) {
    std::printf("the other machine's figure %s, its bomb %s\n", otherMoved ? "moved" : "never moved",
                otherBombSeen ? "seen" : "never seen");
    return false;
  }
  std::string before = positions();
  int still = 0;
  const bool quiet = paceUntil(
      [&] {
        const std::string now = positions();
        still = noBombs() && now == before ? still + 1 : 0;
        before = now;
        return still >= 50;
      },
      30000);
  if (!quiet) return false;
  printQuiet();
  return true;
}

i32 figuresHere() {
  i32 n = 0;
  for (i32 i = 0; i < 8; ++i) n += figureOf(i) != nullptr ? 1 : 0;
  return n;
}

// A machine of the three left the round: once its figure is gone here,
// "after leave:" with the figures left and the records marked as left; the
// two machines left go on together.
bool afterLeave() {
  if (!paceUntil([] { return theArena() != nullptr && figuresHere() == 2; }, 20000)) return false;
  std::printf("after leave:");
  for (i32 i = 0; i < 8; ++i)
    if (figureOf(i) != nullptr) std::printf(" figure%d", i);
  for (i32 i = 0; i < player_count(); ++i)
    if (player_at(i).left) std::printf(" left%d", i);
  std::printf("\n");
  std::fflush(stdout);
  return meet("after-leave");
}

void printFinal() {
  for (i32 i = 0; i < player_count(); ++i) {
    const player_record& r = player_at(i);
    std::printf("final: %.*s %d %d %d\n", static_cast<int>(ZS_str_len(r.name)), r.name.str()->chars(),
                r.totalPoints + r.roundPoints, r.totalKills + r.roundKills, r.totalDeaths + r.roundDeaths);
  }
  std::fflush(stdout);
}

bool finalTableShown() { return frontEndState() == front_end_stateLanResultsScreen && frontEnd()->finalShown; }
bool tableGone() { return frontEndState() != front_end_stateLanResultsScreen; }

// A table takes a confirm once it has settled: Return, and again after a
// second while the screen did not take it.
template <typename Pred>
bool confirm(Pred taken) {
  for (int tries = 0; tries < 5 && !taken(); ++tries)
    if (!walkTap(PLkeyReturn) || (!kftest::walkUntil(taken, 50) && !walkFrame())) return false;
  return taken();
}

// The last round's table, confirmed here once every machine of the match is
// on its own, then the final table.
bool lastTables(int machines = 2) {
  if (!onTable() || !meet("last-table", machines)) return false;
  if (!confirm(finalTableShown)) {
    std::printf("not taken: state %08x chosen %d, %.2f s in state\n", frontEndState(),
                frontEnd()->menu ? menu_list_getChosen(static_cast<menu_list*>(static_cast<ZS_object*>(frontEnd()->menu))) : -2,
                frontEnd()->timeInState);
    return false;
  }
  printFinal();
  if (g_lingers && !look(5000)) return false;
  return walkFrames(20) && walkTap(PLkeyReturn) && walkFrames(20);
}

// Leaves the running round through the quit dialog ("yes").
bool quitRound() { return walkTap(PLkeyEscape) && walkFrames(10) && walkTap(PLkeyReturn) && walkFrames(5); }

// A cursor move on the set-up screen, then the frame's travel to its new cell.
bool move(u8 key) { return walkTap(key) && walkFrames(90); }

i32 remotePlayersListed() {
  const auto* st = static_cast<const settings*>(theWorld()->settings);
  i32 n = 0;
  for (i32 k = 0; k < 8; ++k) n += st->lanRemote[k] && st->dxplay_name[k].length > 0 ? 1 : 0;
  return n;
}

// The player set-up: it starts once the remote players are listed.
bool startFromSetup(i32 remotes) {
  if (!waitFor(frontEndState, front_end_stateLanPlayerSetup)) return false;
  if (!paceUntil([&] { return remotePlayersListed() >= remotes; }, 60000)) return false;
  // The grid's cursor from the first line down to "cancel", right to "Start".
  if (!walkFrames(30)) return false;
  for (int i = 0; i < 8; ++i)
    if (!move(PLkeyDown)) return false;
  return move(PLkeyRight) && walkTap(PLkeyReturn);
}

// "-mode:1 -player:ANNA": straight to the new game's screen, the limits of a
// fresh options.txt (one round to 100 points).
bool commandLineHostWalk(i32 remotes) {
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  if (!waitFor(frontEndState, front_end_stateLanNewGame) || !walkFrames(10) || !walkTap(PLkeyReturn)) return false;
  if (!startFromSetup(remotes) || !layoutIn(1, true)) return false;
  return walkFrames(25) && winRound() && lastTables();
}

bool hostWalk(const std::string& variant, i32 remotes) {
  if (variant == "command-line") return commandLineHostWalk(remotes);
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  if (!waitFor(frontEndState, front_end_stateMainMenuWait)) return false;
  if (!walkTap(PLkeyDown) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMultiplayerChoice))
    return false;
  if (!walkTap(PLkeyDown) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateLanMenu)) return false;
  if (!walkFrames(30) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMatchOptions)) return false;
  // Two rounds: the rounds field is two lines above "continue".
  if (!walkFrames(5) || !taps(PLkeyUp, 2) || !walkTap(PLkeyBackspace) || !type("2")) return false;
  if (!taps(PLkeyDown, 2) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateLanNewGame)) return false;
  if (!walkFrames(5) || !taps(PLkeyBackspace, 8) || !type("ANNA") || !walkTap(PLkeyReturn)) return false;
  if (!startFromSetup(remotes) || !layoutIn(1, true)) return false;
  if (variant == "host-leaves") return walkFrames(25) && quitRound() && waitFor(worldState, world_stateMainMenu, 100);
  if (variant == "host-unfocused" && !unfocused(5000)) return false;
  // The round goes on until the client's window is back.
  if (variant == "client-unfocused" && !meet("focus-back")) return false;
  // And until the client has printed its state at the quiet moment.
  if (variant == "walk" && (!walkAndBomb(0) || !meet("quiet"))) return false;
  // Alone or not, the round ends by the point limit.
  if (variant == "client-leaves" && !paceUntil([] { return player_at(1).left != 0; }, 60000)) return false;
  if ((variant == "third-leaves" || variant == "play") && !afterLeave()) return false;
  // The first client's window is back after 10 s: the round goes on for it.
  if (variant == "play" && !meet("focus-back")) return false;
  if (!walkFrames(25) || !winRound() || !onTable()) return false;
  // The client's table is up too before the host ends or goes on.
  if (variant == "host-leaves-between") return meet("first-table");
  const int machines = variant == "client-leaves" ? 1 : 2;
  if (!meet("first-table", machines) || !confirm(tableGone)) return false;
  if (!layoutIn(2, true) || !walkFrames(25) || !winRound()) return false;
  return lastTables(machines);
}

bool clientWalk(const std::string& variant) {
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  // From the command line: the player-name screen with BOB, then the session list.
  if (!waitFor(frontEndState, front_end_stateLanJoinName) || !walkFrames(10) || !walkTap(PLkeyReturn)) return false;
  if (!waitFor(frontEndState, front_end_stateJoinGame)) return false;
  // The host's session shows in the list, and later its game starts: the
  // host's start-up and menus, and the other machines' joins, take their
  // time on the real clock, whatever this machine's frame rate.
  if (!paceUntil([] { return ZXnetSessionName(0) != nullptr; }, 60000)) return false;
  if (!walkFrames(20) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateWaitForLanServer)) return false;
  if (!paceUntil([] { return worldState() == world_stateLanPlayRound; }, 60000) || !layoutIn(1, false)) return false;
  if (variant == "one-round") return lastTables();
  if (variant == "client-unfocused" && (!unfocused(5000) || !meet("focus-back"))) return false;
  if (variant == "walk" && (!walkAndBomb(1) || !meet("quiet"))) return false;
  if (variant == "host-unfocused" && !paceUntil([] { return frontEndState() == front_end_stateLanResultsScreen; }, 15000))
    return false;
  if (variant == "client-leaves" || variant == "leaves") return walkFrames(25) && quitRound();
  if (variant == "play-unfocused" && !unfocused(10000)) return false;
  if ((variant == "stays" || variant == "play-unfocused") && !afterLeave()) return false;
  if (variant == "play-unfocused" && !meet("focus-back")) return false;
  if (variant == "host-leaves-between" && (!onTable() || !meet("first-table"))) return false;
  if (variant == "host-leaves" || variant == "host-leaves-between") {
    if (!waitFor(frontEndState, front_end_stateServerCanceled, 3000)) return false;
    return walkFrames(20) && walkTap(PLkeyReturn) && waitFor(frontEndState, front_end_stateLanJoinName);
  }
  // The host lets the client's round table go on once both are on their tables.
  if (!onTable() || !meet("first-table") || !layoutIn(2, false)) return false;
  return lastTables();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string role = argv[1];
  NetTestUseLoopback(static_cast<u16>(std::atoi(argv[2])));
  const std::string variant = argv[3];
  g_lingers = variant.rfind("play", 0) == 0;
  g_machine = role;
  for (int i = 4; i < argc; ++i)
    if (std::strncmp(argv[i], "-player:", 8) == 0 && role == "client") g_machine = argv[i] + 8;
  const i32 remotes = argc > 4 && role == "host" ? std::atoi(argv[4]) : 1;
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = role == "host" ? hostWalk(variant, remotes) : clientWalk(variant);
  std::printf("walked: %s\n", walked ? "yes" : "no");
  std::fflush(stdout);
  const int rc = walked ? 0 : 5;
  ZXexitSequence();
  std::printf("exit code %i\n", rc);
  return rc;
}
