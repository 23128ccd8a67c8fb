// The internet lobby's screens and an internet match through the game's
// real start-up and frame loop, driven by injected keys on the test clock,
// on the lobby test service (no menu of the game leads to the lobby: the
// program opens it through the front end's showConnecting).
//   inet_match lobby [shots]
//     one machine: login, the channel screen, ten channels with the cursor
//     moved to the last one and joined, chat to all and a whisper, the
//     score table of eleven users, the game list, and Leave.
//     With "shots" a screenshot (dumpNNN.tga) is written on each screen.
//   inet_match host <query port> [shots]
//     creates a game through the lobby screens (the service accepts it),
//     waits on the player set-up screen for the joining player, starts.
//   inet_match join <query port> [shots]
//     the service lists the host's game at 127.0.0.1; joins it and waits
//     for the host's game set-up.
// It prints the states the front end and the world enter, pages
// ("page: a|b|..."), the service's requests ("request: ...") and at the end
// "walked: yes" or "walked: no".

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/net/net_session.h"
#include "engine/script/objects.h"
#include "engine/script/objrefs.h"
#include "frontend/lobby/channel_list.h"
#include "frontend/lobby/lobby_list_view.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "frontend/widgets/text_window.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "graphics/render/render_driver.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "tests/support/game_walk.h"
#include "tests/support/lobby_service.h"
#include "tests/support/net_peer.h"

