// The LAN screens through the game's real start-up and frame loop, driven
// by injected keys on the test clock, with the other machines as
// NetTestPeers in this process on 127.0.0.1:
//   host path: Multiplayer, Local Network, New Game, the match options,
//   create without a game name (the message), the game name typed and the
//   session created; a peer joins as "0007BOB" and
//   takes roster slot 8; cancel back to the LAN menu;
//   join path: Join, join without a name (the message), the player name typed, the peer's session found and
//   joined, the waiting screen; the peer's session ends: "ERROR"; cancel,
//   Back to the main menu and Exit.
//   lan_screens <query port> [shots]
// It prints the states the front end and the world enter, the messages, the
// roster, the joined name and the status lines, and "walked: yes" or "walked: no". With
// "shots" it writes a screenshot of each screen (dump001.tga ...).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/stats/clock.h"
#include "frontend/lobby/session_list.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "graphics/render/render_driver.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"
#include "tests/support/net_engine.h"

namespace {

bool g_shots = false;

front_end* frontEnd() { return static_cast<front_end*>(kftest::walkWorld()->frontEnd); }
settings* theSettings() { return static_cast<settings*>(kftest::walkWorld()->settings); }

// A frame, with a little real time for the sockets of this process.
bool frame() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return kftest::walkFrame();
}
bool frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!frame()) return false;
  return true;
}
bool tap(u8 key) { return kftest::walkTap(key); }
bool waitFor(u32 state, int limit = 500) {
  return kftest::walkUntil([&] { return kftest::walkFrontEndState() == state; }, limit);
}
// A wait on the other machines: long, since a loaded machine answers late,
// and over as soon as the answer is there.
template <typename Pred>
bool until(Pred pred, int limit = 6000) {
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    if (!frame()) return false;
  }
  return pred();
}

bool type(const char* text) { return kftest::walkType(text); }

std::string pageLine(i32 index) {
  auto* page = static_cast<menu_list*>(frontEnd()->menu);
  if (page == nullptr || index >= menu_list_lineCount(page)) return "-";
  const menu_line& line = menu_list_line(page, index);
  return std::string(line.text.text, line.text.length);
}

// The screen once it has settled, when screenshots are asked for.
bool shot() {
  if (!frames(60)) return false;
  if (g_shots) ZXrenderScreenshot();
  return true;
}

// A text screen confirmed without a name: the three message lines from the
// page's line first, shown until they go after 2.5 s.
bool message(i32 first) {
  if (!frame()) return false;
  std::printf("message: %s / %s\n", pageLine(first).c_str(), pageLine(first + 1).c_str());
  if (!shot()) return false;
  return until([&] { return pageLine(first) == "-"; }, 200);
}

bool hostPath() {
  if (!tap(PLkeyDown) || !tap(PLkeyReturn) || !waitFor(front_end_stateMultiplayerChoice)) return false;
  if (!tap(PLkeyDown) || !tap(PLkeyReturn) || !waitFor(front_end_stateLanMenu) || !shot()) return false;
  if (!tap(PLkeyReturn) || !waitFor(front_end_stateMatchOptions)) return false;
  if (!frames(5) || !tap(PLkeyReturn) || !waitFor(front_end_stateLanNewGame)) return false;
  if (!frames(30) || !tap(PLkeyReturn) || !message(9) || !type("ANNA")) return false;
  if (!shot() || !tap(PLkeyReturn) || !waitFor(front_end_stateLanPlayerSetup)) return false;
  NetTestPeer bob;
  if (!bob.initialize("127.0.0.1") || !bob.joinFirst(NetTestGame, "0007BOB", [] { frame(); })) return false;
  if (!until([] { return pageLine(frontEnd()->firstLanNameLine + 7) == "BOB"; })) return false;
  std::string roster;
  for (i32 k = 0; k < 8; ++k) roster += (k ? "|" : "") + pageLine(frontEnd()->firstLanNameLine + k);
  std::printf("roster: %s, tag %d\n", roster.c_str(), theSettings()->lanJoinTag[7]);
  if (!shot()) return false;
  return tap(PLkeyEscape) && waitFor(front_end_stateLanMenu);
}

bool joinPath() {
  auto host = std::make_unique<NetTestPeer>();
  if (!host->host("peer host", 8, NetTestGame, "Hoster")) return false;
  if (!frames(30) || !tap(PLkeyDown) || !tap(PLkeyReturn) || !waitFor(front_end_stateLanJoinName)) return false;
  if (!frames(30) || !tap(PLkeyReturn) || !message(5) || !type("CARL")) return false;
  if (!shot() || !tap(PLkeyReturn) || !waitFor(front_end_stateJoinGame)) return false;
  auto* list = static_cast<session_list*>(frontEnd()->sessionList);
  if (!until([&] {
        host->collect({}, 0);
        return list->displayNames[0].length > 0;
      }))
    return false;
  if (!shot() || !tap(PLkeyReturn) || !waitFor(front_end_stateWaitForLanServer)) return false;
  const auto created = host->until(NetTestIsSystem(PLnetSysCreatePlayer), [] { frame(); });
  if (!created) return false;
  std::printf("joined as %s, tag %04d\n", created->system.name, frontEnd()->joinTag);
  if (!shot()) return false;
  std::printf("status: %s\n", pageLine(frontEnd()->waitMessageLine).c_str());
  host.reset();
  if (!until([] { return pageLine(frontEnd()->waitMessageLine) == "ERROR"; })) return false;
  std::printf("status: %s\n", pageLine(frontEnd()->waitMessageLine).c_str());
  if (!shot() || !tap(PLkeyReturn) || !waitFor(front_end_stateLanMenu)) return false;
  return frames(30) && tap(PLkeyEscape) && waitFor(front_end_stateMainMenuWait);
}

bool walk() {
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  if (!waitFor(front_end_stateMainMenuWait) || !hostPath() || !joinPath()) return false;
  if (!frames(5) || !tap(PLkeyDown) || !tap(PLkeyDown) || !tap(PLkeyDown) || !tap(PLkeyDown) || !tap(PLkeyDown) ||
      !tap(PLkeyReturn))
    return false;
  for (int i = 0; i < 100; ++i)
    if (!frame()) return true;  // the world has quit
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_shots = argc > 2 && std::strcmp(argv[2], "shots") == 0;
  NetTestUseLoopback(static_cast<u16>(std::atoi(argv[1])));
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = walk();
  std::printf("walked: %s\n", walked ? "yes" : "no");
  const int rc = walked ? 0 : 5;
  ZXexitSequence();
  std::printf("exit code %i\n", rc);
  return rc;
}
