// The lobby's connecting screen and login form in the game's real start-up
// and frame loop, driven by injected keys on the test clock. From the main
// menu the program opens the lobby through the front end's showConnecting
// (no menu of the game leads there).
//   lobby_login shipped-esc | shipped-cancel
//     the game's own lobby client: the connecting screen stays while the
//     client searches; Escape or Cancel returns to the main menu.
//   lobby_login login | account [shots]
//     a client on the test service, which finds a server and connects: the
//     login form; "login" types a name and a password, and the service
//     refuses the login with each code 0 to 6, then accepts it; "account"
//     (in German) runs the new-account steps: a mismatch, then a match.
//     With "shots" a screenshot (dumpNNN.tga) is written on each screen.
// It prints the states the front end and the world enter, each screen's
// lines ("page: a|b|..."), the service's requests ("request: ...") and at
// the end "walked: yes" or "walked: no" and the exit code.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/objects.h"
#include "engine/script/objrefs.h"
#include "engine/stats/clock.h"
#include "frontend/lobby/tbgs_client.h"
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
#include "tests/support/lobby_service.h"

namespace {

using kftest::walkFrame;
using kftest::walkFrames;
using kftest::walkFrontEndState;
using kftest::walkTap;
using kftest::walkWorld;

bool g_shots = false;

bool waitFor(u32 state, int limit = 500) {
  return kftest::walkUntil([&] { return walkFrontEndState() == state; }, limit);
}

ZS_object* client() { return walkWorld()->lobbyClient; }

// The page's lines joined by "|"; on the login form the blinking cursor at
// the end of the field being typed into is shown as "_".
std::string pageText() {
  auto* fe = static_cast<front_end*>(walkWorld()->frontEnd);
  auto* page = static_cast<menu_list*>(fe->menu);
  if (page == nullptr) return "(none)";
  const bool form = fe->stateId == front_end_stateLogin;
  const i32 typed = fe->loginField == 0 ? fe->loginNameLine : fe->loginPasswordLine;
  std::string out;
  for (i32 i = 0; i < menu_list_lineCount(page); ++i) {
    const menu_line& line = menu_list_line(page, i);
    std::string text(line.text.text, line.text.length);
    if (form && i == typed && !text.empty()) text.back() = '_';
    if (i > 0) out += '|';
    out += text;
  }
  return out;
}

// The screen's lines, and with "shots" its picture once the frame has settled.
bool show() {
  if (g_shots) {
    if (!walkFrames(60)) return false;
    ZXrenderScreenshot();
  }
  std::printf("page: %s\n", pageText().c_str());
  std::fflush(stdout);
  return true;
}

void printRequests() {
  for (const std::string& r : g_lobbyService.requests) std::printf("request: %s\n", r.c_str());
  g_lobbyService.requests.clear();
  std::fflush(stdout);
}

// n frames, the page printed whenever it changes (and the requests with it).
bool showChanges(int n) {
  std::string last;
  for (int i = 0; i < n; ++i) {
    const std::string now = pageText();
    if (now != last) std::printf("page: %s\n", now.c_str());
    last = now;
    printRequests();
    if (!walkFrame()) return false;
  }
  return true;
}

// Each character typed as its own key press.
bool type(const char* text) {
  for (const char* c = text; *c; ++c) {
    const char one[2] = {*c, 0};
    PLinjectText(one);
    if (!walkFrame() || !walkFrame()) return false;
  }
  return true;
}

// A cursor move or confirm on the form, then the frame's travel to its cell.
bool press(u8 key) { return walkTap(key) && walkFrames(60); }

// The lobby from the main menu, as a menu line would open it; the screens
// in English, or in German for the new-account steps.
bool openLobby(i32 language) {
  for (int i = 0; i < 2; ++i)
    if (!walkFrame() || !walkTap(PLkeySpace)) return false;
  if (!waitFor(front_end_stateMainMenuWait) || !walkFrames(5)) return false;
  static_cast<settings*>(walkWorld()->settings)->language = language;
  ZS_object* fe = walkWorld()->frontEnd;
  ZS_jump_mark([&] {
    ZS_slotAs<void(ZS_object*)>(fe, front_end_slotDeleteMenu)(fe);
    ZS_slotAs<void(ZS_object*)>(fe, front_end_slotShowConnecting)(fe);
  });
  return waitFor(front_end_stateConnecting) && walkFrames(2) && show();
}

bool backAtTheMainMenu() {
  if (!waitFor(front_end_stateMainMenuWait)) return false;
  std::printf("lobby client: %s\n", client() ? "kept" : "deleted");
  return client() == nullptr;
}

bool walkShipped(bool esc) {
  if (!openLobby(1) || client() == nullptr) return false;
  std::printf("client class: %s\n", ZS_obj_isa_name(client(), "tbgs_client") ? "tbgs_client" : "other");
  if (!walkFrames(500)) return false;
  std::printf("after 10 s: front end %08x, client %08x\n", walkFrontEndState(), client() ? client()->stateId : 0);
  if (!walkTap(esc ? PLkeyEscape : PLkeyReturn)) return false;
  return backAtTheMainMenu();
}

// A client on the test service that finds a server and connects.
bool connectToTheTestService(i32 language) {
  ZS_object* c = ZS_obj_create(test_lobby_client_class());
  ZS_objref_assign(&walkWorld()->lobbyClient, c);
  ZS_jump_mark([&] { ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c); });
  if (!openLobby(language)) return false;
  g_lobbyService.pending.push_back([](ZS_object* s) { lobbyServerFound(s, 1, "127.0.0.1"); });
  if (!kftest::walkUntil([] { return client() && client()->stateId == tbgs_client_stateConnect; }, 50)) return false;
  g_lobbyService.pending.push_back(
      [](ZS_object* s) { ZS_slotAs<void(ZS_object*, u32)>(s, tbgsbase_slotOnConnected)(s, lobbyLoopback); });
  if (!waitFor(front_end_stateLogin, 50)) return false;
  printRequests();
  return walkFrames(60) && show();
}

