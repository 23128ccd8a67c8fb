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
#include <string>
#include <thread>

#include "engine/net/net_session.h"
#include "engine/script/objects.h"
#include "engine/script/script_helpers.h"
#include "engine/shell/shell.h"
#include "engine/stats/clock.h"
#include "frontend/front_end.h"
#include "frontend/menu_list.h"
#include "game/arena.h"
#include "game/destructible_block.h"
#include "game/player_figure.h"
#include "game/settings.h"
#include "game/world.h"
#include "platform/clock.h"
#include "platform/input_inject.h"
#include "platform/input_keys.h"
#include "tests/support/game_walk.h"
#include "tests/support/net_peer.h"

namespace {

using kftest::walkFrame;
using kftest::walkFrames;
using kftest::walkTap;

world* theWorld() { return kftest::walkWorld(); }
front_end* frontEnd() { return static_cast<front_end*>(static_cast<ZS_object*>(theWorld()->frontEnd)); }
u32 frontEndState() { return kftest::walkFrontEndState(); }
u32 worldState() { return kftest::walkWorldState(); }
arena* theArena() { return static_cast<arena*>(theWorld()->arena); }

bool waitFor(u32 (*current)(), u32 state, int limit = 1500) {
  return kftest::walkUntil([&] { return current() == state; }, limit);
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
  if (!kftest::walkUntil([&] { return theArena() != nullptr && (host || theArena()->roundStateSeen); }, 1500))
    return false;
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

// A player's look at the screen: frames paced to the real clock, so that the
// other machine, whose frames run at their own speed, is on its table too
// before this one goes on.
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

void printFinal() {
  for (i32 i = 0; i < player_count(); ++i) {
    const player_record& r = player_at(i);
    std::printf("final: %.*s %d %d %d\n", static_cast<int>(ZS_str_len(r.name)), r.name.str()->chars(),
                r.totalPoints + r.roundPoints, r.totalKills + r.roundKills, r.totalDeaths + r.roundDeaths);
  }
  std::fflush(stdout);
}

bool finalTableShown() { return frontEndState() == front_end_stateLanResultsScreen && frontEnd()->finalShown; }

// The last round's table, confirmed here (again after a second when the
// screen did not take it), then the final table.
bool lastTables() {
  if (!onTable() || !look(3000)) return false;
  for (int tries = 0; tries < 5 && !finalTableShown(); ++tries)
    if (!walkTap(PLkeyReturn) || !kftest::walkUntil(finalTableShown, 50)) return false;
  if (!finalTableShown()) {
    std::printf("not taken: state %08x chosen %d, %.2f s in state\n", frontEndState(),
                frontEnd()->menu ? menu_list_getChosen(static_cast<menu_list*>(static_cast<ZS_object*>(frontEnd()->menu))) : -2,
                frontEnd()->timeInState);
    return false;
  }
  printFinal();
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
  if (!kftest::walkUntil([&] { return remotePlayersListed() >= remotes; }, 3000)) return false;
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
  if (variant == "client-unfocused" && !look(8000)) return false;
  // Alone or not, the round ends by the point limit.
  if (variant == "client-leaves" && !kftest::walkUntil([] { return player_at(1).left != 0; }, 3000)) return false;
  if (!walkFrames(25) || !winRound() || !onTable()) return false;
  if (variant == "host-leaves-between") return look(3000);
  if (!look(3000) || !walkTap(PLkeyReturn)) return false;
  if (!layoutIn(2, true) || !walkFrames(25) || !winRound()) return false;
  return lastTables();
}

bool clientWalk(const std::string& variant) {
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  // From the command line: the player-name screen with BOB, then the session list.
  if (!waitFor(frontEndState, front_end_stateLanJoinName) || !walkFrames(10) || !walkTap(PLkeyReturn)) return false;
  if (!waitFor(frontEndState, front_end_stateJoinGame)) return false;
  // The host's session shows in the list.
  if (!kftest::walkUntil([] { return ZXnetSessionName(0) != nullptr; }, 3000)) return false;
  if (!walkFrames(20) || !walkTap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateWaitForLanServer)) return false;
  if (!layoutIn(1, false)) return false;
  if (variant == "one-round") return lastTables();
  if (variant == "client-unfocused" && !unfocused(5000)) return false;
  if (variant == "host-unfocused" && !paceUntil([] { return frontEndState() == front_end_stateLanResultsScreen; }, 15000))
    return false;
  if (variant == "client-leaves") return walkFrames(25) && quitRound();
  if (variant == "host-leaves" || variant == "host-leaves-between") {
    if (!waitFor(frontEndState, front_end_stateServerCanceled, 3000)) return false;
    return walkFrames(20) && walkTap(PLkeyReturn) && waitFor(frontEndState, front_end_stateLanJoinName);
  }
  // The host lets the client's round table go on (its message 6 and the next
  // round's game set-up can come in one receive: then the table goes at once).
  if (!onTable() || !layoutIn(2, false)) return false;
  return lastTables();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string role = argv[1];
  NetTestUseLoopback(static_cast<u16>(std::atoi(argv[2])));
  const std::string variant = argv[3];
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