namespace {

using kftest::walkFrame;
using kftest::walkFrames;
using kftest::walkFrontEndState;
using kftest::walkTap;
using kftest::walkUntil;
using kftest::walkWorld;

bool g_shots = false;
constexpr u32 kGameId = 77;

front_end* frontEnd() { return static_cast<front_end*>(static_cast<ZS_object*>(walkWorld()->frontEnd)); }
settings* theSettings() { return static_cast<settings*>(static_cast<ZS_object*>(walkWorld()->settings)); }
ZS_object* client() { return walkWorld()->lobbyClient; }

text_window* consoleWindow() {
  auto* c = static_cast<tbgs_console*>(client());
  return c ? static_cast<text_window*>(static_cast<ZS_object*>(c->textWindow)) : nullptr;
}

bool waitFor(u32 state, int limit = 500) {
  return walkUntil([&] { return walkFrontEndState() == state; }, limit);
}

std::string linesOf(ZS_object* page) {
  auto* list = static_cast<menu_list*>(page);
  if (list == nullptr) return "(none)";
  std::string out;
  for (i32 i = 0; i < menu_list_lineCount(list); ++i) {
    const menu_line& line = menu_list_line(list, i);
    if (i > 0) out += '|';
    out += std::string(line.text.text, line.text.length);
  }
  return out;
}

void print(const char* what, const std::string& text) {
  std::printf("%s: %s\n", what, text.c_str());
  std::fflush(stdout);
}

void printRequests() {
  for (const std::string& r : g_lobbyService.requests) print("request", r);
  g_lobbyService.requests.clear();
}

// The screen once its frame has settled: its picture with "shots", its lines.
// A list's page is read after the frames: the game list rebuilds its own.
bool show(ZS_object* (*extraPage)() = nullptr) {
  if (!walkFrames(g_shots ? 60 : 10)) return false;
  if (g_shots) ZXrenderScreenshot();
  print("page", linesOf(frontEnd()->menu));
  if (extraPage != nullptr) print("list", linesOf(extraPage()));
  printRequests();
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

// Taps of a key, each followed by the frames its cursor needs to arrive.
bool taps(u8 key, int n, int settle = 12) {
  for (int i = 0; i < n; ++i)
    if (!walkTap(key) || !walkFrames(settle)) return false;
  return true;
}

void answer(std::function<void(ZS_object*)> event) { g_lobbyService.pending.push_back(std::move(event)); }

// From the main menu into the lobby on the test service, logged in as the
// name, with ten channels (the first joined).
bool logIn(const char* name) {
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  if (!waitFor(front_end_stateMainMenuWait) || !walkFrames(5)) return false;
  theSettings()->language = 1;
  ZS_object* c = ZS_obj_create(test_lobby_client_class());
  ZS_objref_assign(&walkWorld()->lobbyClient, c);
  ZS_jump_mark([&] { ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c); });
  ZS_object* fe = frontEnd();
  ZS_jump_mark([&] {
    ZS_slotAs<void(ZS_object*)>(fe, front_end_slotDeleteMenu)(fe);
    ZS_slotAs<void(ZS_object*)>(fe, front_end_slotShowConnecting)(fe);
  });
  answer([](ZS_object* s) { lobbyServerFound(s, 1, "127.0.0.1"); });
  answer([](ZS_object* s) { ZS_slotAs<void(ZS_object*, u32)>(s, tbgsbase_slotOnConnected)(s, lobbyLoopback); });
  if (!waitFor(front_end_stateLogin, 100) || !walkFrames(30) || !type(name)) return false;
  // Return on the name field goes to OK, a second one chooses it.
  if (!taps(PLkeyReturn, 2, 60) || !waitFor(front_end_stateLoginPending, 10)) return false;
  answer([](ZS_object* s) { lobbyEvent(s, tbgsbase_slotOnLoginOk, 0); });
  if (!waitFor(front_end_stateLoggedIn, 20)) return false;
  std::vector<ChannelSpec> channels;
  for (int i = 0; i < 10; ++i) channels.push_back({"Chan" + std::to_string(i), "", i, 10});
  answer([channels](ZS_object* s) {
    lobbyList(s, tbgsbase_slotOnChannelList, 10, channelRecords(channels));
    lobbyMessage(s, 7, 0, 0, "", "");  // the join of the first channel accepted
  });
  return waitFor(front_end_stateLobbyChannel, 50) && walkFrames(30) && show();
}

// An item of the channel screen: Down until it is highlighted, then Return.
bool openFromHub(int item, u32 state) {
  for (int i = 0; i < 8 && menu_list_getHighlight(static_cast<menu_list*>(frontEnd()->menu)) != item; ++i)
    if (!taps(PLkeyDown, 1)) return false;
  return walkTap(PLkeyReturn) && waitFor(state, 20);
}

bool backToHub() { return walkTap(PLkeyEscape) && waitFor(front_end_stateLobbyChannel, 20) && walkFrames(30); }

ZS_object* pageOf(ZS_object* list) { return list ? static_cast<channel_list*>(list)->page : nullptr; }
ZS_object* channelPage() { return pageOf(frontEnd()->channelList); }
ZS_object* gamePage() { return pageOf(frontEnd()->gameList); }
ZS_object* scorePage() { return frontEnd()->lobbyScorePage; }

// The chat view steps with its drawing: the key is held until its cursor moved.
bool holdDownUntilUserOne() {
  auto* c = static_cast<tbgs_client*>(client());
  auto* view = c ? static_cast<lobby_list_view*>(static_cast<ZS_object*>(c->listView)) : nullptr;
  if (view == nullptr) return false;
  PLinjectKey(PLkeyDown, true);
  const bool moved = walkUntil([&] { return view->selectedLine == 1; }, 30);
  PLinjectKey(PLkeyDown, false);
  return moved && walkFrames(20);
}

bool walkLobby() {
  if (!logIn("bob")) return false;
  // The channels: nine rows down to the last one, then Join.
  // The list takes no input in its first second.
  if (!openFromHub(0, front_end_stateActiveChannels) || !walkFrames(60)) return false;
  if (!taps(PLkeyDown, 9, 15) || !show(channelPage)) return false;
  // The service accepts the join; eleven users are in the channel.
  if (!walkTap(PLkeyReturn)) return false;
  answer([](ZS_object* s) {
    lobbyMessage(s, 7, 0, 0, "", "");
    for (int i = 1; i <= 11; ++i) {
      const std::string options = "seem " + std::to_string(1000 + i) + " " + std::to_string(i) + " " + std::to_string(i % 4);
      lobbyMessage(s, 2, 0, 0, ("user" + std::to_string(i)).c_str(), options.c_str());
    }
  });
  if (!show(channelPage) || !backToHub()) return false;
  // The chat: a line to all, then down to the first user and a private line.
  // The user cursor first travels to "TO ALL".
  if (!openFromHub(4, front_end_stateLobbyChat) || !walkFrames(40)) return false;
  if (!type("hello") || !walkTap(PLkeyReturn)) return false;
  if (!holdDownUntilUserOne() || !type("psst") || !show() || !walkTap(PLkeyReturn) || !show()) return false;
  if (!backToHub()) return false;
  if (!openFromHub(3, front_end_stateLobbyScores) || !show(scorePage) || !backToHub()) return false;
  answer([](ZS_object* s) {
    lobbyList(s, tbgsbase_slotOnGameList, 1, gameRecords({{"Dungeon", "", "Match for two", kGameId, lobbyLoopback}}));
  });
  if (!openFromHub(2, front_end_stateActiveGames) || !walkFrames(60) || !show(gamePage)) return false;
  if (!backToHub() || !walkTap(PLkeyEscape) || !waitFor(front_end_stateMainMenuWait)) return false;
  printRequests();
  print("lobby client", client() ? "kept" : "deleted");
  return client() == nullptr;
}

// The host: Create, the match options, the create-game form; the service
// accepts the game, the session opens, and the set-up screen starts the
// game once the joining player is listed.
bool walkHost() {
  if (!logIn("host")) return false;
  theSettings()->lok_spieler = 1;
  if (!openFromHub(1, front_end_stateMatchOptions) || !walkFrames(10) || !walkTap(PLkeyReturn)) return false;
  if (!waitFor(front_end_stateCreateGame, 20) || !walkFrames(30) || !type("arena") || !show()) return false;
  // The service's answers come after the request that they answer.
  if (!taps(PLkeyReturn, 2, 60) || !waitFor(front_end_stateNetPlayerSetup, 20)) return false;
  answer([](ZS_object* s) { lobbyEvent(s, tbgsbase_slotOnCreateGameReply, 0); });
  const settings* st = theSettings();
  if (!walkUntil([&] { return st->tbgsRemote[7] && st->tbgs_name[7].length > 0; }, 3000) || !show()) return false;
  // The grid's cursor from the first line down to "cancel", right to "continue".
  if (!taps(PLkeyDown, 8, 90) || !taps(PLkeyRight, 1, 90) || !walkTap(PLkeyReturn)) return false;
  return walkUntil([] { return kftest::walkWorldState() == world_stateInetPlayRound; }, 1500) && walkFrames(50);
}

// The joining player: Connect to, the host's game at 127.0.0.1, Play; the
// service accepts the join and the client opens the session with the host.
bool walkJoin() {
  if (!logIn("ann")) return false;
  answer([](ZS_object* s) {
    lobbyList(s, tbgsbase_slotOnGameList, 1, gameRecords({{"Arena", "", "", kGameId, lobbyLoopback}}));
  });
  if (!openFromHub(2, front_end_stateActiveGames) || !walkFrames(60) || !show(gamePage)) return false;
  if (!walkTap(PLkeyReturn) || !waitFor(front_end_stateWaitForNetServer, 20)) return false;
  answer([](ZS_object* s) { lobbyMessage(s, 7, 0, 0, "", ""); });
  if (!walkFrames(100) || !show()) return false;
  if (!walkUntil([] { return kftest::walkWorldState() == world_stateInetPlayRound; }, 6000)) return false;
  // The host's game set-up cleared the lobby's console and put the client at rest.
  print("lobby client state", client() && client()->stateId == tbgsbase_stateMain ? "main" : "other");
  i32 lines = 0;
  for (const auto& line : consoleWindow()->lines) lines += line.length > 0 ? 1 : 0;
  print("console lines", std::to_string(lines));
  return walkFrames(50);
}

// The lobby console's lines, for a walk that went wrong.
void printConsole() {
  text_window* window = consoleWindow();
  if (window == nullptr) return;
  for (const auto& line : window->lines)
    if (line.length > 0) print("console", std::string(line.text, line.length));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string role = argv[1];
  for (int i = 2; i < argc; ++i) g_shots = g_shots || std::string(argv[i]) == "shots";
  if (role != "lobby") {
    if (argc < 3) return 2;
    NetTestUseLoopback(static_cast<u16>(std::atoi(argv[2])));
  }
  if (!kftest::walkStart()) return 3;
  const bool walked = role == "lobby" ? walkLobby() : role == "host" ? walkHost() : walkJoin();
  if (!walked) printConsole();
  print("walked", walked ? "yes" : "no");
  const int rc = walked ? 0 : 5;
  ZXexitSequence();
  return rc;
}