// On a field of the form Return jumps to OK, a second Return chooses it.
bool confirmOk() { return press(PLkeyReturn) && press(PLkeyReturn) && waitFor(front_end_stateLoginPending, 5); }

bool answerLogin(int slot, i32 code, u32 screen) {
  g_lobbyService.pending.push_back([slot, code](ZS_object* s) { lobbyEvent(s, slot, code); });
  return waitFor(screen, 10) && walkFrames(2) && show();
}

bool walkLogin() {
  if (!connectToTheTestService(1)) return false;
  if (!type("bob") || !show()) return false;
  if (!press(PLkeyDown) || !type("secretpw9") || !show()) return false;
  if (!confirmOk()) return false;
  for (i32 code = 0; code <= 6; ++code) {
    printRequests();
    if (!answerLogin(tbgsbase_slotOnLoginFailed, code, front_end_stateLoginFailed)) return false;
    if (!walkTap(PLkeyReturn) || !waitFor(front_end_stateLogin, 5) || !walkFrames(30) || !show()) return false;
    if (!confirmOk()) return false;
  }
  printRequests();
  if (!answerLogin(tbgsbase_slotOnLoginOk, 0, front_end_stateLoggedIn)) return false;
  printRequests();
  if (!walkTap(PLkeyEscape)) return false;
  printRequests();
  return backAtTheMainMenu();
}

bool walkAccount() {
  if (!connectToTheTestService(0)) return false;
  if (!type("ann") || !press(PLkeyDown) || !type("pw1")) return false;
  // To OK, then New: the prompt for the second entry, the password emptied.
  if (!press(PLkeyReturn) || !press(PLkeyRight) || !press(PLkeyReturn) || !show()) return false;
  // A different second entry: the mismatch lines for 2 s.
  if (!press(PLkeyUp) || !type("pw2") || !press(PLkeyDown) || !walkTap(PLkeyReturn) || !show()) return false;
  if (!walkFrames(90) || !show() || !walkFrames(20) || !show()) return false;
  // New again (the first entry is now "PW2"), the same second entry; then
  // every page the form shows until its message has gone.
  if (!press(PLkeyRight) || !press(PLkeyReturn) || !press(PLkeyUp) || !type("pw2")) return false;
  if (!press(PLkeyDown)) return false;
  PLinjectKey(PLkeyReturn, true);
  if (!walkFrame()) return false;
  PLinjectKey(PLkeyReturn, false);
  return showChanges(150) && walkTap(PLkeyEscape) && backAtTheMainMenu();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  g_shots = argc > 2 && std::strcmp(argv[2], "shots") == 0;
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = mode == "shipped-esc"      ? walkShipped(true)
                      : mode == "shipped-cancel" ? walkShipped(false)
                      : mode == "login"          ? walkLogin()
                      : mode == "account"        ? walkAccount()
                                                 : false;
  std::printf("walked: %s\n", walked ? "yes" : "no");
  const int rc = walked ? 0 : 5;
  ZXexitSequence();
  std::printf("exit code %i\n", rc);
  return rc;
}
